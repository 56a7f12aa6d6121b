#include "support/TestSupport.h"

#include "core/common/Programa.h"

#include <QFile>
#include <QTextStream>

PastaTeste::PastaTeste(bool criaBanco)
{
    if (criaBanco && m_dir.isValid())
        Database::criaBanco(banco());
    DefinePastaPrograma(m_dir.path());
}

QString PastaTeste::caminho() const { return m_dir.path() + QLatin1Char('/'); }

QString PastaTeste::banco() const { return caminho() + QStringLiteral("trevolk.dat"); }

void PastaTeste::escreveIni(const QStringList& linhasConfig) const
{
    QFile f(caminho() + QStringLiteral("trevolk.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "[Config]\r\n";
    for (const QString& l : linhasConfig)
        out << l << "\r\n";
}

BancoTeste::BancoTeste() { db.abre(pasta.banco()); }

AmbienteDM::AmbienteDM(bool configurado)
{
    if (configurado) {
        Database db(QStringLiteral("ambiente-prepara"));
        db.abre(pasta.banco());
        db.executa(QStringLiteral("insert into configuracoes (empresa, cnpj) values (?, ?)"),
                   {QStringLiteral("Kartódromo Teste"), QStringLiteral("11.222.333/0001-81")});
    }
    dm = std::make_unique<TDM>();
    dm->DataModuleCreate();
}
