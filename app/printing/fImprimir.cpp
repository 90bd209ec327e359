/*
 * Runs the print window's receipt and client pages. The bills come from this window's own query,
 * reopened in one of two orders and narrowed by a month and year filter whose mode Filtrar and the
 * cancel button set. The clients page works on the shared clients table. A click on a grid row
 * adds that row's key to the marks of one pipeline. A report then takes the marked records in
 * click order, or what ServicoDeRelatorios::linhas gives for the whole dataset when there are
 * none, and drops that pipeline's marks once the report was sent.
 */
#include "fImprimir.h"
#include "ui_fImprimir.h"

#include "cursorocupado.h"
#include "dataset.h"
#include "dataseterror.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "fieldbinder.h"
#include "formkeys.h"
#include "gridtitles.h"
#include "maiusculas.h"
#include "saidadecampo.h"
#include "tiposcobranca.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance; Instancia creates the window whenever it is null.
TF_Imprimir *F_Imprimir = nullptr;

namespace {

using Tipo = ServicoDeRelatorios::Tipo;

// Types other than CLIENTES and COBRANCA, such as RECIBO and RECIBO2, share the receipt pipeline
// and so its marks.
TF_Imprimir::Pipeline pipelineDe(Tipo tipo)
{
    return tipo == Tipo::CLIENTES   ? TF_Imprimir::Pipeline::Clientes
        : tipo == Tipo::COBRANCA ? TF_Imprimir::Pipeline::Cobranca
                                 : TF_Imprimir::Pipeline::Recibo;
}

// A grid showing only the listed columns, in their order, titled as given (an empty title
// keeps the field's label); the titles' own sizing makes each as wide as its field.
void mostraColunas(QTableView *grade, const Dataset *dados,
                   const QList<std::pair<const char *, const char *>> &colunas)
{
    // Titles start as every field's label, so they are indexed by field and a listed title can
    // override one in place.
    QStringList titulos;
    for (int f = 0; f < dados->fieldCount(); ++f)
        titulos.append(dados->field(f).displayLabel());
    QHeaderView *cabecalho = grade->horizontalHeader();
    // Every section is hidden first, so only the listed fields show.
    for (int f = 0; f < dados->fieldCount(); ++f)
        cabecalho->hideSection(f);
    // i is the visual position, so the second entry, RAZAOSOC on the bills grid, is moved to
    // visual index 1, right after COD_CLI.
    for (int i = 0; i < colunas.size(); ++i) {
        const int f = dados->fieldIndex(QString::fromLatin1(colunas[i].first));
        // A name the dataset lacks is skipped rather than failing.
        if (f < 0)
            continue;
        if (*colunas[i].second)
            titulos[f] = QString::fromUtf8(colunas[i].second);
        cabecalho->showSection(f);
        cabecalho->moveSection(cabecalho->visualIndex(f), i);
    }
    GridTitles::aplica(grade, titulos);
    // Row height is the font's line height plus 6 pixels.
    grade->verticalHeader()->setDefaultSectionSize(QFontMetrics(grade->font()).height() + 6);
}

} // namespace

