/*
 * Builds the client register on TbClientes. The constructor hands the RegisterForm its parts,
 * binds every entry field except the code to the dataset, links the fee combo to TbValores and
 * registers the save checks. Because the fields are bound, inclusion begins a new record at once
 * and typing writes straight into it; only the code edit is copied in by IgualaEdit and cleared by
 * LimpaEdit. MostraValorHonorario keeps the combo on the TbValores row whose CODIGO_HO equals the
 * client's ALUGUEL whenever either dataset changes, and picking a row writes its code back.
 */
#include "fClientes.h"
#include "ui_fClientes.h"

#include "dadosdopagador.h"
#include "dataset.h"
#include "dialogs.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "fValores.h"
#include "fieldbinder.h"
#include "formkeys.h"
#include "maiusculas.h"
#include "sodigitos.h"
#include "tiposcobranca.h"
#include "vencimento.h"

#include <QButtonGroup>

TF_Clientes *F_Clientes = nullptr;

namespace {
const QString codigo = QStringLiteral("CODIGO");
const QString aluguel = QStringLiteral("ALUGUEL");
const QString codigoHo = QStringLiteral("CODIGO_HO");
const QString cep = QStringLiteral("CEP");
const QString email = QStringLiteral("EMAIL");
const QString diaVencimento = QStringLiteral("DIA_VENCIMENTO");

// The text of a field of the entry; empty for a column this database does not have.
QString texto(const Dataset *dados, const QString &campo)
{
    return dados->fieldIndex(campo) < 0 ? QString() : dados->fieldValue(campo).toString();
}
} // namespace

TF_Clientes::TF_Clientes(QWidget *parent) : RegisterForm(parent), ui(new Ui::F_Clientes)
{
    ui->setupUi(this);
    F_Clientes = this;

    Partes partes;
    partes.dataset = F_Tabelas->TbClientes;
    partes.campoCodigo = codigo;
    partes.larguraCodigo = 0;  // typed by the user, kept as typed, none proposed
    partes.codigo = ui->EditCODIGO;
    partes.grupoEntrada = ui->GroupBox1;
    partes.primeiroCampo = ui->DBEditRAZAOSOC;
    partes.grade = ui->DBGrid1;  // every column, titled by the field labels
    partes.dependentes = {ui->ButLocalizar, ui->DBNavegador};
    partes.contextoAjuda = 10;
    configura(partes);
    // Order choice 0 sorts by CODIGO and choice 1 by RAZAOSOC. ButLocalizarClick uses this to
    // decide whether to ask for a name or a code.
    defineOrdenacao(ui->RadioGroupORDEM, {codigo, QStringLiteral("RAZAOSOC")});

    LigaCampos();
    LigaValorHonorario();
    AdicionaVerificacoes();
    // Leaving the code checks for a duplicate, leaving CGC validates the CNPJ, and leaving ALUGUEL
    // pads the fee code.
    aoSairDe(ui->EditCODIGO, [this] { EditCODIGOExit(); });
    aoSairDe(ui->DBEditCGC, [this] { DBEditCGCExit(); });
    aoSairDe(ui->DBEditALUGUEL, [this] { DBEditALUGUELExit(); });

    connect(ui->ButLocalizar, &QPushButton::clicked, this, &TF_Clientes::ButLocalizarClick);
    connect(ui->ButValores, &QToolButton::clicked, this, &TF_Clientes::ButValoresClick);
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TF_Clientes::PageControl1Change);
    connect(ui->DBGrid1, &QTableView::clicked, this, &TF_Clientes::DBGrid1CellClick);

    // Each navigator button, and the list's return to the entry page, copies the current code into
    // EditCODIGO, because that edit is not bound.
    defineNavegador({ui->DBNavegadorPrimeiro, ui->DBNavegadorAnterior, ui->DBNavegadorProximo,
                     ui->DBNavegadorUltimo},
                    [this] { IgualaEditClientes(); });

    defineListagem(ui->PageControl1, ui->TabSheet1, ui->TabSheet2, [this] { IgualaEditClientes(); });
}

