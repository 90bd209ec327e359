#include "janelaseparada.h"

#include "fMenu.h"

#include <QCloseEvent>
#include <QLayout>
#include <QWindow>

JanelaSeparada::JanelaSeparada(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

void JanelaSeparada::Abre()
{
    // A dialog border: the window keeps the size its form asks for, or the one it fixed.
    if (layout() && minimumSize() != maximumSize())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    TF_Menu::CentraNaTela(this);
    show();
    raise();
    activateWindow();
}

void JanelaSeparada::ficaSobre(QWidget *mainWindow)
{
    // A window of its own beside the main window, which it disables: as its child it would
    // be disabled with it.
    setFixedSize(size());
    if (!mainWindow)
        return;
    winId();
    mainWindow->winId();
    windowHandle()->setTransientParent(mainWindow->windowHandle());
    connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
}

void JanelaSeparada::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        FormActivate();
    }
}

void JanelaSeparada::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void JanelaSeparada::FormActivate()
{
    if (F_Menu)
        F_Menu->setEnabled(false);
}

void JanelaSeparada::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    if (F_Menu)
        F_Menu->setEnabled(true);
    event->accept();
}