// The filter gets readers, not values: the month and year are read each time the filter is
// applied, so later edits to the boxes count.
TF_Imprimir::TF_Imprimir(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::F_Imprimir),
      m_filtro([this] { return ui->ComboBoxMESRECIBO->currentText(); }, [this] { return ui->EditANORECIBO->text(); })
{
    ui->setupUi(this);
    F_Imprimir = this;

    // The option ids are read by executaOpcao and the grid click: 0 is RECIBO, 1 is RECIBO2, 2 is
    // COBRANCA with its own marks.
    m_opcao = new QButtonGroup(this);
    m_opcao->addButton(ui->RadioGroupOPCAO0, 0);
    m_opcao->addButton(ui->RadioGroupOPCAO1, 1);
    m_opcao->addButton(ui->RadioGroupOPCAO2, 2);
    // These ids are the orderings OpenTabelaCobranca knows: 0 by client code, 1 by company name.
    m_ordenacao = new QButtonGroup(this);
    m_ordenacao->addButton(ui->RadioGroupORDENACAO0, 0);
    m_ordenacao->addButton(ui->RadioGroupORDENACAO1, 1);
    connect(m_ordenacao, &QButtonGroup::idClicked, this, &TF_Imprimir::RadioGroupORDENACAOClick);
    m_ordem = new QButtonGroup(this);
    m_ordem->addButton(ui->RadioGroupORDEM0, 0);
    m_ordem->addButton(ui->RadioGroupORDEM1, 1);
    connect(m_ordem, &QButtonGroup::idClicked, this, &TF_Imprimir::RadioGroupORDEMClick);

    // NoInsert keeps a typed month out of the list of choices.
    ui->ComboBoxMESRECIBO->lineEdit()->setMaxLength(9);
    ui->ComboBoxMESRECIBO->setCurrentIndex(-1);
    ui->ComboBoxMESRECIBO->setInsertPolicy(QComboBox::NoInsert);
    ui->EditANORECIBO->setValidator(new Maiusculas(ui->EditANORECIBO));
    ui->ComboBoxTIPO_COBRANCA->setInsertPolicy(QComboBox::NoInsert);
    ui->ComboBoxTIPO_COBRANCA->setCurrentIndex(-1);

    // The list of bills is this window's own view, filtered by this window's filter, which
    // reads the month and year boxes each time the list is filtered.
    m_cobrancas = F_Tabelas->ConsultaDeCobrancas(QStringLiteral("QrCobranca"), this);
    m_filtro.aplicaEm(*m_cobrancas);
    Dataset *cobranca = m_cobrancas;
    Dataset *clientes = F_Tabelas->TbClientes;
    (new FieldBinder(cobranca, this))->bind(ui->DBGridCOBRANCA);
    (new FieldBinder(clientes, this))->bind(ui->DBGridCLIENTES);
    mostraColunas(ui->DBGridCOBRANCA, cobranca,
                  {{"COD_CLI", "Cód."}, {"RAZAOSOC", "Nome do Cliente"}, {"MES", ""}, {"ANO", ""},
                   {"DT_LIQUIDA", "Data Pag."}, {"VR_HONO", "Vr. Honorário"}, {"VR_TOTAL", "Vr. Total"},
                   {"VR_PAGAR", "Vr. Pagar"}, {"PAGINA", "Nº Recibo"}});
    mostraColunas(ui->DBGridCLIENTES, clientes,
                  {{"CODIGO", "Cód."}, {"RAZAOSOC", "Nome do Cliente"}, {"ENDERECO", ""}, {"NUMEND", ""},
                   {"CIDADE", "Cidade"}, {"ESTADO", ""}, {"TELEFONE", ""}, {"CGC", ""}, {"INSCEST", ""},
                   {"CEI", ""}, {"VR_HONORA", "Vr.Honorário"}, {"TIPO_COBRANCA", ""}});
    // Marks point at the rows of one reading of the bills: a new reading drops them.
    connect(cobranca, &Dataset::modelReset, this, [this] {
        // Only the two bill pipelines read this dataset; the clients' marks survive a re-read of
        // the bills.
        m_marcas.remove(Pipeline::Recibo);
        m_marcas.remove(Pipeline::Cobranca);
    });

    connect(ui->ButFiltrar, &QPushButton::clicked, this, &TF_Imprimir::ButFiltrarClick);
    connect(ui->ButCancelarRECIBO, &QPushButton::clicked, this, &TF_Imprimir::ButCancelarRECIBOClick);
    connect(ui->DBGridCOBRANCA, &QTableView::clicked, this, &TF_Imprimir::DBGridCOBRANCACellClick);
    connect(ui->ButImprimirRECIBO, &QPushButton::clicked, this, &TF_Imprimir::ButImprimirRECIBOClick);
    connect(ui->ButVisualizarRECIBO, &QPushButton::clicked, this, &TF_Imprimir::ButVisualizarRECIBOClick);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TF_Imprimir::BitBtn4Click);
    // Each time the clients page becomes current, its table is reset to code order and its first
    // row.
    connect(ui->PageControlIMPRIMIR, &QTabWidget::currentChanged, this, [this](int) {
        if (ui->PageControlIMPRIMIR->currentWidget() == ui->TabSheetCLIENTES)
            TabSheetCLIENTESShow();
    });
    // The types are read again each time the list drops down.
    connect(ui->ComboBoxTIPO_COBRANCA, &ComboBoxLista::abrindo, this, &TF_Imprimir::ComboBoxTIPO_COBRANCADropDown);
    connect(ui->ComboBoxTIPO_COBRANCA, &QComboBox::activated, this, &TF_Imprimir::ComboBoxTIPO_COBRANCAClick);
    connect(ui->DBGridCLIENTES, &QTableView::clicked, this, &TF_Imprimir::DBGridCLIENTESCellClick);
    connect(ui->ButImprimirCLIENTES, &QPushButton::clicked, this, &TF_Imprimir::ButImprimirCLIENTESClick);
    connect(ui->ButVisualizarCLIENTES, &QPushButton::clicked, this, &TF_Imprimir::ButVisualizarCLIENTESClick);
    // Both close buttons share one handler.
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TF_Imprimir::BitBtn4Click);

    // Kept so that closeEvent can suspend both exit handlers.
    m_saidas = {SaidaDeCampo::instala(this, ui->ComboBoxMESRECIBO, [this] { ComboBoxMESRECIBOExit(); }),
                SaidaDeCampo::instala(this, ui->ComboBoxTIPO_COBRANCA, [this] { ComboBoxTIPO_COBRANCAExit(); })};

    // Escape previews, on screen, the report of whichever page is current.
    FormKeys::attach(this)->enterAsTab().helpContext(15).calculator().onKey(Qt::Key_Escape, [this] {
        if (ui->PageControlIMPRIMIR->currentWidget() == ui->TabSheetCLIENTES)
            ui->ButVisualizarCLIENTES->click();
        else
            ui->ButVisualizarRECIBO->click();
    });
}

