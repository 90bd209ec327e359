/*
 * Builds the about box, makes it the one the global AboutBox points to, and fills its labels from
 * the application title and version when CarregaInfoForm runs.
 */
#include "fSobre.h"
#include "ui_fSobre.h"

#include "fFunc.h"

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Tool), ui(new Ui::AboutBox)
{
    ui->setupUi(this);
    ui->ProgramIcon->setPixmap(windowIcon().pixmap(40, 40));
    connect(ui->ButSair, &QPushButton::clicked, this, &QDialog::accept);
    AboutBox = this;
}

TAboutBox::~TAboutBox()
{
    // The global points at the most recently built box, so it is cleared only while it still
    // points here.
    if (AboutBox == this)
        AboutBox = nullptr;
    delete ui;
}

void TAboutBox::CarregaInfoForm()
{
    ui->LabelSoft->setText(TextoAntesDe(TituloSistema, QLatin1Char(' ')));
    ui->LabelNomeCompletoSoftware->setText(TextoDepoisDe(TituloSistema, QLatin1Char(' ')));
    ui->ProductName->setText(QStringLiteral(" Versão: ") + VersaoDoPrograma());
}
