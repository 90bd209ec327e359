/*
 * Keeps an amount in m_valor and switches the line edit's text between a grouped display form and
 * a plain typing form, with m_digitando recording which form the text holds. Focus in switches to
 * typing. Focus out reads the text back into m_valor, unless the focus went to a popup or another
 * window.
 */
#include "editvalor.h"

#include "formatovalor.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

EditValor::EditValor(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9.]*,?[0-9]*")), this));
}

double EditValor::valor() const
{
    // While typing, the text is parsed on every call, so callers see the unfinished entry before
    // focus leaves.
    return m_digitando ? LeValor(text()) : m_valor;
}

void EditValor::setValor(double valor)
{
    m_valor = valor;
    mostra();
}

void EditValor::mostra()
{
    if (m_valor == 0.0)
        setText(QString());
    else if (m_digitando)
        setText(FormataValor(m_valor, QStringLiteral("0.00")));
    else
        setText(FormataValor(m_valor, QStringLiteral(" ,0.00;- ,0.00")));
}

bool EditValor::ehDigitacao(const QFocusEvent *event)
{
    // A box shown over the window, or another window, does not end the typing.
    return event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason;
}

void EditValor::focusInEvent(QFocusEvent *event)
{
    if (!m_digitando) {
        m_digitando = true;
        mostra();
    }
    QLineEdit::focusInEvent(event);
}

void EditValor::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!ehDigitacao(event))
        return;
    m_valor = LeValor(text());
    m_digitando = false;
    mostra();
}