void TF_Clientes::LigaCampos()
{
    // Every field but the code edits the current record directly.
    auto *campos = new FieldBinder(dataset(), this);
    campos->bind(ui->DBEditRAZAOSOC, QStringLiteral("RAZAOSOC"));
    campos->bind(ui->DBEditENDERECO, QStringLiteral("ENDERECO"));
    campos->bind(ui->DBEditNUMEND, QStringLiteral("NUMEND"));
    campos->bind(ui->DBEditCIDADE, QStringLiteral("CIDADE"));
    campos->bind(ui->DBComboBoxESTADO, QStringLiteral("ESTADO"));
    campos->bind(ui->DBEditTELEFONE, QStringLiteral("TELEFONE"));
    campos->bind(ui->DBEditCGC, QStringLiteral("CGC"));
    campos->bind(ui->DBEditINSCEST, QStringLiteral("INSCEST"));
    campos->bind(ui->DBEditCEI, QStringLiteral("CEI"));
    campos->bind(ui->DBComboBoxTIPO_COBRANCA, QStringLiteral("TIPO_COBRANCA"));
    campos->bind(ui->DBEditALUGUEL, aluguel);
    // The columns of the later scripts, where the database has them.
    campos->bindIfPresent(ui->DBEditBAIRRO, QStringLiteral("BAIRRO"), ui->LabelBAIRRO);
    campos->bindIfPresent(ui->DBEditCEP, cep, ui->LabelCEP);
    campos->bindIfPresent(ui->DBEditEMAIL, email, ui->LabelEMAIL);
    // bindIfPresent reports whether the column exists; only then is the day edit limited to
    // digits.
    if (campos->bindIfPresent(ui->DBEditDIA_VENCIMENTO, diaVencimento, ui->LabelDIA_VENCIMENTO))
        SoDigitos::aplica(ui->DBEditDIA_VENCIMENTO);
    // The code, name and city edits get Maiusculas, which fits the search comparing its text in
    // capitals.
    ui->EditCODIGO->setValidator(new Maiusculas(ui->EditCODIGO));
    ui->DBEditRAZAOSOC->setValidator(new Maiusculas(ui->DBEditRAZAOSOC));
    ui->DBEditCIDADE->setValidator(new Maiusculas(ui->DBEditCIDADE));
}

void TF_Clientes::LigaValorHonorario()
{
    // The fee chosen by its value: the list of every fee value, keyed by its code.
    Dataset *valores = F_Tabelas->TbValores;
    ui->DBLookupComboBoxALUGUEL->setModel(valores);
    // The combo shows TbValores rows through their VR_HONORA column, so its index is a TbValores
    // row, not a client row.
    ui->DBLookupComboBoxALUGUEL->setModelColumn(valores->fieldIndex(QStringLiteral("VR_HONORA")));
    connect(ui->DBLookupComboBoxALUGUEL, &QComboBox::activated, this,
            &TF_Clientes::DBLookupComboBoxALUGUELClick);
    // Connected after the list's own handlers, which pick the first row on a reset.
    connect(valores, &Dataset::modelReset, this, &TF_Clientes::MostraValorHonorario);
    connect(valores, &Dataset::layoutChanged, this, &TF_Clientes::MostraValorHonorario);
    connect(valores, &Dataset::rowsInserted, this, &TF_Clientes::MostraValorHonorario);
    connect(valores, &Dataset::rowsRemoved, this, &TF_Clientes::MostraValorHonorario);
    connect(valores, &Dataset::dataChanged, this, &TF_Clientes::MostraValorHonorario);
    // Moving to another client, or changing the edit state, selects the value again. Among field
    // changes, only ALUGUEL triggers it.
    connect(dataset(), &Dataset::currentChanged, this, &TF_Clientes::MostraValorHonorario);
    connect(dataset(), &Dataset::stateChanged, this, &TF_Clientes::MostraValorHonorario);
    connect(dataset(), &Dataset::fieldChanged, this, [this](int campo) {
        if (campo == dataset()->fieldIndex(aluguel))
            MostraValorHonorario();
    });
    // Called once so the combo is already right before any signal arrives.
    MostraValorHonorario();
}

