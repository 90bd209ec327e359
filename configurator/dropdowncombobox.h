#pragma once

#include <QComboBox>

// A combo box that says when its list is about to drop down (so the list can be refilled
// first) and when the user leaves it for another control.
class DropDownComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DropDownComboBox(QWidget *parent = nullptr);

    void showPopup() override;

signals:
    void droppingDown();
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
