#include "dropdowncombobox.h"

#include <QFocusEvent>

DropDownComboBox::DropDownComboBox(QWidget *parent) : QComboBox(parent)
{
}

void DropDownComboBox::showPopup()
{
    emit droppingDown();
    QComboBox::showPopup();
}

void DropDownComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Its own list opening, or another program taking the desktop, is not leaving the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit exited();
}
