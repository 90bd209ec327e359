/*
 * Billing entry window built on RegisterForm. It configures the shared TbCobranca dataset with
 * COD_CLI;MES;ANO as its key order, binds the bill's fields and registers the save checks from
 * VerificacoesDeCobranca. Entry and exit handlers fill in proposals for the month, year, receipt
 * number, fee, due date and history descriptions. RegisterForm runs the include, edit and save
 * cycle, and methods such as PreparaInclusao, GravaCampos and AplicaRegistro supply its steps. The
 * key edits are not bound: IgualaEdit copies them from the row, and GravaCampos writes month and
 * year only on inclusion. Printing reads the bill named by the key edits into the private query
 * m_recibo, and a CopiaPix button sits after Imprimir.
 */
#include "fCobranca.h"
#include "ui_fCobranca.h"

#include "copiapix.h"
#include "cursorocupado.h"
#include "dataset.h"
#include "dataseterror.h"
#include "dialogs.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "fieldbinder.h"
#include "formkeys.h"
#include "honorariodocliente.h"
#include "maiusculas.h"
#include "novacobranca.h"
#include "numeroderecibo.h"
#include "servicoderelatorios.h"
#include "vencimento.h"
#include "verificacoesdecobranca.h"

#include <QDate>
#include <QLineEdit>
#include <QStyle>

TF_Cobranca *F_Cobranca = nullptr;

namespace {

const QString codCli = QStringLiteral("COD_CLI");
const QString mes = QStringLiteral("MES");
const QString ano = QStringLiteral("ANO");
const QString pagina = QStringLiteral("PAGINA");
const QString vencimento = QStringLiteral("VENCIMENTO");
// Serves as the key order, the first sort option and the order set before a new row is appended.
const QString ordemChave = QStringLiteral("COD_CLI;MES;ANO");

// The lists of names: the shared dataset is ordered by the field (it stays so) and moved to its
// first row, and every row's value is taken in that order.
QStringList valoresEmOrdem(Dataset *dados, const QString &campo)
{
    // Rows are read by index with value(), so after first() the current row does not move any
    // further while the list is built.
    dados->setIndexFieldNames(campo);
    dados->first();
    QStringList itens;
    const int coluna = dados->fieldIndex(campo);
    for (int linha = 0; linha < dados->rowCount(); ++linha)
        itens.append(dados->value(linha, coluna).toString());
    return itens;
}

} // namespace

TF_Cobranca::TF_Cobranca(QWidget *parent) : RegisterForm(parent), ui(new Ui::F_Cobranca)
{
    ui->setupUi(this);
    F_Cobranca = this;

    Partes partes;
    partes.dataset = F_Tabelas->TbCobranca;
    partes.campoCodigo = codCli;
    partes.ordemCodigo = ordemChave;
    partes.codigo = ui->EditCOD_CLI;
    partes.chave = {ui->ComboBoxRAZAOSOC, ui->ComboBoxMES, ui->EditANO};
    partes.grupoEntrada = ui->PainelEntrada;
    partes.primeiroCampo = ui->DBEditEMISSAO;
    partes.grade = ui->DBGrid1;  // every column, titled by the field labels
    partes.dependentes = {ui->ButLocalizar, ui->ButImprimir, ui->DBNavegador};
    partes.contextoAjuda = 13;
    configura(partes);
    // The radio group's indexes 0 to 3 follow this list. LocalizaCobranca's question depends on
    // the same index.
    defineOrdenacao(ui->RadioGroupORDEM, {ordemChave, QStringLiteral("COD_CLI;ANO;NMES"),
                                          QStringLiteral("ANO;NMES;COD_CLI"), pagina});

    preparaCampos();
    adicionaVerificacoes();
    ligaEventos();
    CriaCopiarPix();

    // The receipt's bill is read into a query of this window's own.
    m_recibo = F_Tabelas->ConsultaDeCobrancas(QStringLiteral("QrRecibo"), this);
}

TF_Cobranca::~TF_Cobranca()
{
    if (F_Cobranca == this)
        F_Cobranca = nullptr;
    delete ui;
}

