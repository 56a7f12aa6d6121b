#pragma once
// Binds the fields of a window to the columns of a dataset, as the edit
// windows do with the shared datasets:
//   - carrega() shows the values of the record being edited (the edit buffer
//     while inserting or editing, else the current row);
//   - each field writes its value back as it is typed (texts, masks, numbers,
//     choices) or when it is left (dates, which follow a date entry rule);
//   - grava() writes every field as leaving it would, before a record is
//     checked and posted.
// An empty text is stored as an empty value (null). Fields are trimmed of
// blanks when they lose the focus by NavegacaoCampos, and by grava().

#include "core/data/Dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class CampoMascara;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class VinculoCampos : public QObject {
    Q_OBJECT
public:
    enum class Caixa { Normal, Maiusculas };
    // Tolerante: a text that is not a date and time empties the field, with no
    //   message (TDM::DefineTextoData).
    // Estrita: a text that is not a date is refused when the field is left
    //   ("'31/02/2000' não é uma data válida", error) and the focus stays;
    //   a field left blank empties the value.
    enum class RegraData { Tolerante, Estrita };

    explicit VinculoCampos(QObject* parent = nullptr);

    void setDataset(Dataset* dataset) { m_dataset = dataset; }
    Dataset* dataset() const { return m_dataset; }

    // A text column in a line edit (a CampoMascara stores its text with the
    // mask's literals). Maiusculas turns letters to upper case as typed.
    void texto(QLineEdit* campo, const QString& coluna, Caixa caixa = Caixa::Normal);
    // A date (or date and time) column in a masked field, shown with `formato`.
    void data(CampoMascara* campo, const QString& coluna, RegraData regra,
              const QString& formato = QStringLiteral("dd/mm/yyyy"));
    // Number columns: only digits (and one decimal comma for reais) are typed.
    void inteiro(QLineEdit* campo, const QString& coluna);
    void real(QLineEdit* campo, const QString& coluna);
    // A multi-line text column of at most `maximo` characters.
    void memo(QPlainTextEdit* campo, const QString& coluna, int maximo);
    // A text column chosen from the fixed entries of a box; stores the entry's text.
    void opcoes(QComboBox* campo, const QString& coluna);

    void carrega();
    // Writes every field; false when a strictly checked date does not convert
    // (its message was shown and the field has the focus).
    bool grava();

    // The field bound to a column (lower case), nullptr when none.
    QWidget* campo(const QString& coluna) const;

private:
    enum class Tipo { Texto, Data, Inteiro, Real, Memo, Opcoes };
    struct Vinculo {
        Vinculo(QWidget* c, const QString& col, Tipo t)
            : campo(c)
            , coluna(col.toLower())
            , tipo(t)
        {
        }
        QPointer<QWidget> campo;
        QString coluna;
        Tipo tipo;
        Caixa caixa = Caixa::Normal;
        RegraData regra = RegraData::Tolerante;
        QString formato;
        int maximo = 0;
    };

    bool eventFilter(QObject* obj, QEvent* e) override;
    void adiciona(const Vinculo& v);
    void escreve(const QString& coluna, const QVariant& valor);
    void mostra(const Vinculo& v);
    // Writes one field; false for a refused strict date (nothing shown yet).
    bool gravaUm(const Vinculo& v);
    void recusaData(const Vinculo& v);
    const Vinculo* vinculoDe(const QObject* campo) const;

    Dataset* m_dataset = nullptr;
    QList<Vinculo> m_vinculos;
    bool m_carregando = false;
    bool m_recusando = false;
};

// Gives the focus to a field, bringing to the front the tabs that hide it.
void FocaCampo(QWidget* campo);
