#include "core/registrations/Cadastros.h"

#include "core/data/Database.h"

namespace {
const QLatin1String kDesc(" desc");
}

Consulta ConsultaDuplicado(const Dialeto& dialeto, const QString& tabela, const QString& campoTexto,
                           const QString& texto, const QList<QPair<QString, QVariant>>& filtros,
                           const QVariant& idProprio)
{
    Consulta c;
    QStringList condicoes;
    if (idProprio.isValid() && !idProprio.isNull()) {
        condicoes << QStringLiteral("id<>?");
        c.valores << idProprio;
    }
    for (const auto& f : filtros) {
        if (f.second.isNull()) {
            condicoes << f.first + QStringLiteral(" is null");
        } else {
            condicoes << f.first + QStringLiteral("=?");
            c.valores << f.second;
        }
    }
    condicoes << dialeto.dobraCaixa(campoTexto) + QStringLiteral("=") + dialeto.dobraCaixa(QStringLiteral("?"));
    c.valores << texto;
    c.sql = QStringLiteral("select * from %1 where %2").arg(tabela, condicoes.join(QStringLiteral(" and ")));
    return c;
}

bool Encontra(Dataset& aux, const Consulta& consulta)
{
    aux.setSqlEAbre(consulta.sql, consulta.valores);
    return !aux.isEmpty();
}

bool OrdemDecrescente(const QString& ordem)
{
    return ordem.trimmed().endsWith(kDesc, Qt::CaseInsensitive);
}

QString ColunaChave(const QString& ordem)
{
    const QString t = ordem.trimmed();
    if (OrdemDecrescente(t))
        return t.left(t.size() - kDesc.size()).trimmed();
    return t;
}

QString ClausulaOrdem(const Dialeto& dialeto, const QString& ordem, const QStringList& naoTexto)
{
    const QString coluna = ColunaChave(ordem);
    if (coluna.isEmpty() || naoTexto.contains(coluna, Qt::CaseInsensitive))
        return ordem.trimmed();
    const QString sufixo = OrdemDecrescente(ordem) ? QString(kDesc) : QString();
    // pt-BR order; the plain column breaks ties between texts that fold alike.
    return dialeto.ordemTexto(coluna) + sufixo + QStringLiteral(", ") + coluna + sufixo;
}

void AbreLista(Dataset& lista, const QString& tabela, const QString& ordem, const QStringList& naoTexto)
{
    lista.setSqlEAbre(QStringLiteral("select * from %1 order by %2")
                          .arg(tabela, ClausulaOrdem(lista.database()->dialeto(), ordem, naoTexto)));
}

void AbreMarcas(Dataset& marcas) { AbreLista(marcas, QStringLiteral("marcas"), QStringLiteral("descricao")); }

int PrimeiraComPrefixo(int linhas, const std::function<QString(int)>& texto, const QString& prefixo)
{
    for (int i = 0; i < linhas; ++i) {
        if (texto(i).startsWith(prefixo, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