void TF_Clientes::AdicionaVerificacoes()
{
    adicionaVerificacao([this] { return ui->EditCODIGO->text().isEmpty(); },
                        QStringLiteral("Necessário informar o Código do Cliente!"), ui->EditCODIGO);
    adicionaVerificacao([this] { return dataset()->fieldValue(QStringLiteral("RAZAOSOC")).toString().isEmpty(); },
                        QStringLiteral("Necessário informar o Nome do Cliente!"), ui->DBEditRAZAOSOC);
    adicionaVerificacao(
        [this] {
            // A code saved without leaving its field is filled as leaving it would have.
            CompletaCodigoHonorario();
            // Fails when no TbValores row has a CODIGO_HO equal to the fee code in the edit, after
            // CompletaCodigoHonorario has had the chance to pad it.
            return F_Tabelas->TbValores->lookup(codigoHo, ui->DBEditALUGUEL->text(), codigoHo).isNull();
        },
        QStringLiteral("Valor de Honorário inexistente na tabela! Consulte-a."),
        ui->DBLookupComboBoxALUGUEL);
    // texto gives an empty string for an absent column, so an older database passes these checks
    // only as far as DadosDoPagador accepts empty text.
    adicionaVerificacao([this] { return !DadosDoPagador::cepValido(texto(dataset(), cep)); },
                        DadosDoPagador::mensagemCep(), ui->DBEditCEP);
    adicionaVerificacao([this] { return !DadosDoPagador::emailValido(texto(dataset(), email)); },
                        DadosDoPagador::mensagemEmail(), ui->DBEditEMAIL);
    adicionaVerificacao(
        [this] {
            // The day is checked only where the column exists, so a database without it never
            // blocks a save.
            return dataset()->fieldIndex(diaVencimento) >= 0
                && !Vencimento::diaValido(dataset()->fieldValue(diaVencimento));
        },
        Vencimento::mensagemDiaInvalido(), ui->DBEditDIA_VENCIMENTO);
}

TF_Clientes::~TF_Clientes()
{
    // The global is cleared only if it still points at this instance, so a newer form is not
    // unregistered by an older one.
    if (F_Clientes == this)
        F_Clientes = nullptr;
    delete ui;
}

void TF_Clientes::PreparaAbertura()
{
    // The form always opens on the entry page, and the billing types are reloaded before the base
    // opening runs.
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    CarregaTiposCobranca();
    RegisterForm::PreparaAbertura();
}

void TF_Clientes::CarregaTiposCobranca()
{
    ui->DBComboBoxTIPO_COBRANCA->clear();
    ui->DBComboBoxTIPO_COBRANCA->addItems(TiposCobranca::carrega());
    // The current client's type, now that it may be among the choices.
    const QString tipo = dataset()->fieldValue(QStringLiteral("TIPO_COBRANCA")).toString();
    // findText returns -1 for a type not in the list, which leaves the combo with no selection
    // rather than showing a wrong type.
    ui->DBComboBoxTIPO_COBRANCA->setCurrentIndex(ui->DBComboBoxTIPO_COBRANCA->findText(tipo));
}

void TF_Clientes::IgualaEdit()
{
    ui->EditCODIGO->setText(dataset()->fieldValue(codigo).toString());
}

void TF_Clientes::LimpaEdit()
{
    ui->EditCODIGO->clear();
}

QString TF_Clientes::PerguntaExclusao() const
{
    return QStringLiteral("Confirma a exclusão do cliente ")
        + dataset()->fieldValue(QStringLiteral("RAZAOSOC")).toString() + QLatin1Char('?');
}

void TF_Clientes::PreparaInclusao()
{
    // The other fields are bound: the new record is begun now for them to fill.
    MarcaOrdenacao(0);
    dataset()->append();
}

void TF_Clientes::PreparaEdicao()
{
    // The code edit is refreshed from the current record before edit(), so it shows the record
    // being edited.
    IgualaEditClientes();
    dataset()->edit();
}

bool TF_Clientes::PodeExcluir()
{
    // A client with bills stays, whatever their month.
    const bool livre = F_Tabelas->VerificaIntegridadeRef(
        QStringLiteral("SELECT FIRST 1 1 FROM COBRANCA WHERE COD_CLI = :COD_CLI"),
        {{QStringLiteral("COD_CLI"), dataset()->fieldValue(codigo)}});
    if (!livre)
        Mensagem(QStringLiteral("Exclusão não permitida no momento pois existe registro de cobrança "
                                "para o cliente!"),
                 2);
    return livre;
}

// ---- leaving the fields ----

void TF_Clientes::EditCODIGOExit()
{
    const QString digitado = ui->EditCODIGO->text();
    // Only a non-empty code typed during an inclusion is checked.
    if (!EmInclusao() || digitado.isEmpty())
        return;
    // A duplicate cancels the pending record and starts a fresh inclusion, which drops whatever
    // was already typed into the bound fields.
    if (CodigoExiste(digitado)) {
        Mensagem(QStringLiteral("Registro já existente!"), 2);
        CancelaRegistro();
        IncluiRegistro();
        return;
    }
    // The record begun at Incluir goes on, with whatever was already typed into it.
    if (dataset()->state() != Dataset::State::Insert)
        dataset()->append();
}

