#pragma once

#include <QComboBox>

// A combo box that tells when its list is about to drop down, so that the list can be
// filled afresh each time it opens.
class ComboAbreLista : public QComboBox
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