TF_Imprimir::~TF_Imprimir()
{
    if (F_Imprimir == this)
        F_Imprimir = nullptr;
    delete ui;
}

TF_Imprimir *TF_Imprimir::Instancia()
{
    // Created on first use. With a main window it becomes one of its inner windows; without one it
    // deletes itself on close, and the destructor then clears F_Imprimir.
    if (!F_Imprimir) {
        auto *janela = new TF_Imprimir;
        if (F_Menu) {
            F_Menu->AdicionaJanela(janela);
        } else {
            janela->setAttribute(Qt::WA_DeleteOnClose);
        }
        janela->show();
    }
    return F_Imprimir;
}

void TF_Imprimir::PreparaAbertura()
{
    // With no ordering checked, checkedId is -1 and the query gets no ORDER BY.
    OpenTabelaCobranca(m_ordenacao->checkedId());
    Dataset *cobranca = m_cobrancas;
    // The money formats are set after the open, on the freshly opened dataset.
    for (const char *campo : {"VR_HONO", "VR_TOTAL", "VR_PAGAR"})
        cobranca->setDisplayFormat(QString::fromLatin1(campo), QStringLiteral("#,###,##0.00"));
    cobranca->first();
    ui->PageControlIMPRIMIR->setCurrentWidget(ui->TabSheetRECIBO);
    TrazParaFrente();
}

void TF_Imprimir::TrazParaFrente()
{
    TF_Menu::TrazParaFrente(this);
}

void TF_Imprimir::OpenTabelaCobranca(int ordenacao)
{
    CursorOcupado cursor;
    // Each bill row carries its client's columns through the join, including RAZAOSOC for the
    // second ordering.
    QString sql = QStringLiteral("SELECT * FROM COBRANCA INNER JOIN CLIENTES ON COBRANCA.COD_CLI = CLIENTES.CODIGO");
    if (ordenacao == 0)
        sql += QStringLiteral(" ORDER BY COBRANCA.COD_CLI, COBRANCA.ANO, COBRANCA.NMES");
    else if (ordenacao == 1)
        sql += QStringLiteral(" ORDER BY CLIENTES.RAZAOSOC, COBRANCA.ANO, COBRANCA.NMES");
    Dataset *cobranca = m_cobrancas;
    // Closed before the SQL is replaced. On a failed open the user sees the message and the list
    // stays closed.
    cobranca->close();
    cobranca->setSql(sql);
    try {
        cobranca->open();
    } catch (const DatasetError &erro) {
        Mensagem(erro.message(), 1);
    }
}

void TF_Imprimir::releCobranca()
{
    CursorOcupado cursor;
    Dataset *cobranca = m_cobrancas;
    try {
        // Only an open list is re-read; a failed re-read closes it, so registros then falls back
        // to ServicoDeRelatorios::linhas.
        if (cobranca->isActive())
            cobranca->refresh();
    } catch (const DatasetError &erro) {
        cobranca->close();
        Mensagem(erro.message(), 1);
    }
}

// ---- receipt page ----

void TF_Imprimir::RadioGroupORDENACAOClick(int item)
{
    OpenTabelaCobranca(item);
}

// The month in any case, shown as the month table writes it; the current year is a proposal
// for an empty year field, never put over one the user typed.
void TF_Imprimir::ComboBoxMESRECIBOExit()
{
    // The box is rewritten only when AjustaMes changed the text.
    const QString mes = AjustaMes(ui->ComboBoxMESRECIBO->currentText());
    if (mes != ui->ComboBoxMESRECIBO->currentText())
        ui->ComboBoxMESRECIBO->setEditText(mes);
    if (ui->EditANORECIBO->text().isEmpty())
        ui->EditANORECIBO->setText(QString::number(QDate::currentDate().year()));
    // An empty month passes here; Filtrar is what demands one.
    if (!mes.isEmpty() && !ValidaMes(mes)) {
        Mensagem(QStringLiteral("Mês incorreto!"), 2);
        ui->ComboBoxMESRECIBO->setFocus();
    }
}

