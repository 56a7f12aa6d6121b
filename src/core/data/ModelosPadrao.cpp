#include "core/data/ModelosPadrao.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Characters of code page 1252 outside Latin-1 that a Portuguese text may use.
int Cp1252(char16_t c)
{
    switch (c) {
    case u'\u20AC': return 0x80; // euro sign
    case u'\u2026': return 0x85; // ellipsis
    case u'\u2018': return 0x91;
    case u'\u2019': return 0x92;
    case u'\u201C': return 0x93;
    case u'\u201D': return 0x94;
    case u'\u2022': return 0x95; // bullet
    case u'\u2013': return 0x96; // en dash
    case u'\u2014': return 0x97; // em dash
    default: return -1;
    }
}

// Plain text as RTF source in pure ASCII: the RTF specials escaped, letters of
// code page 1252 as \'xx, anything else as \uN followed by a '?' fallback.
// A text between asterisks is set in bold.
QString Rtf(const QString& texto)
{
    QString rtf;
    bool negrito = false;
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
        if (c == u'*') {
            rtf += negrito ? u"}"_s : u"{\\b "_s;
            negrito = !negrito;
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += u'\\';
            rtf += ch;
        } else if (c < 0x80) {
            rtf += ch;
        } else {
            const int ansi = c >= 0xA0 && c <= 0xFF ? int(c) : Cp1252(c);
            if (ansi >= 0)
                rtf += u"\\'"_s + QString::number(ansi, 16).rightJustified(2, u'0');
            else
                rtf += u"\\u"_s + QString::number(qint16(c)) + u'?';
        }
    }
    Q_ASSERT(!negrito);
    return rtf;
}

// Arial, the template editor's default font; body in 10 pt, title in 14 pt.
QString Cabecalho()
{
    return u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046"
           u"{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
           u"\\viewkind4\\uc1\\f0\\fs20\r\n"_s;
}

QString Titulo(const QString& texto)
{
    return u"\\pard\\qc\\sa360\\b\\fs28 "_s + Rtf(texto) + u"\\b0\\fs20\\par\r\n"_s;
}

// A justified body paragraph.
QString Paragrafo(const QString& texto)
{
    return u"\\pard\\qj\\sa200\\fs20 "_s + Rtf(texto) + u"\\par\r\n"_s;
}

// A numbered clause with a hanging indent.
QString Clausula(int numero, const QString& texto)
{
    return u"\\pard\\qj\\fi-340\\li340\\tx340\\sa120\\fs20 "_s + QString::number(numero) + u".\\tab "_s
        + Rtf(texto) + u"\\par\r\n"_s;
}

// The heat the term is signed for, one item a line, indented.
QString DadosParticipacao()
{
    const QStringList linhas = {
        u"*Bateria:* <DescricaoBateria> - <DataBateria>"_s,
        u"*Categoria:* <CategoriaPiloto>"_s,
        u"*Equipe:* <EquipePiloto>"_s,
        u"*Veículo:* <VeiculoPiloto>"_s,
        u"*Numeral(is):* <NumeraisPiloto>"_s,
    };
    QStringList rtf;
    for (const QString& linha : linhas)
        rtf << Rtf(linha);
    return u"\\pard\\ql\\li340\\sa200\\fs20 "_s + rtf.join(u"\\line\r\n"_s) + u"\\par\r\n"_s;
}

QString LinhaData()
{
    return u"\\pard\\qr\\sb240\\sa600\\fs20 "_s + Rtf(u"<CidadeEvento> - <UFEvento>, <DataBateria>."_s)
        + u"\\par\r\n"_s;
}

// A signature line with the signer's name and identification below it.
QString Assinatura(const QString& nome, const QString& identificacao)
{
    return u"\\pard\\qc\\sb480\\sa0\\fs20 ______________________________________________\\par\r\n"_s
        + u"\\pard\\qc\\sa0\\fs20 "_s + Rtf(nome) + u"\\par\r\n"_s
        + u"\\pard\\qc\\sa240\\fs20 "_s + Rtf(identificacao) + u"\\par\r\n"_s;
}

