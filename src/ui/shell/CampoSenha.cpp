#include "ui/shell/CampoSenha.h"

#include "core/shell/Senhas.h"

#include <QLineEdit>
#include <QValidator>

namespace {
class SemApostrofo : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        for (const QChar c : texto)
            if (!Senhas::CaractereAceito(c))
                return Invalid;
        return Acceptable;
    }
};
} // namespace

void ConfiguraCampoSenha(QLineEdit* campo, int maximo)
{
    campo->setMaxLength(maximo);
    campo->setEchoMode(QLineEdit::Password);
    campo->setValidator(new SemApostrofo(campo));
}