// The bound fields, the limits of the plain ones, the history lists and the buttons' pictures.
void TF_Cobranca::preparaCampos()
{
    auto *campos = new FieldBinder(dataset(), this);
    const struct { QLineEdit *edit; const char *campo; } ligados[] = {
        {ui->DBEditEMISSAO, "EMISSAO"},       {ui->DBEditPAGINA, "PAGINA"},
        {ui->DBEditOBS1, "OBS1"},             {ui->DBEditOBS2, "OBS2"},
        {ui->DBEditDT_LIQUIDA, "DT_LIQUIDA"}, {ui->DBEditVR_PAGO, "VR_PAGO"},
        {ui->DBEditVR_HONO, "VR_HONO"},       {ui->DBEditXEROX_CO, "XEROX_CO"},
        {ui->DBEditVR_XEROXCO, "VR_XEROXCO"}, {ui->DBEditXEROX_AU, "XEROX_AU"},
        {ui->DBEditVR_XEROXAU, "VR_XEROXAU"}, {ui->DBEditRECONHE1, "RECONHE1"},
        {ui->DBEditVR_FIRMA, "VR_FIRMA"},     {ui->DBEditHISTORICO1, "HISTORICO1"},
        {ui->DBEditHISTORICO2, "HISTORICO2"}, {ui->DBEditHISTORICO3, "HISTORICO3"},
        {ui->DBEditHISTORICO4, "HISTORICO4"}, {ui->DBEditVR_HISTO1, "VR_HISTO1"},
        {ui->DBEditVR_HISTO2, "VR_HISTO2"},   {ui->DBEditVR_HISTO3, "VR_HISTO3"},
        {ui->DBEditVR_HISTO4, "VR_HISTO4"},   {ui->DBEditVR_TOTAL, "VR_TOTAL"},
    };
    for (const auto &l : ligados)
        campos->bind(l.edit, QString::fromLatin1(l.campo));
    // m_temVencimento is false when the dataset has no VENCIMENTO column. Both the due date
    // proposal in GravaCampos and the entry handler then stay off.
    m_temVencimento = campos->bindIfPresent(ui->DBEditVENCIMENTO, vencimento, ui->LabelVENCIMENTO);
    ui->EditCOD_CLI->setValidator(new Maiusculas(ui->EditCOD_CLI));
    ui->EditANO->setValidator(new Maiusculas(ui->EditANO));
    ui->ComboBoxRAZAOSOC->lineEdit()->setMaxLength(29);
    ui->ComboBoxMES->lineEdit()->setMaxLength(9);
    const QList<ComboBoxLista *> historicos = {ui->ComboBoxHISTORICO5, ui->ComboBoxHISTORICO6,
                                               ui->ComboBoxHISTORICO7, ui->ComboBoxHISTORICO8};
    const QList<QLineEdit *> codigosHistorico = {ui->DBEditHISTORICO1, ui->DBEditHISTORICO2,
                                                 ui->DBEditHISTORICO3, ui->DBEditHISTORICO4};
    for (int n = 0; n < 4; ++n) {
        historicos[n]->lineEdit()->setMaxLength(23);
        // n is captured by value, so each combo reloads its own list when it opens, and each code
        // edit fills its own description.
        connect(historicos[n], &ComboBoxLista::abrindo, this, [this, n] { CarregaHistoricos(n); });
        aoSairDe(codigosHistorico[n], [this, n] { DBEditHISTORICOExit(n); });
    }

    ui->ButImprimir->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    ui->ButClientes->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    ui->ButHistoricos->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    ui->ButDataPagamento->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    ui->ButValorPagamento->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
}

