#pragma once
// "Tempos [driver]": every passing of one car of the standings, with the lap
// time and the average speed of that lap.

#include <QDialog>

class Grade;
class QPushButton;

class TFrmTempos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTempos(QWidget* parent = nullptr);

    // Reads the passings of the inscription into the second scratch query
    // and sets the caption. Throws DbError.
    void Prepara(qint64 inscricao, const QString& piloto, double tamanhoPista);

    Grade* grade() const { return m_grade; }

private:
    Grade* m_grade = nullptr;
    QPushButton* m_okButton = nullptr;
    double m_tamanhoPista = 0;
};
