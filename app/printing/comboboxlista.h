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

    // The choices afresh. The field keeps its text and no choice is made: filling the list is
    // not choosing from it.
    void preenche(const QStringList &itens)
    {
        const QString texto = currentText();
        clear();
        addItems(itens);
        setCurrentIndex(-1);
        setEditText(texto);
    }

signals:
    void abrindo();
};
