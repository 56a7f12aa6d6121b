#pragma once
// Key preview: a window sees every key pressed in it before its controls do.
// `trata` receives each key press aimed at the window or at any widget inside
// it (added now or later), with the widget it is aimed at, and returns true
// when it handled the key, which the control then never sees. Keys of other windows, drop-down lists included,
// are left alone.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class TeclasJanela : public QObject {
    Q_OBJECT
public:
    TeclasJanela(QWidget* janela, std::function<bool(QWidget* alvo, QKeyEvent* e)> trata);
    ~TeclasJanela() override;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QWidget* m_janela;
    std::function<bool(QWidget* alvo, QKeyEvent* e)> m_trata;
};