QString Documento(const QString& titulo, const QString& abertura, const QStringList& clausulas,
                  const QString& fecho, const QString& assinaturas)
{
    QString rtf = Cabecalho() + Titulo(titulo) + Paragrafo(abertura) + DadosParticipacao();
    int numero = 0;
    for (const QString& clausula : clausulas)
        rtf += Clausula(++numero, clausula);
    rtf += Paragrafo(fecho);
    rtf += LinhaData();
    rtf += assinaturas;
    rtf += u"}\r\n"_s;
    return rtf;
}

} // namespace

QString DescricaoModelo(int tipo)
{
    switch (tipo) {
    case ModeloTermoResponsabilidade: return u"Termo de responsabilidade"_s;
    case ModeloTermoResponsabilidadeMenor: return u"Termo de responsabilidade - Menor de idade"_s;
    default: return QString();
    }
}

QString ModeloTermoAdulto()
{
    const QString abertura =
        u"Eu, *<NomePiloto>*, nascido(a) em <NascimentoPiloto>, portador(a) da cédula de identidade "
        u"RG nº <RGPiloto>, inscrito(a) no CPF sob o nº <CPFPiloto>, com endereço em <EnderecoPiloto>, "
        u"nº <NumeroPiloto>, bairro <BairroPiloto>, na cidade de <CidadePiloto> - <UFPiloto>, inscrito(a) "
        u"como piloto no evento *<DescricaoEvento>*, promovido por <PromocaoEvento> e realizado na cidade "
        u"de <CidadeEvento> - <UFEvento>, no período de <InicioEvento> a <FimEvento>, DECLARO, para todos "
        u"os fins de direito, o que segue:"_s;
    const QStringList clausulas = {
        u"Participo deste evento por livre e espontânea vontade e tenho pleno conhecimento de que as "
        u"competições de veículos automotores são atividades de risco, que podem causar acidentes com "
        u"danos materiais, lesões corporais graves ou até mesmo a morte, riscos estes que aceito e "
        u"assumo integralmente."_s,
        u"Encontro-me em perfeitas condições de saúde física e mental para participar do evento, possuo "
        u"a experiência necessária para conduzir o veículo inscrito e não estou sob efeito de bebida "
        u"alcoólica, medicamento ou qualquer substância que possa comprometer meus reflexos ou minha "
        u"capacidade de condução."_s,
        u"Conheço o regulamento do evento e comprometo-me a cumpri-lo, bem como a respeitar as normas de "
        u"segurança e as determinações da organização, dos comissários e da direção de prova, usando, "
        u"durante todo o tempo em que estiver na pista, os equipamentos de segurança exigidos."_s,
        u"O veículo que utilizarei encontra-se em boas condições de conservação e segurança, sendo sua "
        u"preparação, manutenção e vistoria de minha inteira responsabilidade."_s,
        u"Responsabilizo-me por quaisquer danos que eu venha a causar a outros participantes, a "
        u"terceiros, a veículos e às instalações do local do evento em decorrência de minha "
        u"participação."_s,
        u"Isento os organizadores, promotores, patrocinadores, administradores do local, comissários e "
        u"demais pessoas envolvidas na realização do evento de responsabilidade por acidentes e por danos "
        u"materiais ou pessoais que eu venha a sofrer em razão dos riscos inerentes à atividade, nada "
        u"tendo a reclamar a esse título, a qualquer tempo."_s,
        u"Autorizo a organização a providenciar o atendimento médico e a remoção hospitalar que se "
        u"fizerem necessários em caso de acidente ou mal súbito durante o evento."_s,
        u"Autorizo, a título gratuito, o uso do meu nome, imagem e voz captados durante o evento, para "
        u"fins de divulgação do próprio evento e do esporte."_s,
    };
    const QString fecho =
        u"Declaro, por fim, que li e compreendi integralmente este termo e que o assino de livre e "
        u"espontânea vontade."_s;
    return Documento(u"TERMO DE RESPONSABILIDADE"_s, abertura, clausulas, fecho,
                     Assinatura(u"*<NomePiloto>*"_s, u"RG: <RGPiloto> - CPF: <CPFPiloto>"_s));
}