// The save's checks, in their order, on the bill as typed.
void TF_Cobranca::adicionaVerificacoes()
{
    using Campo = VerificacoesDeCobranca::Campo;
    // The checks are registered in the order todas returns them. Each check is evaluated at save
    // on the bill as currently typed. v.campo picks the widget that takes focus, and a check about
    // an existing bill restarts the entry instead.
    for (const VerificacoesDeCobranca::Verificacao &v : VerificacoesDeCobranca::todas(clienteExiste(), cobrancaExiste())) {
        QWidget *campo = nullptr;
        switch (v.campo) {
        case Campo::CodigoCliente: campo = ui->EditCOD_CLI; break;
        case Campo::Cliente: campo = ui->ComboBoxRAZAOSOC; break;
        case Campo::Mes: campo = ui->ComboBoxMES; break;
        case Campo::Ano: campo = ui->EditANO; break;
        case Campo::Pagina: campo = ui->DBEditPAGINA; break;
        }
        std::function<void()> depois;
        if (v.existente)
            depois = [this] { RecomecaInclusao(); };
        // Each check keeps its own copy of falta, so the Verificacao list need not outlive this
        // loop.
        adicionaVerificacao([this, falta = v.falta] { return falta(cobrancaDigitada(), EmInclusao()); },
                            v.mensagem, campo, depois);
    }
}

