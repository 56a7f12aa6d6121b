// The live page: one HTML document with its style and script inline (the
// track may have no internet, so nothing is fetched from elsewhere). It reads
// the push channel and writes every value with textContent, never as markup.

#include "core/publishing/ServidorAoVivo.h"

QByteArray ServidorAoVivo::pagina()
{
    static const QByteArray html = QByteArrayLiteral(R"HTML(<!DOCTYPE html>
<html lang="pt-BR">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Trevolk - Ao vivo</title>
<style>
body{margin:0;font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;background:#10141a;color:#eee}
header{padding:10px 12px;background:#1c2430}
h1{font-size:1.15em;margin:0}
h2{font-size:1.05em;margin:18px 12px 6px}
h3{font-size:.95em;margin:12px 12px 4px;color:#9cf}
#evento{font-size:.85em;color:#aab}
#paineis{display:flex;flex-wrap:wrap;gap:6px;padding:8px 12px}
.painel{background:#000;border-radius:6px;padding:4px 8px;min-width:70px}
.painel span{display:block;font-size:.7em;color:#aab}
.painel b{font-family:ui-monospace,Menlo,Consolas,monospace;font-size:1.25em;color:#3f3}
.painel b.vermelho{color:#f33}
table{border-collapse:collapse;width:100%;font-size:.85em}
th{background:#243044;font-weight:bold;padding:4px 3px;text-align:center}
td{padding:4px 3px;text-align:center;border-bottom:1px solid #2a3340}
td.piloto{text-align:left}
td.num{font-weight:bold}
.melhor{font-weight:bold;color:#4af}
.ganhou{font-weight:bold;color:#3c3}
.perdeu{font-weight:bold;color:#f55}
.igual{font-weight:bold}
.rolagem{overflow-x:auto}
#estado{font-size:.75em;color:#aab;padding:4px 12px}
@media (max-width:560px){.larga{display:none}}
</style>
</head>
<body>
<header><h1 id="bateria">Nenhuma bateria em andamento</h1><div id="evento"></div></header>
<div id="paineis">
<div class="painel"><span>Tempo de prova</span><b id="decorrido">00:00</b></div>
<div class="painel"><span>Tempo restante</span><b id="restante">00:00</b></div>
<div class="painel"><span>V. adicio.</span><b id="adicionais">00</b></div>
<div class="painel"><span id="rotuloMelhor">Melhor volta</span><b id="melhorVolta">00:00:00.000</b></div>
</div>
<div class="rolagem"><table id="classificacao">
<thead><tr><th>Pos.</th><th>Número</th><th>Piloto</th><th class="larga">Categoria</th><th>Voltas</th><th>Última volta</th><th>Melhor volta</th><th class="larga">Tempo total</th><th>Diferença</th><th>Pos. ganhas</th></tr></thead>
<tbody></tbody></table></div>
<div id="estado">Conectando...</div>
<section id="encerradas"></section>
<section id="campeonatos"></section>
<script>
"use strict";
function el(tag, texto, classe) {
  const e = document.createElement(tag);
  if (texto !== undefined && texto !== null) e.textContent = String(texto);
  if (classe) e.className = classe;
  return e;
}
function linha(celulas) {
  const tr = document.createElement("tr");
  for (const c of celulas) tr.appendChild(c);
  return tr;
}
function aoVivo(d) {
  document.getElementById("bateria").textContent = d.emAndamento ? d.bateria : "Nenhuma bateria em andamento";
  document.getElementById("evento").textContent = d.evento || "";
  document.getElementById("decorrido").textContent = d.tempoDeProva;
  const r = document.getElementById("restante");
  r.textContent = d.tempoRestante;
  r.className = d.tempoEsgotado ? "vermelho" : "";
  const a = document.getElementById("adicionais");
  a.textContent = d.voltasAdicionais;
  a.className = d.provaConcluida ? "vermelho" : "";
  document.getElementById("rotuloMelhor").textContent = "Melhor volta" + (d.pilotoMelhorVolta ? ": " + d.pilotoMelhorVolta : "");
  document.getElementById("melhorVolta").textContent = d.melhorVolta || "00:00:00.000";
  const corpo = document.querySelector("#classificacao tbody");
  const novas = document.createDocumentFragment();
  for (const l of d.classificacao || []) {
    const g = l.posicoesGanhas;
    novas.appendChild(linha([
      el("td", l.posicao), el("td", l.numero, "num"), el("td", l.piloto, "piloto"),
      el("td", l.categoria, "larga"), el("td", l.voltas), el("td", l.ultimaVolta),
      el("td", l.melhorVolta, l.melhorDaBateria ? "melhor" : ""), el("td", l.tempoTotal, "larga"),
      el("td", l.diferenca),
      el("td", g, g.startsWith("+") ? "ganhou" : g.startsWith("-") ? "perdeu" : "igual")]));
  }
  corpo.replaceChildren(novas);
}
function evento(d) {
  const enc = document.getElementById("encerradas");
  enc.replaceChildren();
  if ((d.baterias || []).length) enc.appendChild(el("h2", "Baterias encerradas"));
  for (const b of d.baterias || []) {
    enc.appendChild(el("h3", b.bateria));
    const t = document.createElement("table");
    t.appendChild(linha(["Pos.", "Número", "Piloto", "Voltas", "Tempo total", "Melhor volta"].map(x => el("th", x))));
    for (const f of b.resultado)
      t.appendChild(linha([el("td", f.posicao), el("td", f.numero, "num"), el("td", f.piloto, "piloto"),
        el("td", f.voltas), el("td", f.tempoTotal), el("td", f.melhorVolta)]));
    const div = el("div", null, "rolagem");
    div.appendChild(t);
    enc.appendChild(div);
  }
  const camp = document.getElementById("campeonatos");
  camp.replaceChildren();
  for (const c of d.campeonatos || []) {
    camp.appendChild(el("h2", "Pontuação do Campeonato " + c.campeonato));
    let categoria = null, t = null;
    for (const p of c.pontuacao) {
      if (t === null || p.categoria !== categoria) {
        categoria = p.categoria;
        camp.appendChild(el("h3", categoria || "Sem categoria"));
        t = document.createElement("table");
        t.appendChild(linha(["Pos.", "Piloto", "Pontos"].map(x => el("th", x))));
        camp.appendChild(t);
      }
      t.appendChild(linha([el("td", p.posicao), el("td", p.piloto, "piloto"), el("td", p.pontos)]));
    }
  }
}
function conecta() {
  const estado = document.getElementById("estado");
  if (!window.EventSource) {
    estado.textContent = "Atualizando a cada 2 segundos";
    const busca = () => {
      fetch("/api/ao-vivo").then(r => r.json()).then(aoVivo).catch(() => {});
      fetch("/api/evento").then(r => r.json()).then(evento).catch(() => {});
    };
    busca();
    setInterval(busca, 2000);
    return;
  }
  const fonte = new EventSource("/eventos");
  fonte.addEventListener("aovivo", e => { aoVivo(JSON.parse(e.data)); estado.textContent = "Ao vivo"; });
  fonte.addEventListener("evento", e => evento(JSON.parse(e.data)));
  fonte.onerror = () => { estado.textContent = "Reconectando..."; };
}
conecta();
</script>
</body>
</html>
)HTML");
    return html;
}
