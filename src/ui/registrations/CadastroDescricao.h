#pragma once
// The edit window of a catalogue whose records are a description alone
// (brands, categories, championships): one field "Descrição:", required and
// unique in its table (letter case and accents ignored, the record's own id
// left out when editing).

#include "ui/common/JanelaEdicao.h"

#include <functional>

class QLineEdit;

struct DescricaoCadastro {
    QString titulo{};                                 // caption
    QString faixa{};                                  // banner
    Dataset* dataset = nullptr;
    QString tabela{};                                 // "marcas"
    QString informeDescricao{};                       // message of an empty description
    std::function<QString(const QString&)> duplicado{}; // message of a duplicate, from the description
};

class JanelaCadastroDescricao : public JanelaEdicao {
    Q_OBJECT
public:
    explicit JanelaCadastroDescricao(DescricaoCadastro descricao, QWidget* parent = nullptr);

    QLineEdit* descricaoEdit() const { return m_descricaoEdit; }

protected:
    bool verifica() override;

private:
    DescricaoCadastro m_descricao;
    QLineEdit* m_descricaoEdit;
};