VerificacoesDeCobranca::ClienteExiste TF_Cobranca::clienteExiste()
{
    return [](const QString &codigo) {
        // A client exists when looking up CODIGO by the code returns a non-null value.
        return !F_Tabelas->TbClientes->lookup(QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO")).isNull();
    };
}

VerificacoesDeCobranca::CobrancaExiste TF_Cobranca::cobrancaExiste()
{
    return [](const Cobranca &c) {
        // The search runs on TbPesqCobranca rather than this window's dataset, so checking never
        // moves the bill being entered.
        return F_Tabelas->TbPesqCobranca->locate({codCli, mes, ano}, {c.codCli, c.mes, c.ano});
    };
}

bool TF_Cobranca::verificaAoSair(const VerificacoesDeCobranca::Verificacao &verificacao, QWidget *campo)
{
    // The key fields are open only while a new bill is entered.
    if (!verificacao.falta(cobrancaDigitada(), true))
        return true;
    Mensagem(verificacao.mensagem, 2);
    if (verificacao.existente)
        RecomecaInclusao();
    else
        campo->setFocus();
    return false;
}

void TF_Cobranca::RecomecaInclusao()
{
    // The typed key is discarded and PreparaInclusao runs again, proposing a new receipt number.
    CancelaRegistro();
    IncluiRegistro();
}

QString TF_Cobranca::mesDigitado() const
{
    return AjustaMes(ui->ComboBoxMES->currentText());
}

Cobranca TF_Cobranca::cobrancaDigitada() const
{
    Cobranca c;
    c.codCli = ui->EditCOD_CLI->text();
    c.mes = mesDigitado();
    c.ano = ui->EditANO->text();
    // PAGINA comes from the row because its edit is bound. The other key parts come from the
    // unbound edits.
    c.pagina = dataset()->fieldValue(pagina).toString();
    return c;
}

// The field flow, the buttons, the navigator and the keys of both pages.
void TF_Cobranca::ligaEventos()
{
    aoSairDe(ui->EditCOD_CLI, [this] { EditCOD_CLIExit(); });
    aoEntrarEm(ui->ComboBoxMES, [this] { ComboBoxMESEnter(); });
    aoSairDe(ui->ComboBoxMES, [this] { ComboBoxMESExit(); });
    aoSairDe(ui->EditANO, [this] { EditANOExit(); });
    aoEntrarEm(ui->DBEditPAGINA, [this] { DBEditPAGINAEnter(); });
    aoSairDe(ui->DBEditPAGINA, [this] { DBEditPAGINAExit(); });
    aoEntrarEm(ui->DBEditVR_HONO, [this] { DBEditVR_HONOEnter(); });
    if (m_temVencimento)
        aoEntrarEm(ui->DBEditVENCIMENTO, [this] { DBEditVENCIMENTOEnter(); });

    connect(ui->ComboBoxRAZAOSOC, &ComboBoxLista::abrindo, this, &TF_Cobranca::ComboBoxRAZAOSOCDropDown);
    connect(ui->ComboBoxRAZAOSOC, &QComboBox::activated, this, &TF_Cobranca::ComboBoxRAZAOSOCClick);
    connect(ui->ButLocalizar, &QPushButton::clicked, this, &TF_Cobranca::LocalizaCobranca);
    connect(ui->ButImprimir, &QToolButton::clicked, this, &TF_Cobranca::ButImprimirClick);
    connect(ui->ButClientes, &QToolButton::clicked, this, &TF_Cobranca::ButClientesClick);
    connect(ui->ButHistoricos, &QToolButton::clicked, this, &TF_Cobranca::ButHistoricosClick);
    connect(ui->ButDataPagamento, &QToolButton::clicked, this, &TF_Cobranca::ButDataPagamentoClick);
    connect(ui->ButValorPagamento, &QToolButton::clicked, this, &TF_Cobranca::ButValorPagamentoClick);
    connect(ui->DBGrid1, &QTableView::clicked, this, &TF_Cobranca::DBGrid1CellClick);

    defineNavegador({ui->DBNavegadorPrimeiro, ui->DBNavegadorAnterior, ui->DBNavegadorProximo,
                     ui->DBNavegadorUltimo},
                    [this] { IgualaEditCobranca(); });

    // F2 searches from either page; Enter on the list goes back to the entry page.
    teclas().onKey(Qt::Key_F2, [this] { LocalizaCobranca(); });
    defineListagem(ui->PageControl1, ui->TabSheet1, ui->TabSheet2, [this] { IgualaEditCobranca(); })
        .onKey(Qt::Key_F2, [this] { LocalizaCobranca(); });
}

void TF_Cobranca::PreparaAbertura()
{
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    // The entry page is shown before the base preparation runs, and the browse amount format is
    // applied after it.
    RegisterForm::PreparaAbertura();
    HabilitaMascarasCobranca();
}

// ---- the plain fields ----

void TF_Cobranca::IgualaEdit()
{
    Dataset *d = dataset();
    ui->EditCOD_CLI->setText(d->fieldValue(codCli).toString());
    ui->ComboBoxRAZAOSOC->setEditText(d->fieldValue(QStringLiteral("RAZAOSOC")).toString());
    ui->ComboBoxMES->setEditText(d->fieldValue(mes).toString());
    ui->EditANO->setText(d->fieldValue(ano).toString());
    ui->ComboBoxHISTORICO5->setEditText(d->fieldValue(QStringLiteral("HISTORICO5")).toString());
    ui->ComboBoxHISTORICO6->setEditText(d->fieldValue(QStringLiteral("HISTORICO6")).toString());
    ui->ComboBoxHISTORICO7->setEditText(d->fieldValue(QStringLiteral("HISTORICO7")).toString());
    ui->ComboBoxHISTORICO8->setEditText(d->fieldValue(QStringLiteral("HISTORICO8")).toString());
}

void TF_Cobranca::LimpaEdit()
{
    ui->EditCOD_CLI->clear();
    for (QComboBox *c : {static_cast<QComboBox *>(ui->ComboBoxRAZAOSOC), ui->ComboBoxMES,
                         static_cast<QComboBox *>(ui->ComboBoxHISTORICO5),
                         static_cast<QComboBox *>(ui->ComboBoxHISTORICO6),
                         static_cast<QComboBox *>(ui->ComboBoxHISTORICO7),
                         static_cast<QComboBox *>(ui->ComboBoxHISTORICO8)})
        c->setEditText(QString());
    ui->EditANO->clear();
}

// The amounts shown with the browse format or the entry format: the eight items, the total
// and what was paid.
void TF_Cobranca::defineMascara(const QString &formato)
{
    // The same format goes to all eight item columns, the total and the amount paid.
    for (const char *campo : Cobranca::colunasDosItens)
        dataset()->setDisplayFormat(QString::fromLatin1(campo), formato);
    for (const QString &campo : {QStringLiteral("VR_TOTAL"), QStringLiteral("VR_PAGO")})
        dataset()->setDisplayFormat(campo, formato);
}

void TF_Cobranca::HabilitaMascarasCobranca()
{
    defineMascara(QStringLiteral("#,###,##0.00"));
}

void TF_Cobranca::DesabilitaMascarasCobranca()
{
    // Entry uses the plain pattern without group separators, and browsing uses the grouped one.
    defineMascara(QStringLiteral("0.00"));
}

void TF_Cobranca::EstadoConsulta()
{
    HabilitaMascarasCobranca();
}

void TF_Cobranca::EstadoEdicao()
{
    // The bill under entry stays current in the key order.
    MarcaOrdenacao(0);
    DesabilitaMascarasCobranca();
}

// ---- include, edit, save, delete ----

void TF_Cobranca::PreparaInclusao()
{
    Dataset *d = dataset();
    // Cleared first, so a failed proposal leaves nothing for AplicaRegistro to recognise.
    m_paginaProposta.clear();
    // The highest number among every bill held, whatever this window's view shows.
    const QString maior = NumeroDeRecibo::maior(*F_Tabelas->TbPesqCobranca);
    QString naoNumerico;
    // When the highest stored number yields no next one, no number is proposed, and the message
    // quotes the stored value.
    if (const std::optional<QString> proximo = NumeroDeRecibo::proximo(maior)) {
        m_paginaProposta = *proximo;
        CodigoNovo = *proximo;
    } else {
        // No number is made up: the user types one.
        CodigoNovo.clear();
        naoNumerico = maior;
    }
    // The key order is set before append, so the new row belongs to that order.
    d->setIndexFieldNames(ordemChave);
    d->append();
    // The edit is bound, so setting its text puts the proposal into the row's PAGINA.
    ui->DBEditPAGINA->setText(CodigoNovo);
    ui->EditCOD_CLI->setFocus();
    if (!naoNumerico.isEmpty())
        Mensagem(NumeroDeRecibo::naoNumerico(naoNumerico) + QStringLiteral(" Informe o Nº de Recibo."), 2);
}

void TF_Cobranca::PreparaEdicao()
{
    IgualaEditCobranca();
    dataset()->edit();
}

void TF_Cobranca::GravaCampos()
{
    Dataset *d = dataset();
    if (EmInclusao()) {
        // An edited bill keeps its stored month and year. NMES, however, is recomputed from the
        // typed month on every save.
        d->setFieldValue(mes, mesDigitado());
        d->setFieldValue(ano, ui->EditANO->text());
    }
    d->setFieldValue(QStringLiteral("NMES"), RetornaNumeroMes(mesDigitado()));
    // A new bill saved without a due date typed takes the client's or the office's.
    if (EmInclusao() && m_temVencimento && d->fieldValue(vencimento).isNull())
        d->setFieldValue(vencimento, vencimentoProposto());
    d->setFieldValue(QStringLiteral("HISTORICO5"), ui->ComboBoxHISTORICO5->currentText());
    d->setFieldValue(QStringLiteral("HISTORICO6"), ui->ComboBoxHISTORICO6->currentText());
    d->setFieldValue(QStringLiteral("HISTORICO7"), ui->ComboBoxHISTORICO7->currentText());
    d->setFieldValue(QStringLiteral("HISTORICO8"), ui->ComboBoxHISTORICO8->currentText());
}

bool TF_Cobranca::AplicaRegistro()
{
    if (!EmInclusao())
        return RegisterForm::AplicaRegistro();
    // A new bill whose receipt number is still the one proposed takes the next free one at
    // the write, under the lock every new bill takes; the entry shows the proposal again
    // when nothing was written.
    Dataset *d = dataset();
    // proposta is true only when a number was proposed and the field still holds it unchanged. For
    // example, a proposal of 124 left untouched is nulled before the write, while 200 typed over
    // it is written as typed.
    const bool proposta = !m_paginaProposta.isEmpty() && d->fieldValue(pagina).toString() == m_paginaProposta;
    const auto devolveProposta = [&] {
        // The proposal is restored only while the row is still inserting, so a row that has left
        // insert state is not touched.
        if (proposta && d->state() == Dataset::State::Insert)
            d->setFieldValue(pagina, m_paginaProposta);
    };
    if (proposta)
        d->setFieldValue(pagina, QVariant());
    try {
        if (!RegisterForm::AplicaRegistro()) {
            devolveProposta();
            return false;
        }
    } catch (const ReciboNaoNumerico &erro) {
        devolveProposta();
        // Rethrown as a DatasetError, so it travels like any other write failure and carries the
        // instruction to type a number.
        throw DatasetError(erro.message() + QStringLiteral(" Informe o Nº de Recibo."));
    } catch (...) {
        devolveProposta();
        // After the proposal is restored, any other exception propagates unchanged.
        throw;
    }
    return true;
}

void TF_Cobranca::RegistroExistente()
{
    // The entry is dropped and a fresh one begins.
    Mensagem(VerificacoesDeCobranca::mensagemExistente(), 2);
    RecomecaInclusao();
}

QString TF_Cobranca::PerguntaExclusao() const
{
    const Dataset *d = dataset();
    // The question is built from the stored row, not from the edits.
    return QStringLiteral("Confirma a exclusão do Mês de ") + d->fieldValue(mes).toString()
        + QLatin1Char('/') + d->fieldValue(ano).toString() + QStringLiteral(" do Cliente ")
        + d->fieldValue(QStringLiteral("RAZAOSOC")).toString() + QLatin1Char('?');
}

// ---- the field flow ----

void TF_Cobranca::EditCOD_CLIExit()
{
    const QString codigo = ui->EditCOD_CLI->text();
    // An empty code is skipped. For an unknown code, verificaAoSair reports it and the name is not
    // filled.
    if (codigo.isEmpty() || !verificaAoSair(VerificacoesDeCobranca::cliente(clienteExiste()), ui->EditCOD_CLI))
        return;
    ui->ComboBoxRAZAOSOC->setEditText(
        F_Tabelas->TbClientes->lookup(QStringLiteral("CODIGO"), codigo, QStringLiteral("RAZAOSOC")).toString());
}

void TF_Cobranca::ComboBoxRAZAOSOCDropDown()
{
    protege([this] {
        // The list is rebuilt on each drop-down from TbClientes, which stays sorted by RAZAOSOC
        // afterwards.
        ui->ComboBoxRAZAOSOC->preenche(valoresEmOrdem(F_Tabelas->TbClientes, QStringLiteral("RAZAOSOC")));
    });
}

void TF_Cobranca::ComboBoxRAZAOSOCClick(int item)
{
    // When two clients share a name, the lookup returns a single code. A name that is not found
    // leaves the code edit unchanged.
    const QVariant codigo = F_Tabelas->TbClientes->lookup(
        QStringLiteral("RAZAOSOC"), ui->ComboBoxRAZAOSOC->itemText(item), QStringLiteral("CODIGO"));
    if (!codigo.isNull())
        ui->EditCOD_CLI->setText(codigo.toString());
}

// The current month and year are proposals: they fill an empty field and never replace
// what the user typed.
void TF_Cobranca::ComboBoxMESEnter()
{
    if (ui->ComboBoxMES->currentText().isEmpty())
        ui->ComboBoxMES->setEditText(NomeDoMes(QDate::currentDate().month()));
}

void TF_Cobranca::ComboBoxMESExit()
{
    // The combo text is rewritten only when normalizing changed it.
    const QString texto = mesDigitado();
    if (texto != ui->ComboBoxMES->currentText())
        ui->ComboBoxMES->setEditText(texto);
    // The month check runs only when something was typed. The year is still proposed even if the
    // check failed.
    if (!texto.isEmpty())
        verificaAoSair(VerificacoesDeCobranca::mes(), ui->ComboBoxMES);
    if (ui->EditANO->text().isEmpty())
        ui->EditANO->setText(NumeroComZeros(QDate::currentDate().year(), 4));
}

void TF_Cobranca::EditANOExit()
{
    if (ui->EditANO->text().isEmpty())
        return;
    // The existing-bill check runs here because the year is the last key field in the flow. On
    // failure the entry restarts, or focus returns to the client code.
    ui->EditANO->setText(CompletaZerosEsquerda(4, ui->EditANO->text()));
    verificaAoSair(VerificacoesDeCobranca::existente(cobrancaExiste()), ui->EditCOD_CLI);
}

void TF_Cobranca::DBEditPAGINAEnter()
{
    // CodigoNovo can be empty when no number was proposed. The field then stays empty for the user
    // to type.
    if (EmEntrada() && dataset()->fieldValue(pagina).toString().isEmpty())
        ui->DBEditPAGINA->setText(CodigoNovo);
}

void TF_Cobranca::DBEditPAGINAExit()
{
    // The field is bound: the padded number shown is the bill's.
    ui->DBEditPAGINA->setText(NumeroDeRecibo::completa(ui->DBEditPAGINA->text()));
}

void TF_Cobranca::DBEditVR_HONOEnter()
{
    // A fee is proposed only during entry and only while VR_HONO is null, so a typed 0 stays. A
    // client without a fee leaves the field unchanged.
    if (!EmEntrada() || !dataset()->fieldValue(QStringLiteral("VR_HONO")).isNull())
        return;
    if (const std::optional<double> honorario = HonorarioDoCliente::doCodigo(*F_Tabelas->TbClientes, ui->EditCOD_CLI->text()))
        dataset()->setFieldValue(QStringLiteral("VR_HONO"), *honorario);
}

void TF_Cobranca::DBEditVENCIMENTOEnter()
{
    // Proposed to a new bill only: an existing one keeps what it holds, none included.
    if (!EmInclusao() || !EmEntrada() || !dataset()->fieldValue(vencimento).isNull())
        return;
    // An invalid date, meaning no due day was found, leaves VENCIMENTO null.
    const QDate proposto = vencimentoProposto();
    if (proposto.isValid())
        dataset()->setFieldValue(vencimento, proposto);
}

QDate TF_Cobranca::vencimentoProposto() const
{
    // The proposal depends on the typed code, month and year, so it reflects those fields at the
    // moment it is asked for.
    return Vencimento::doCliente(*F_Tabelas->TbClientes, ui->EditCOD_CLI->text(), *F_Tabelas->TbParametros,
                                 mesDigitado(), ui->EditANO->text());
}

void TF_Cobranca::DBEditHISTORICOExit(int item)
{
    const QLineEdit *codigos[] = {ui->DBEditHISTORICO1, ui->DBEditHISTORICO2, ui->DBEditHISTORICO3,
                                  ui->DBEditHISTORICO4};
    ComboBoxLista *descricoes[] = {ui->ComboBoxHISTORICO5, ui->ComboBoxHISTORICO6,
                                   ui->ComboBoxHISTORICO7, ui->ComboBoxHISTORICO8};
    // An empty or unknown code leaves the description as it is.
    const QString codigo = codigos[item]->text();
    if (codigo.isEmpty())
        return;
    const QVariant historico = F_Tabelas->TbHistoric->lookup(QStringLiteral("CODIGO_HIS"), codigo,
                                                             QStringLiteral("HISTORICO"));
    if (!historico.isNull())
        descricoes[item]->setEditText(historico.toString());
}

void TF_Cobranca::CarregaHistoricos(int item)
{
    protege([this, item] {
        ComboBoxLista *descricoes[] = {ui->ComboBoxHISTORICO5, ui->ComboBoxHISTORICO6,
                                       ui->ComboBoxHISTORICO7, ui->ComboBoxHISTORICO8};
        descricoes[item]->preenche(valoresEmOrdem(F_Tabelas->TbHistoric, QStringLiteral("HISTORICO")));
    });
}

// ---- payment ----

void TF_Cobranca::ButDataPagamentoClick()
{
    protege([this] { dataset()->setFieldValue(QStringLiteral("DT_LIQUIDA"), QDate::currentDate()); });
}

void TF_Cobranca::ButValorPagamentoClick()
{
    protege([this] {
        // The bill is marked fully paid by copying the row's VR_TOTAL into VR_PAGO.
        dataset()->setFieldValue(QStringLiteral("VR_PAGO"), dataset()->fieldValue(QStringLiteral("VR_TOTAL")));
    });
}

// ---- search, list, navigator ----

void TF_Cobranca::LocalizaCobranca()
{
    // A bill being entered is neither left unsaved nor moved from.
    if (EmEntrada())
        return;
    protege([this] {
        // The previous answer is cleared, so the dialog always opens with an empty default.
        RespostaDaPesquisa.clear();
        QString pergunta;
        // Index 2 sorts by year first and index 3 by receipt number. Indexes 0 and 1 begin with
        // the client code.
        switch (ordenacao()) {
        case 2: pergunta = QStringLiteral("Ano:"); break;
        case 3: pergunta = QStringLiteral("Nº de Página:"); break;
        default: pergunta = QStringLiteral("Código do Cliente:"); break;
        }
        const std::optional<QString> resposta =
            Dialogs::current().inputText(QStringLiteral("Informe"), pergunta, RespostaDaPesquisa);
        if (resposta) {
            RespostaDaPesquisa = *resposta;
            // The search is relative to the dataset's current order. A cancelled dialog moves
            // nothing, but the edits are still refreshed from the row.
            dataset()->findNearest(RespostaDaPesquisa);
        }
        IgualaEditCobranca();
    });
}

void TF_Cobranca::DBGrid1CellClick()
{
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    // During entry the edits are not overwritten from the row the grid points at.
    if (!EmEntrada())
        IgualaEditCobranca();
}

// ---- other windows ----

void TF_Cobranca::ButClientesClick()
{
    if (F_Menu)
        F_Menu->abre(TF_Menu::Janela::Clientes);
}

void TF_Cobranca::ButHistoricosClick()
{
    if (F_Menu)
        F_Menu->abre(TF_Menu::Janela::Historicos);
}

void TF_Cobranca::ButImprimirClick()
{
    protege([this] {
        // Only the bill of the key fields prints: the statement selects it by them.
        SelecionaReciboCobranca();
        // Yes prints two receipts per sheet and No prints four.
        ImprimeReciboCobranca(Confirma(QStringLiteral("Deseja imprimir dois recibos por folha? "
                                                      "Sim = 2 por folha, Não = 4 por folha."),
                                       2));
    });
}

void TF_Cobranca::SelecionaReciboCobranca()
{
    CursorOcupado cursor;
    Dataset *consulta = m_recibo;
    try {
        consulta->close();
        // The parameters come from the edits, using the normalized month, not from the row. An
        // error is reported here and does not stop ButImprimirClick from going on to print.
        consulta->setSql(QStringLiteral("SELECT * FROM COBRANCA WHERE ANO = :ANO AND MES = :MES"
                                        " AND COD_CLI = :COD_CLI"),
                         {{ano, ui->EditANO->text()},
                          {mes, mesDigitado()},
                          {codCli, ui->EditCOD_CLI->text()}});
        consulta->open();
    } catch (const DatasetError &erro) {
        Mensagem(QStringLiteral("Não possível selecionar os registros! ") + erro.message(), 2);
    }
}

void TF_Cobranca::ImprimeReciboCobranca(bool doisPorFolha)
{
    // The report service lays out the bill this window holds; the print window is not
    // needed for it, and its list and marks are left as they are.
    ServicoDeRelatorios::doEscritorio(*F_Tabelas->TbParametros)
        .imprime(ServicoDeRelatorios::recibo(doisPorFolha), ServicoDeRelatorios::linhas(*m_recibo),
                 Relatorio::Dispositivo::Tela);
}

void TF_Cobranca::CriaCopiarPix()
{
    // CopiaPix is a QObject child of the print button, so that button owns it and no pointer to it
    // is kept.
    new CopiaPix(dataset(), ui->ButImprimir);
}
