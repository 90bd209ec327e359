#pragma once

#include <QComboBox>

// A combo box that tells when its list is about to drop down, so that the window can fill
// the choices afresh before they show.
class ComboBoxLista : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit abrindo();
        QComboBox::showPopup();
    }

signals:
    void abrindo();
};