void TF_Imprimir::ButFiltrarClick()
{
    if (ui->ComboBoxMESRECIBO->currentText().isEmpty() || ui->EditANORECIBO->text().isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar o Mês e o Ano para filtrar!"), 2);
        ui->ComboBoxMESRECIBO->setFocus();
        return;
    }
    // Sim filters the month's unpaid bills, Não all of the month's bills; the re-read below
    // applies the mode with the boxes as they are now.
    m_filtro.defineModo(
        Confirma(QStringLiteral("Filtrar somente os não pagos? Caso deseje pagos e não pagos clique em Não."), 1)
            ? FiltroDeCobrancas::Modo::NaoPagasDoMes
            : FiltroDeCobrancas::Modo::TodasDoMes);
    releCobranca();
    m_cobrancas->first();
}

void TF_Imprimir::ButCancelarRECIBOClick()
{
    // Both boxes are emptied and the mode set to Todas, so the re-read lists every bill.
    ui->ComboBoxMESRECIBO->setCurrentIndex(-1);
    ui->ComboBoxMESRECIBO->clearEditText();
    ui->EditANORECIBO->clear();
    m_filtro.defineModo(FiltroDeCobrancas::Modo::Todas);
    releCobranca();
    m_cobrancas->first();
}

void TF_Imprimir::DBGridCOBRANCACellClick(const QModelIndex &indice)
{
    // Option 2 marks for the collection report, options 0 and 1 for receipts. A row clicked twice
    // is marked twice and listed twice.
    if (indice.isValid())
        Marca(m_opcao->checkedId() == 2 ? Pipeline::Cobranca : Pipeline::Recibo, indice.row());
}

void TF_Imprimir::ButImprimirRECIBOClick()
{
    executaOpcao(Relatorio::Dispositivo::Impressora);
}

void TF_Imprimir::ButVisualizarRECIBOClick()
{
    executaOpcao(Relatorio::Dispositivo::Tela);
}

void TF_Imprimir::executaOpcao(Relatorio::Dispositivo dispositivo)
{
    const int opcao = m_opcao->checkedId();
    executa(opcao == 0 ? Tipo::RECIBO : opcao == 1 ? Tipo::RECIBO2 : Tipo::COBRANCA, dispositivo);
}

// ---- client page ----

void TF_Imprimir::TabSheetCLIENTESShow()
{
    // Format, order and position are changed on the shared clients table itself. setChecked does
    // not emit clicked, so the order is set here directly to match the radio.
    Dataset *clientes = F_Tabelas->TbClientes;
    clientes->setDisplayFormat(QStringLiteral("VR_HONORA"), QStringLiteral("##,##0.00"));
    clientes->setIndexFieldNames(QStringLiteral("CODIGO"));
    clientes->first();
    ui->RadioGroupORDEM0->setChecked(true);
}

void TF_Imprimir::RadioGroupORDEMClick(int item)
{
    Dataset *clientes = F_Tabelas->TbClientes;
    // Id 1 orders by name, any other id by code.
    clientes->setIndexFieldNames(item == 1 ? QStringLiteral("RAZAOSOC") : QStringLiteral("CODIGO"));
    clientes->first();
}

void TF_Imprimir::ComboBoxTIPO_COBRANCADropDown()
{
    ui->ComboBoxTIPO_COBRANCA->preenche(TiposCobranca::carrega());
}

void TF_Imprimir::ComboBoxTIPO_COBRANCAClick()
{
    // The chosen type is compared as a value: no text of it reaches a filter expression.
    F_Tabelas->FiltraTipoCobranca(ui->ComboBoxTIPO_COBRANCA->currentText());
}

void TF_Imprimir::ComboBoxTIPO_COBRANCAExit()
{
    // Leaving the box empty removes the type filter; a typed text that was never chosen leaves the
    // previous filter in place.
    if (ui->ComboBoxTIPO_COBRANCA->currentText().isEmpty())
        F_Tabelas->FiltraTipoCobranca({});
}

void TF_Imprimir::DBGridCLIENTESCellClick(const QModelIndex &indice)
{
    if (indice.isValid())
        Marca(Pipeline::Clientes, indice.row());
}

void TF_Imprimir::ButImprimirCLIENTESClick()
{
    executa(Tipo::CLIENTES, Relatorio::Dispositivo::Impressora);
}

