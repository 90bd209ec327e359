#pragma once

#include <QObject>

class QLineEdit;

// A field that takes the digits 0 to 9 only: any other typed character is dropped with the
// system beep (Backspace, moves and shortcuts pass), and a pasted text must be digits too.
class SoDigitos : public QObject
{
public:
    static void aplica(QLineEdit *campo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
