/*
 * Sets up the history-code register on TbHistoric through RegisterForm, with a code width of 2,
 * two fixed column titles and checks that both code and description are filled. The fields are
 * plain edits: IgualaEdit copies the record into them and LimpaEdit clears them, while GravaCampos
 * writes HISTORICO only. F_Historic points at the live instance until the destructor clears it,
 * which it does only if the pointer is still this instance.
 */
#include "fHistoric.h"
#include "ui_fHistoric.h"

#include "dataset.h"
#include "fTabelas.h"

TF_Historic *F_Historic = nullptr;

TF_Historic::TF_Historic(QWidget *parent) : RegisterForm(parent), ui(new Ui::F_Historic)
{
    ui->setupUi(this);
    F_Historic = this;

    Partes partes;
    partes.dataset = F_Tabelas->TbHistoric;
    partes.campoCodigo = QStringLiteral("CODIGO_HIS");
    partes.larguraCodigo = 2;
    partes.codigo = ui->EditCODIGO_HIS;
    partes.grupoEntrada = ui->GroupBox2;
    partes.primeiroCampo = ui->EditHISTORICO;
    partes.grade = ui->DBGridHistorico;
    partes.titulos = {QStringLiteral("Cód."), QStringLiteral("Descrição do Histórico")};
    partes.dependentes = {ui->GroupBox1};
    partes.contextoAjuda = 11;
    configura(partes);
    // Order choice 0 sorts by code and 1 by description. EstadoEdicao forces choice 0 whenever an
    // entry starts.
    defineOrdenacao(ui->RadioGroupORDEM, {QStringLiteral("CODIGO_HIS"), QStringLiteral("HISTORICO")});

    adicionaVerificacao([this] { return ui->EditCODIGO_HIS->text().isEmpty(); },
                        QStringLiteral("Necessário informar o Código do Histórico!"),
                        ui->EditCODIGO_HIS);
    adicionaVerificacao([this] { return ui->EditHISTORICO->text().isEmpty(); },
                        QStringLiteral("Necessário informar a Descrição do Histórico!"),
                        ui->EditHISTORICO);

    aoSairDe(ui->EditCODIGO_HIS, [this] { EditCODIGO_HISExit(); });
}

TF_Historic::~TF_Historic()
{
    if (F_Historic == this)
        F_Historic = nullptr;
    delete ui;
}

void TF_Historic::IgualaEdit()
{
    ui->EditCODIGO_HIS->setText(dataset()->fieldValue(QStringLiteral("CODIGO_HIS")).toString());
    ui->EditHISTORICO->setText(dataset()->fieldValue(QStringLiteral("HISTORICO")).toString());
}

void TF_Historic::LimpaEdit()
{
    ui->EditCODIGO_HIS->clear();
    ui->EditHISTORICO->clear();
}

QString TF_Historic::PerguntaExclusao() const
{
    return QStringLiteral("Confirma a exclusão do Histórico ")
        + dataset()->fieldValue(QStringLiteral("HISTORICO")).toString() + QLatin1Char('?');
}

void TF_Historic::GravaCampos()
{
    // Only the description is written here.
    dataset()->setFieldValue(QStringLiteral("HISTORICO"), ui->EditHISTORICO->text());
}

void TF_Historic::EstadoEdicao()
{
    // An entry works on the list in code order; the record Editar took stays current.
    MarcaOrdenacao(0);
}

void TF_Historic::EditCODIGO_HISExit()
{
    // EditHISTORICO is handed to the shared SaidaDoCodigo as the field that follows the code.
    SaidaDoCodigo(ui->EditHISTORICO);
}