QString ModeloTermoMenor()
{
    const QString abertura =
        u"Eu, *<NomeResponsavelPiloto>*, portador(a) da cédula de identidade RG nº <RGResponsavelPiloto>, "
        u"inscrito(a) no CPF sob o nº <CPFResponsavelPiloto>, na qualidade de pai, mãe ou responsável "
        u"legal pelo(a) menor *<NomePiloto>*, nascido(a) em <NascimentoPiloto>, portador(a) do RG "
        u"nº <RGPiloto> e do CPF nº <CPFPiloto>, com endereço em <EnderecoPiloto>, nº <NumeroPiloto>, "
        u"bairro <BairroPiloto>, na cidade de <CidadePiloto> - <UFPiloto>, AUTORIZO sua participação "
        u"como piloto no evento *<DescricaoEvento>*, promovido por <PromocaoEvento> e realizado na cidade "
        u"de <CidadeEvento> - <UFEvento>, no período de <InicioEvento> a <FimEvento>, e DECLARO, para "
        u"todos os fins de direito, o que segue:"_s;
    const QStringList clausulas = {
        u"Autorizo a participação do(a) menor por livre e espontânea vontade e tenho pleno conhecimento "
        u"de que as competições de veículos automotores são atividades de risco, que podem causar "
        u"acidentes com danos materiais, lesões corporais graves ou até mesmo a morte, riscos estes que "
        u"aceito e assumo integralmente."_s,
        u"O(A) menor encontra-se em perfeitas condições de saúde física e mental para participar do "
        u"evento e possui a experiência necessária para conduzir o veículo inscrito."_s,
        u"O(A) menor conhece o regulamento do evento, e comprometo-me a zelar para que o cumpra, respeite "
        u"as normas de segurança e as determinações da organização, dos comissários e da direção de "
        u"prova, e use, durante todo o tempo em que estiver na pista, os equipamentos de segurança "
        u"exigidos."_s,
        u"Comprometo-me a acompanhar o(a) menor durante todo o evento ou a designar, sob minha "
        u"responsabilidade, pessoa maior de idade para acompanhá-lo(a)."_s,
        u"O veículo que o(a) menor utilizará encontra-se em boas condições de conservação e segurança, "
        u"sendo sua preparação, manutenção e vistoria de minha inteira responsabilidade."_s,
        u"Responsabilizo-me, na qualidade de responsável legal, por quaisquer danos que o(a) menor venha "
        u"a causar a outros participantes, a terceiros, a veículos e às instalações do local do evento "
        u"em decorrência de sua participação."_s,
        u"Isento os organizadores, promotores, patrocinadores, administradores do local, comissários e "
        u"demais pessoas envolvidas na realização do evento de responsabilidade por acidentes e por danos "
        u"materiais ou pessoais que o(a) menor venha a sofrer em razão dos riscos inerentes à atividade, "
        u"nada tendo a reclamar a esse título, a qualquer tempo."_s,
        u"Autorizo a organização a providenciar o atendimento médico e a remoção hospitalar que se "
        u"fizerem necessários ao(à) menor em caso de acidente ou mal súbito durante o evento."_s,
        u"Autorizo, a título gratuito, o uso do nome, da imagem e da voz do(a) menor captados durante o "
        u"evento, para fins de divulgação do próprio evento e do esporte."_s,
    };
    const QString fecho =
        u"Declaro, por fim, que li e compreendi integralmente este termo e que o assino de livre e "
        u"espontânea vontade, juntamente com o(a) menor, que dele também tomou ciência."_s;
    const QString assinaturas =
        Assinatura(u"*<NomeResponsavelPiloto>*"_s,
                   u"Responsável legal - RG: <RGResponsavelPiloto> - CPF: <CPFResponsavelPiloto>"_s)
        + Assinatura(u"*<NomePiloto>*"_s, u"Piloto - RG: <RGPiloto> - CPF: <CPFPiloto>"_s);
    return Documento(u"TERMO DE RESPONSABILIDADE - MENOR DE IDADE"_s, abertura, clausulas, fecho, assinaturas);
}

QString ModeloPadrao(int tipo)
{
    switch (tipo) {
    case ModeloTermoResponsabilidade: return ModeloTermoAdulto();
    case ModeloTermoResponsabilidadeMenor: return ModeloTermoMenor();
    default: return QString();
    }
}
