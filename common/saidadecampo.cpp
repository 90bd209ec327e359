/*
 * Watches the field's focus-out events and runs the action when the focus moves to another control
 * of the same window. The watcher is the field's child, so it is deleted with the field.
 */
#include "saidadecampo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

SaidaDeCampo::SaidaDeCampo(QWidget *janela, QWidget *campo, std::function<void()> acao)
    : QObject(campo), m_janela(janela), m_campo(campo), m_acao(std::move(acao))
{
    campo->installEventFilter(this);
}

SaidaDeCampo *SaidaDeCampo::instala(QWidget *janela, QWidget *campo, std::function<void()> acao)
{
    return new SaidaDeCampo(janela, campo, std::move(acao));
}

bool SaidaDeCampo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_campo || event->type() != QEvent::FocusOut || m_suspensa)
        return QObject::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    QWidget *destino = QApplication::focusWidget();
    // A null destino, where no widget has the focus, passes this check and still counts as an
    // exit.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || (destino && !m_janela->isAncestorOf(destino)) || !m_campo->isEnabled())
        return QObject::eventFilter(watched, event);
    // The field ends its editing first; then the action may move the focus back to it.
    m_campo->removeEventFilter(this);
    // The event is sent again without the filter, so the field runs its own focus-out handling;
    // returning true keeps the first copy from reaching the field.
    QCoreApplication::sendEvent(m_campo, event);
    m_campo->installEventFilter(this);
    m_acao();
    return true;
}
