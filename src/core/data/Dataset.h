#pragma once
// A dataset: SQL text with bound values, the rows of its result, a current row
// that every window showing it follows, and an edit buffer for one row being
// inserted or edited. Windows bind to the signals; a DatasetModel puts it in a grid.
//
// Column names are lower case. Values come back as the engine gives them
// (integers as qlonglong, day-count date-times as double, texts as QString).

#include "core/data/Database.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class Estado { Fechado, Navegando, Inserindo, Editando };

    Dataset(Database* db, QString nome, QObject* parent = nullptr);

    QString nome() const { return m_nome; }
    Database* database() const { return m_db; }

    // SQL text and its positional ("?") values. Changing them does not reopen.
    void setSql(const QString& sql, const QVariantList& valores = {});
    QString sql() const { return m_sql; }
    QVariantList valores() const { return m_valores; }
    // Table that post() and remove() write to; taken from the first "from"
    // of the SQL text unless set.
    void setTabelaBase(const QString& tabela) { m_tabelaBase = tabela.toLower(); }
    QString tabelaBase() const;

    // Runs the SQL and loads its rows; the first row becomes current.
    void open();
    void setSqlEAbre(const QString& sql, const QVariantList& valores = {});
    void close();
    // Runs the SQL again, keeping the current row on the same id when it is still there.
    void requery();
    bool isOpen() const { return m_estado != Estado::Fechado; }
    Estado estado() const { return m_estado; }

    // --- rows and columns -------------------------------------------------
    int rowCount() const { return int(m_linhas.size()); }
    bool isEmpty() const { return m_linhas.isEmpty(); }
    int columnCount() const { return int(m_colunas.size()); }
    QStringList colunas() const { return m_colunas; }
    int indiceColuna(const QString& coluna) const; // -1 when absent
    QVariant valor(int linha, const QString& coluna) const;
    QVariant valor(int linha, int coluna) const;

    // --- current row ------------------------------------------------------
    int linhaAtual() const { return m_atual; } // -1 when empty or closed
    void setLinhaAtual(int linha);
    void first() { setLinhaAtual(0); }
    void last() { setLinhaAtual(rowCount() - 1); }
    bool next();  // false at the end
    bool prior(); // false at the beginning
    // Moves to the first row whose column equals the value; stays put when none.
    // Texts compare as given, unless ignorarCaixa (letter case and accents).
    bool locate(const QString& coluna, const QVariant& valor, bool ignorarCaixa = false);

    // Value of a column in the current row, or in the edit buffer while inserting/editing.
    QVariant field(const QString& coluna) const;
    QString asString(const QString& coluna) const { return field(coluna).toString(); }
    qint64 asInt(const QString& coluna) const { return field(coluna).toLongLong(); }
    double asDouble(const QString& coluna) const { return field(coluna).toDouble(); }
    bool isNull(const QString& coluna) const;

    // --- editing ------------------------------------------------------------
    // append(): empty buffer (all columns null) in insert state.
    void append();
    // edit(): the current row in edit state.
    void edit();
    // Only while inserting or editing.
    void setField(const QString& coluna, const QVariant& valor);
    // Writes the buffer to the base table. An insert gets its id back in the
    // buffer's "id" column and becomes the current row. Throws DbError and
    // stays in the editing state when the engine refuses.
    void post();
    void cancel();
    // Deletes the current row from the base table (by id) and from the rows.
    void remove();
    bool emEdicao() const { return m_estado == Estado::Inserindo || m_estado == Estado::Editando; }

Q_SIGNALS:
    // The whole result changed (opened, closed, re-queried).
    void recarregado();
    void linhaAtualMudou(int linha);
    void estadoMudou();
    // A field of the buffer or of the current row changed.
    void campoMudou(const QString& coluna);
    // One row's values changed (post of an edit).
    void linhaMudou(int linha);
    void linhaInserida(int linha);
    void linhaRemovida(int linha);

private:
    void exigeAberto() const;
    QStringList colunasDaTabela(const QString& tabela) const;

    Database* m_db;
    QString m_nome;
    QString m_sql;
    QVariantList m_valores;
    QString m_tabelaBase;
    QStringList m_colunas;
    QVector<QVector<QVariant>> m_linhas;
    int m_atual = -1;
    Estado m_estado = Estado::Fechado;
    QVector<QVariant> m_buffer;
    QVector<bool> m_alterado;
};
