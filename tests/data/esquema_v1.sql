-- A Trevolk database of schema version 1, as the first release created it.
create table eventos (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50),
  datainicio real,
  datafinal real,
  cidade text check (length(cidade) <= 50),
  uf text check (length(uf) <= 2),
  promocao text check (length(promocao) <= 50),
  telefone text check (length(telefone) <= 20),
  fax text check (length(fax) <= 20),
  celular text check (length(celular) <= 20));
create table campeonatos (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50));
create table baterias (
  id integer primary key autoincrement,
  idevento integer not null references eventos(id) on delete cascade,
  descricao text check (length(descricao) <= 50),
  inicioprogramado real,
  inicio real,
  duracaotempo real,
  duracaovoltas real,
  tamanhopista real,
  idcampeonato integer references campeonatos(id) on delete set null,
  tempominimo integer);
create table pilotos (
  id integer primary key autoincrement,
  nome text check (length(nome) <= 50),
  apelido text check (length(apelido) <= 20),
  nascimento real,
  cidade text check (length(cidade) <= 50),
  uf text check (length(uf) <= 2),
  rg text check (length(rg) <= 20),
  cpf text check (length(cpf) <= 14),
  estadocivil text check (length(estadocivil) <= 8),
  endereco text check (length(endereco) <= 50),
  numero text check (length(numero) <= 5),
  bairro text check (length(bairro) <= 50),
  complemento text check (length(complemento) <= 20),
  cep text check (length(cep) <= 10),
  telefone text check (length(telefone) <= 20),
  telefonecontato text check (length(telefonecontato) <= 20),
  celular text check (length(celular) <= 20),
  tiposangue text check (length(tiposangue) <= 3),
  nomeresponsavel text check (length(nomeresponsavel) <= 50),
  rgresponsavel text check (length(rgresponsavel) <= 20),
  cpfresponsavel text check (length(cpfresponsavel) <= 14),
  email text check (length(email) <= 100),
  mae text check (length(mae) <= 50),
  pai text check (length(pai) <= 50),
  patrocinio text check (length(patrocinio) <= 250));
create table categorias (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50));
create table marcas (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50));
create table veiculos (
  id integer primary key autoincrement,
  idmarca integer not null references marcas(id) on delete cascade,
  descricao text check (length(descricao) <= 50),
  categoria text check (length(categoria) <= 50));
create table pilotosbateria (
  id integer primary key autoincrement,
  idbateria integer not null references baterias(id) on delete cascade,
  idpiloto integer not null references pilotos(id) on delete cascade,
  idveiculo integer not null references veiculos(id) on delete cascade,
  idcategoria integer references categorias(id) on delete set null,
  numero text check (length(numero) <= 10),
  equipe text check (length(equipe) <= 50),
  posicaolargada integer,
  posicaofinal integer,
  posicaofinalcategoria integer);
create table tempos (
  id integer primary key autoincrement,
  data real,
  idpilotobateria integer references pilotosbateria(id) on delete cascade,
  volta integer,
  tempo integer,
  tipo integer);
create table pontuacaobateria (
  id integer primary key autoincrement,
  idbateria integer not null references baterias(id) on delete cascade,
  posicao integer,
  pontos integer);
create table modelos (
  id integer primary key autoincrement,
  descricao text check (length(descricao) <= 50),
  tipo integer,
  modelo text);
create table usuarios (
  id integer primary key autoincrement,
  nome text check (length(nome) <= 20),
  senha text,
  nivel integer);
create table configuracoes (
  id integer primary key autoincrement,
  empresa text check (length(empresa) <= 50),
  endereco text check (length(endereco) <= 50),
  numero text check (length(numero) <= 10),
  complemento text check (length(complemento) <= 20),
  bairro text check (length(bairro) <= 50),
  cidade text check (length(cidade) <= 50),
  uf text check (length(uf) <= 2),
  cnpj text check (length(cnpj) <= 18),
  permiteinsert integer not null default 0,
  permiteclick integer not null default 0,
  permitemanipulacao integer not null default 0);