void TF_Imprimir::ButVisualizarCLIENTESClick()
{
    executa(Tipo::CLIENTES, Relatorio::Dispositivo::Tela);
}

void TF_Imprimir::BitBtn4Click()
{
    // Inside an inner-window frame the frame is closed, so it goes as well; otherwise the widget
    // closes itself.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->close();
    else
        close();
}

void TF_Imprimir::closeEvent(QCloseEvent *event)
{
    CursorOcupado cursor;
    // The exit handlers are suspended before the window goes, so focus leaving the month box while
    // closing runs no month check.
    for (SaidaDeCampo *saida : std::as_const(m_saidas))
        saida->suspende(true);
    // The list and its filter go with the window; the clients' filter is the shared dataset's.
    F_Tabelas->FiltraTipoCobranca({});
    event->accept();
}

// ---- reports ----

Relatorio::Documento TF_Imprimir::Paginas(int relatorio) const
{
    // A number outside 0 up to CLIENTES minus one becomes CLIENTES: -1 gives the clients report.
    const Tipo tipo = relatorio >= 0 && relatorio < int(Tipo::CLIENTES) ? Tipo(relatorio) : Tipo::CLIENTES;
    return ServicoDeRelatorios::doEscritorio(*F_Tabelas->TbParametros)
        .paginas(tipo, registros(pipelineDe(tipo)));
}

void TF_Imprimir::executa(Tipo tipo, Relatorio::Dispositivo dispositivo)
{
    // The report service is built from the parameters table on every run, so a changed parameter
    // takes effect on the next report.
    const Relatorio::Resultado resultado = ServicoDeRelatorios::doEscritorio(*F_Tabelas->TbParametros)
        .imprime(tipo, registros(pipelineDe(tipo)), dispositivo);
    // After a run the pipeline's marks are cleared, so the next one covers the whole
    // selection again; a print dialog answered Cancelar printed nothing and keeps them, and
    // so does a printer that refused the report (the service told the user).
    if (resultado.estado == Relatorio::Resultado::Enviado)
        m_marcas.remove(pipelineDe(tipo));
}

// ---- marks ----

Dataset *TF_Imprimir::dados(Pipeline pipeline) const
{
    // The clients pipeline reads the shared table; both bill pipelines read this window's list.
    return pipeline == Pipeline::Clientes ? F_Tabelas->TbClientes : m_cobrancas;
}

QString TF_Imprimir::chave(const Dataset &dados, int linha)
{
    // Bills by client, month and year; clients by code.
    const Record r = dados.record(linha);
    // Bill rows are told apart by having COD_CLI. The parts are joined with the unit separator
    // 0x1f so they cannot run together: client 1 with month 23 stays apart from client 12 with
    // month 3.
    if (dados.fieldIndex(QStringLiteral("COD_CLI")) >= 0) {
        return r.value(QStringLiteral("COD_CLI")).toString() + QChar(0x1f) + r.value(QStringLiteral("MES")).toString()
            + QChar(0x1f) + r.value(QStringLiteral("ANO")).toString();
    }
    return r.value(QStringLiteral("CODIGO")).toString();
}

void TF_Imprimir::Marca(Pipeline pipeline, int linha)
{
    const Dataset *d = dados(pipeline);
    // A row outside the current list is ignored.
    if (linha >= 0 && linha < d->rowCount())
        m_marcas[pipeline].append(chave(*d, linha));
}

int TF_Imprimir::Marcados(Pipeline pipeline) const
{
    // Counts clicks, repeats included.
    return int(m_marcas.value(pipeline).size());
}

QList<Record> TF_Imprimir::registros(Pipeline pipeline) const
{
    const Dataset *d = dados(pipeline);
    const QStringList marcas = m_marcas.value(pipeline);
    // With no marks, or with a closed list, the report covers the whole dataset.
    if (marcas.isEmpty() || !d->isActive())
        return ServicoDeRelatorios::linhas(*d);
    const int linhas = d->rowCount();
    QList<Record> lista;
    // The marked records in click order; one no longer in the list (filtered out) is left out.
    QHash<QString, int> linhaDe;
    // Keys map to rows of the list as it stands now. Rows sharing a key keep the last one, since
    // insert replaces.
    for (int i = 0; i < linhas; ++i)
        linhaDe.insert(chave(*d, i), i);
    // Marks are walked in click order, so the report follows the clicks rather than the grid's
    // order.
    for (const QString &m : marcas) {
        const auto achada = linhaDe.constFind(m);
        if (achada != linhaDe.constEnd())
            lista.append(d->record(*achada));
    }
    return lista;
}
