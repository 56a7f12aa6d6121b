#pragma once
// Shared helpers of the test programs: a temporary program folder with a new
// database, and a data module connected to it.

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"

#include <QTemporaryDir>
#include <memory>

class PastaTeste {
public:
    // A fresh program folder; with criaBanco, trevolk.dat is created in it.
    explicit PastaTeste(bool criaBanco = true);
    QString caminho() const;      // with trailing '/'
    QString banco() const;        // caminho() + "trevolk.dat"
    bool valida() const { return m_dir.isValid(); }
    // Writes trevolk.ini with the given lines (section [Config] is added).
    void escreveIni(const QStringList& linhasConfig) const;

private:
    QTemporaryDir m_dir;
};

// A new database in a fresh program folder, opened on its own connection.
struct BancoTeste {
    BancoTeste();
    PastaTeste pasta;
    Database db{QStringLiteral("teste")};
};

// Opens the data module on a PastaTeste. The settings row is created with a
// company name so that no setup flow runs unless asked.
struct AmbienteDM {
    explicit AmbienteDM(bool configurado = true);
    PastaTeste pasta;
    Mensagens::MensagensRoteiro mensagens;
    std::unique_ptr<TDM> dm;
};