create index tempos_inscricao on tempos (idpilotobateria, volta, tipo, tempo);
create index tempos_data on tempos (data);
create index tempos_inscricao_data on tempos (idpilotobateria, data);
create index pilotosbateria_bateria on pilotosbateria (idbateria, posicaolargada);
create index pilotosbateria_piloto on pilotosbateria (idpiloto);
create index pilotosbateria_veiculo on pilotosbateria (idveiculo);
create index pilotosbateria_categoria on pilotosbateria (idcategoria);
create index baterias_evento on baterias (idevento);
create index baterias_campeonato on baterias (idcampeonato);
create index veiculos_marca on veiculos (idmarca);
create index pontuacaobateria_bateria on pontuacaobateria (idbateria, posicao);
create index pilotos_nome on pilotos (nome);
create view cpilotosbateria as select pb.id, pb.idbateria, pb.idpiloto, pb.idveiculo, pb.idcategoria, pb.numero, pb.equipe, pb.posicaolargada, pb.posicaofinal, pb.posicaofinalcategoria, p.nome as piloto, p.cidade, p.patrocinio, (cast(strftime('%Y','now','localtime') as integer) - cast(strftime('%Y',p.nascimento + 2415018.5) as integer) - (strftime('%m-%d','now','localtime') < strftime('%m-%d',p.nascimento + 2415018.5))) as idade, b.descricao as bateria, v.descricao as veiculo, c.descricao as categoria from pilotosbateria pb join pilotos p on p.id = pb.idpiloto join baterias b on b.id = pb.idbateria join veiculos v on v.id = pb.idveiculo left join categorias c on c.id = pb.idcategoria;
create view cveiculos as select v.id, v.descricao, m.descricao as marca, v.categoria, v.idmarca from veiculos v join marcas m on m.id = v.idmarca;
create view cdisplay as select s.*, coalesce(min(nullif(s.melhortempo, 0)) over (partition by s.idbateria), 0) as melhortempobateria from (select pb.idbateria, pb.id as idpilotobateria, p.nome as piloto, pb.numero, c.descricao as categoria, coalesce(pb.posicaolargada, 0) as posicaolargada, coalesce((select max(t.volta) from tempos t where t.idpilotobateria = pb.id), 0) as voltas, coalesce((select sum(t.tempo) from tempos t where t.idpilotobateria = pb.id and t.tipo = 0 and t.volta > 0), 0) as tempototal, coalesce((select min(t.tempo) from tempos t where t.idpilotobateria = pb.id and t.tipo = 0 and t.volta > 0), 0) as melhortempo from pilotosbateria pb join pilotos p on p.id = pb.idpiloto left join categorias c on c.id = pb.idcategoria) s;
create view ctempos as select t.id, t.data, t.idpilotobateria, t.volta, t.tempo, t.tipo, pb.idbateria, pb.numero, p.nome as piloto, case when t.tipo = 0 then 'Volta' when t.tipo = 1 then 'Passagem sem piloto' when t.tipo = 2 then 'Abaixo do tempo mínimo (não contada)' when t.volta = 0 then 'Largada' else 'Passagem' end as descricaotipo from tempos t left join pilotosbateria pb on pb.id = t.idpilotobateria left join pilotos p on p.id = pb.idpiloto;
create view cpontuacaocampeonato as select b.idcampeonato, ca.descricao, pb.idcategoria, c.descricao as categoria, pb.idpiloto, p.nome as piloto, sum(pt.pontos) as pontos from pilotosbateria pb join baterias b on b.id = pb.idbateria join campeonatos ca on ca.id = b.idcampeonato join pilotos p on p.id = pb.idpiloto left join categorias c on c.id = pb.idcategoria join pontuacaobateria pt on pt.idbateria = b.id and pt.posicao = pb.posicaofinalcategoria where pb.posicaofinalcategoria > 0 group by b.idcampeonato, ca.descricao, pb.idcategoria, c.descricao, pb.idpiloto, p.nome having sum(pt.pontos) > 0;
insert into modelos (descricao, tipo, modelo) values ('Termo', 1, '{\rtf1 }');
insert into modelos (descricao, tipo, modelo) values ('Termo menor', 2, '{\rtf1 }');
pragma user_version = 1;