void TF_Clientes::DBEditCGCExit()
{
    if (!EmEntrada())
        return;
    // An invalid CNPJ sends the focus back to the CGC edit and leaves the value as it was.
    if (!ValidaCNPJ(dataset()->fieldValue(QStringLiteral("CGC")).toString())) {
        Mensagem(QStringLiteral("O Nº do CNPJ está incorreto!"), 2);
        ui->DBEditCGC->setFocus();
    }
}

void TF_Clientes::DBEditALUGUELExit()
{
    if (EmEntrada())
        CompletaCodigoHonorario();
}

void TF_Clientes::CompletaCodigoHonorario()
{
    const QString digitado = ui->DBEditALUGUEL->text();
    // An empty code is left as it is.
    if (digitado.isEmpty())
        return;
    // The typed code is completed to a width of 4, which is the code width TF_Valores gives
    // CODIGO_HO.
    const QString completo = CompletaZerosEsquerda(4, digitado);
    // The field is written only when padding changed it, which avoids writing the same value
    // again.
    if (completo != dataset()->fieldValue(aluguel).toString())
        dataset()->setFieldValue(aluguel, completo);
}

// ---- the fee value ----

void TF_Clientes::MostraValorHonorario()
{
    Dataset *valores = F_Tabelas->TbValores;
    // An inactive client table or an empty ALUGUEL leaves linha at -1, which clears the combo.
    const QString escolhido = dataset()->isActive() ? dataset()->fieldValue(aluguel).toString()
                                                    : QString();
    int linha = -1;
    if (!escolhido.isEmpty() && valores->isActive()) {
        const int campo = valores->fieldIndex(codigoHo);
        // A linear search over the TbValores rows, where the first matching CODIGO_HO wins.
        for (int i = 0; i < valores->rowCount(); ++i) {
            if (valores->value(i, campo).toString() == escolhido) {
                linha = i;
                break;
            }
        }
    }
    // The index is set only when it differs, because many signals above call here for changes that
    // leave the selection the same.
    if (ui->DBLookupComboBoxALUGUEL->currentIndex() != linha)
        ui->DBLookupComboBoxALUGUEL->setCurrentIndex(linha);
}

void TF_Clientes::DBLookupComboBoxALUGUELClick(int item)
{
    protege([this, item] {
        Dataset *valores = F_Tabelas->TbValores;
        // The index comes straight from the combo, which shows TbValores rows. A write happens
        // only during entry, and an index outside the table is ignored.
        if (!EmEntrada() || item < 0 || item >= valores->rowCount())
            return;
        dataset()->setFieldValue(aluguel, valores->value(item, valores->fieldIndex(codigoHo)));
    });
}

void TF_Clientes::ButValoresClick()
{
    // Opened as it stands: the preparation of the main window's command is not done here.
    if (!F_Valores)
        RegisterForm::AdicionaAoMenu(new TF_Valores);
    F_Valores->TrazParaFrente();
}

// ---- search, list and navigator ----

void TF_Clientes::ButLocalizarClick()
{
    protege([this] {
        // The previous answer is cleared first, so a cancelled dialog leaves RespostaDaPesquisa
        // empty and moves nothing.
        RespostaDaPesquisa.clear();
        const QString pergunta = ordenacao() == 1 ? QStringLiteral("Nome do Cliente:")
                                                  : QStringLiteral("Código do Cliente:");
        const std::optional<QString> resposta =
            Dialogs::current().inputText(QStringLiteral("Informe"), pergunta, QString());
        if (resposta) {
            RespostaDaPesquisa = *resposta;
            // Codes and names are kept in capitals: the text is compared in capitals too.
            dataset()->findNearest(RespostaDaPesquisa.toUpper());
        }
        // The code edit is refreshed even after a cancel.
        IgualaEditClientes();
    });
}

void TF_Clientes::PageControl1Change()
{
    // Leaving the register page drops the record being entered.
    if (EmEntrada())
        protege([this] { CancelaRegistro(); });
}

void TF_Clientes::DBGrid1CellClick()
{
    // A click on a list row moves to the entry page and shows that row's code.
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    IgualaEditClientes();
}

