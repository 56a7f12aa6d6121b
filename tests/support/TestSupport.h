#pragma once
// Shared helpers of the test programs: a temporary program folder with a new
// database, and a data module connected to it.

#include "core/common/Mensagens.h"
#include "core/data/TDM.h"

#include <QTemporaryDir>
#include <memory>

// The engine of the test databases. With TREVOLK_TESTE_BANCO=postgresql
// every new test database is a fresh database on the test server whose
// settings scripts/pg-test-server.sh exports (TREVOLK_PG_HOST, TREVOLK_PG_PORT,
// TREVOLK_PG_USER, PGPASSWORD); without that server the test stops saying so.
namespace BancoDeTeste {
bool postgres();
// A new, empty database on the test server (no tables); its address.
QString novoPostgres();
// Drops a database novoPostgres made.
void apagaPostgres(const QString& endereco);
} // namespace BancoDeTeste

class PastaTeste {
public:
    // A fresh program folder; with criaBanco, a new database is created: the
    // file trevolk.dat in it, or a database on the test server (see above).
    explicit PastaTeste(bool criaBanco = true);
    ~PastaTeste();
    QString caminho() const;      // with trailing '/'
    QString banco() const;        // caminho() + "trevolk.dat", or the server database's address
    bool valida() const { return m_dir.isValid(); }
    // Writes trevolk.ini with the given lines (section [Config] is added);
    // on the test server the engine keys come first.
    void escreveIni(const QStringList& linhasConfig) const;

private:
    QTemporaryDir m_dir;
    QString m_servidor;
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
