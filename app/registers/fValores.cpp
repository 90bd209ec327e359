/*
 * Maintains the fee-value table TbValores and readjusts chosen values by a percentage. The entry
 * side uses RegisterForm with a four-character code and an EditValor for the amount. The grid's
 * VR_HONORA format switches between a grouped form while browsing and a plain "0.00" while
 * editing. The second page lists every code and value as a checkable item. reajusta walks the
 * checked items, finds each row by the first four characters of its text, posts the new values one
 * row at a time, and then rebuilds the list.
 */
#include "fValores.h"
#include "ui_fValores.h"

#include "cursorocupado.h"
#include "dataset.h"
#include "dataseterror.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "formatovalor.h"

#include <QCoreApplication>
#include <QListWidgetItem>

TF_Valores *F_Valores = nullptr;

namespace {
const QString codigoHo = QStringLiteral("CODIGO_HO");
const QString vrHonora = QStringLiteral("VR_HONORA");
} // namespace

TF_Valores::TF_Valores(QWidget *parent) : RegisterForm(parent), ui(new Ui::F_Valores)
{
    ui->setupUi(this);
    F_Valores = this;

    Partes partes;
    partes.dataset = F_Tabelas->TbValores;
    partes.campoCodigo = codigoHo;
    partes.larguraCodigo = 4;
    partes.codigo = ui->EditCODIGO_HO;
    partes.grupoEntrada = ui->GroupBox2;
    partes.primeiroCampo = ui->EditVR_HONORA;
    partes.grade = ui->DBGridValores;
    // The code column keeps the dataset's own label, while the value column is titled explicitly.
    partes.titulos = {partes.dataset->field(codigoHo).displayLabel(), QStringLiteral("Valor")};
    partes.dependentes = {ui->GroupBox1};
    partes.contextoAjuda = 12;
    configura(partes);

    adicionaVerificacao([this] { return ui->EditCODIGO_HO->text().isEmpty(); },
                        QStringLiteral("Necessário informar o Código do Valor!"), ui->EditCODIGO_HO);
    // An amount of zero shows as an empty field.
    adicionaVerificacao([this] { return ui->EditVR_HONORA->valor() == 0.0; },
                        QStringLiteral("Necessário informar o Valor!"), ui->EditVR_HONORA);
    aoSairDe(ui->EditCODIGO_HO, [this] { EditCODIGO_HOExit(); });

    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TF_Valores::PageControl1Change);
    connect(ui->CheckBoxMAIS_MENOS, &QCheckBox::toggled, this, &TF_Valores::CheckBoxMAIS_MENOSClick);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TF_Valores::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TF_Valores::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TF_Valores::BitBtn3Click);
}

TF_Valores::~TF_Valores()
{
    if (F_Valores == this)
        F_Valores = nullptr;
    delete ui;
}

void TF_Valores::PreparaAbertura()
{
    ui->PageControl1->setCurrentIndex(0);
    // The grouped format is set before the base opening fills the grid.
    dataset()->setDisplayFormat(vrHonora, QStringLiteral("#,###,##0.00"));
    RegisterForm::PreparaAbertura();
}

void TF_Valores::IgualaEdit()
{
    ui->EditCODIGO_HO->setText(dataset()->fieldValue(codigoHo).toString());
    // Through its "#0.00" text, as the field has always received it: cents only.
    const QVariant valor = dataset()->fieldValue(vrHonora);
    ui->EditVR_HONORA->setValor(valor.isNull() ? 0.0
                                               : LeValor(FormataValor(valor.toDouble(),
                                                                      QStringLiteral("#0.00"))));
}

void TF_Valores::LimpaEdit()
{
    ui->EditCODIGO_HO->clear();
    ui->EditVR_HONORA->setValor(0.0);
}

QString TF_Valores::PerguntaExclusao() const
{
    return QStringLiteral("Confirma a exclusão do Valor ")
        + FormataValor(dataset()->fieldValue(vrHonora).toDouble(), QStringLiteral("0.00"))
        + QLatin1Char('?');
}

void TF_Valores::GravaCampos()
{
    // valor() reads the typed text while the edit still has focus, so saving without leaving the
    // field keeps what was typed.
    dataset()->setFieldValue(vrHonora, ui->EditVR_HONORA->valor());
}

void TF_Valores::EstadoConsulta()
{
    // With no records, the display format is left as it was.
    if (TotalRegistros > 0)
        dataset()->setDisplayFormat(vrHonora, QStringLiteral("#,###,##0.00"));
}

void TF_Valores::EstadoEdicao()
{
    dataset()->setDisplayFormat(vrHonora, QStringLiteral("0.00"));
}

void TF_Valores::EditCODIGO_HOExit()
{
    SaidaDoCodigo(ui->EditVR_HONORA);
}

// ---- readjustment ----

void TF_Valores::PageControl1Change()
{
    protege([this] { CarregaListaValores(); });
}

