#pragma once

#include <QDialog>

namespace Ui {
class AboutBox;
}

// The about box: program name, full name and version, taken from the application title.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    // Fills the labels from TituloSistema and VersaoDoPrograma; run before each showing.
    void CarregaInfoForm();

private:
    Ui::AboutBox *ui;
};

extern TAboutBox *AboutBox;
