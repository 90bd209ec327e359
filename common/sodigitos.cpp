/*
 * Limits a line edit to digits in two ways: the filter drops, with a beep, any other printable key
 * typed without Ctrl or Alt, and the validator rejects non-digit text that is pasted.
 */
#include "sodigitos.h"

#include "platform.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

void SoDigitos::aplica(QLineEdit *campo)
{
    campo->installEventFilter(new SoDigitos(campo));
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), campo));
}

bool SoDigitos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *tecla = static_cast<const QKeyEvent *>(event);
    const QString texto = tecla->text();
    // Keys with no printable text, and shortcuts, pass to the field untouched.
    if (texto.isEmpty() || !texto.at(0).isPrint()
        || tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QChar c = texto.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return false;
    Platform::current().beep();
    return true;
}
