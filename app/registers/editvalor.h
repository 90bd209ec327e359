#pragma once

#include <QLineEdit>

// The field of an amount. While it is not being typed in it shows the amount with thousands
// points and two decimals (" ,0.00;- ,0.00"), and zero as an empty field; while it is typed
// in, the plain number ("1234,50"). Only a number can be typed; emptying it makes the amount
// zero.
class EditValor : public QLineEdit
{
    Q_OBJECT

public:
    explicit EditValor(QWidget *parent = nullptr);

    // The amount, also the one being typed.
    double valor() const;
    void setValor(double valor);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void mostra();
    static bool ehDigitacao(const QFocusEvent *event);

    double m_valor = 0.0;
    bool m_digitando = false;  // the text is what is being typed, not the amount shown
};
