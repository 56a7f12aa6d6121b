#pragma once
// The decoder's status light of the timing window: a coloured dot and a
// short text (connected, last passing, noise; reconnecting; off). Hidden
// while the decoder is switched off in the setup.

#include <QWidget>

class QLabel;

namespace Decodificador {
class Servico;
}

class LuzDecodificador : public QWidget {
    Q_OBJECT
public:
    explicit LuzDecodificador(QWidget* parent = nullptr);

    // Follows this service (nullptr: none, the light stays hidden).
    void acompanha(Decodificador::Servico* servico);
    QString texto() const;
    // "verde", "amarelo" or "vermelho".
    QString cor() const { return m_cor; }

private:
    void atualiza();

    QLabel* m_ponto;
    QLabel* m_texto;
    QString m_cor;
    Decodificador::Servico* m_servico = nullptr;
};