void TF_Valores::CarregaListaValores()
{
    Dataset *valores = dataset();
    // An empty table returns before clear(), so the list keeps whatever it last showed.
    if (valores->recordCount() == 0)
        return;
    ui->CheckListBoxVALORES->clear();
    // Sorting by code first makes the list come out in code order.
    valores->setIndexFieldNames(codigoHo);
    const int codigo = valores->fieldIndex(codigoHo);
    const int valor = valores->fieldIndex(vrHonora);
    // Read from the list's rows, so that an entry pending in the dataset is not disturbed.
    for (int linha = 0; linha < valores->rowCount(); ++linha) {
        // reajusta reads the first four characters of this text back as the code to locate, so the
        // code must fill exactly that span, ahead of " - ".
        const QString texto = CompletaDireita(4, QStringLiteral(" "), valores->value(linha, codigo).toString())
            + QStringLiteral(" - ")
            + FormataValor(valores->value(linha, valor).toDouble(), QStringLiteral("#,###,##0.00"));
        auto *item = new QListWidgetItem(texto, ui->CheckListBoxVALORES);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // last() moves the dataset's current row to the final row.
    valores->last();  // the entry fields follow it while browsing
}

void TF_Valores::CheckBoxMAIS_MENOSClick()
{
    ui->CheckBoxMAIS_MENOS->setText(ui->CheckBoxMAIS_MENOS->isChecked()
                                        ? QStringLiteral("Reajustar para mais.")
                                        : QStringLiteral("Reajustar para menos."));
}

void TF_Valores::BitBtn3Click()
{
    for (int i = 0; i < ui->CheckListBoxVALORES->count(); ++i) {
        QListWidgetItem *item = ui->CheckListBoxVALORES->item(i);
        // Each check is inverted rather than all being set, so a second click restores the earlier
        // choice.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TF_Valores::BitBtn2Click()
{
    ButFecharClick();
}

void TF_Valores::BitBtn1Click()
{
    protege([this] { reajusta(); });
}

void TF_Valores::reajusta()
{
    Dataset *valores = dataset();
    if (ui->EditPERC->text().isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar o percentual para reajuste!"), 2);
        ui->EditPERC->setFocus();
        return;
    }
    if (valores->recordCount() == 0) {
        Mensagem(QStringLiteral("A tabela de valores de honorários não possui registros para o processo!"), 2);
        ui->EditPERC->setFocus();
        return;
    }
    // A decimal comma only: a point ("1.000"), a blank or a text that is no number stops
    // here, before anything is asked or changed.
    bool numero = false;
    const double percentual = LeNumeroDecimal(ui->EditPERC->text(), &numero);
    if (!numero)
        throw DatasetError(MensagemNaoNumerico(ui->EditPERC->text()));
    if (!Confirma(QStringLiteral("O percentual para reajuste é de ") + ui->EditPERC->text()
                      + QStringLiteral("%. Confirma o processo?"),
                  2))
        return;

    // Checked means the values go up; unchecked means they go down.
    const bool paraMais = ui->CheckBoxMAIS_MENOS->isChecked();
    const int itens = ui->CheckListBoxVALORES->count();
    // The bar counts every item, checked or not, because it advances once per item.
    ui->ProgressBar1->setMaximum(itens);
    ui->ProgressBar1->setValue(0);
    QString recusa;
    {
        CursorOcupado cursor;
        try {
            // Each value is written on its own: a failure leaves those before it written.
            for (int i = 0; i < itens; ++i) {
                const QListWidgetItem *item = ui->CheckListBoxVALORES->item(i);
                // Unchecked items and codes no longer in the table are skipped, but they still
                // advance the bar.
                if (item->checkState() == Qt::Checked
                    && valores->locate(codigoHo, item->text().left(4))) {
                    const double atual = valores->fieldValue(vrHonora).toDouble();
                    // Example: 150.00 at 10 gives an ajuste of 15, so the new value is 165.00
                    // going up or 135.00 going down. The product is taken in long double before
                    // AoCentavo rounds to the cent.
                    const long double ajuste = static_cast<long double>(atual) * percentual / 100;
                    // Money is kept in cents: the new value rounded half up to the cent.
                    const double novo = AoCentavo(static_cast<double>(paraMais ? atual + ajuste : atual - ajuste));
                    valores->edit();
                    valores->setFieldValue(vrHonora, novo);
                    // Each row is posted on its own, so every new value is stored before the next
                    // one is computed.
                    valores->postAndApply();
                }
                ui->ProgressBar1->setValue(ui->ProgressBar1->value() + 1);
                // Keeps the bar painting while keeping out clicks and keys, so the checks cannot
                // change during the loop.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        } catch (const DatasetError &erro) {
            // The failing row's edit is cancelled. Rows posted before it stay changed, and recusa
            // keeps the reason to show.
            valores->cancel();
            recusa = erro.message();
        }
    }
    if (!recusa.isEmpty())
        Mensagem(QStringLiteral("O reajuste foi interrompido!\n") + recusa, 1);
    // The list shows what the table now holds, also after an interruption, so that no value
    // is readjusted twice by running again.
    CarregaListaValores();
    // The entry fields are refreshed only when no entry is pending, so a value being typed is not
    // overwritten.
    if (!EmEntrada())
        IgualaEdit();
}
