/*
 * Issues one month's bills for every client and deletes one month's bills, both from the same
 * month and year fields. An issuance checks the fields and asks for confirmation. It then reads
 * the clients again and walks TbClientes row by row through EmiteCobrancaCliente, taking the
 * user's input between clients so that ButCancelarClick can clear m_emissaoAtiva and end the walk.
 * A deletion lists the chosen bills through m_selecionadas and then deletes them with one command;
 * selecao and parametros build both, so both pick the same rows. m_emissaoAtiva is the shared
 * state: while set, it turns away a second run, a deletion and the window's closing.
 */
#include "fEmissao.h"
#include "ui_fEmissao.h"

#include "comando.h"
#include "cursorocupado.h"
#include "dataset.h"
#include "dataseterror.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "formatovalor.h"
#include "formkeys.h"
#include "honorariodocliente.h"
#include "novacobranca.h"
#include "saidadecampo.h"
#include "sodigitos.h"
#include "vencimento.h"

#include <QDate>

// Set by the constructor; the destructor clears it only while it still points to this window.
TF_Emissao *F_Emissao = nullptr;

namespace {
const QString pagina = QStringLiteral("PAGINA");
const QString formatoValor = QStringLiteral("#,###,##0.00");
} // namespace

TF_Emissao::TF_Emissao(QWidget *mainWindow) : JanelaSeparada(nullptr), ui(new Ui::F_Emissao)
{
    ui->setupUi(this);
    F_Emissao = this;
    ficaSobre(mainWindow);

    // The cancel button and the numbers passed here are handed to FormKeys as they stand.
    FormKeys::attach(this)->enterAsTab().cancelButton(ui->ButCancelar).helpContext(14).calculator();
    // ComboBoxMESExit runs each time the month combo is left.
    SaidaDeCampo::instala(this, ui->ComboBoxMES, [this] { ComboBoxMESExit(); });
    // eventFilter watches the year edit so that it can fill the edit on focus-in.
    ui->EditANO->installEventFilter(this);
    SoDigitos::aplica(ui->EditANO);  // digits only; others beep
    // No month is chosen at start, so faltaMesOuAno asks for one before any run or deletion.
    ui->ComboBoxMES->setCurrentIndex(-1);

    connect(ui->ButEmitir, &QPushButton::clicked, this, &TF_Emissao::ButEmitirClick);
    connect(ui->ButCancelar, &QPushButton::clicked, this, &TF_Emissao::ButCancelarClick);
    connect(ui->ButExcluir, &QPushButton::clicked, this, &TF_Emissao::ButExcluirClick);
    connect(ui->ButFechar, &QPushButton::clicked, this, &TF_Emissao::ButFecharClick);
    connect(ui->CheckBoxPAGAS, &QCheckBox::clicked, this, &TF_Emissao::CheckBoxPAGASClick);

    // The run writes through this view, on F_Tabelas' connection and with F_Tabelas' bill fields,
    // with TbCobranca given as its source.
    m_novas = new Dataset(QStringLiteral("TbNovasCobrancas"), this);
    m_novas->setConnectionName(F_Tabelas->nomeDaConexao());
    m_novas->setTable(QStringLiteral("COBRANCA"), F_Tabelas->CamposDaCobranca());
    m_novas->setSource(F_Tabelas->TbCobranca);
    // The bills a deletion lists are read into a query of the window's own.
    m_selecionadas = F_Tabelas->ConsultaDeCobrancas(QStringLiteral("QrExclusao"), this);
}

TF_Emissao::~TF_Emissao()
{
    // A global that already points to another window is left as it is.
    if (F_Emissao == this)
        F_Emissao = nullptr;
    delete ui;
}

// ---- the window ----

void TF_Emissao::FormShow()
{
    // Each showing starts with no run marked as under way.
    m_emissaoAtiva = false;
}

bool TF_Emissao::FormClose()
{
    // A run under way ends by its stop request, not by closing the window under it; closed,
    // the window is hidden and kept with what it shows.
    return !m_emissaoAtiva;
}

bool TF_Emissao::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->EditANO) {
        // The year is filled only when the edit is empty: the current year, passed through
        // NumeroComZeros with a width of 4. A typed year is never replaced.
        if (event->type() == QEvent::FocusIn && ui->EditANO->text().isEmpty())
            ui->EditANO->setText(NumeroComZeros(QDate::currentDate().year(), 4));
    }
    // The event is always passed on, so the edit still takes its focus.
    return QWidget::eventFilter(watched, event);
}

void TF_Emissao::CheckBoxPAGASClick()
{
    // The caption follows the box, because selecao adds the paid-only filter while the box is
    // ticked.
    ui->CheckBoxPAGAS->setText(ui->CheckBoxPAGAS->isChecked()
                                   ? QStringLiteral("Excluir somente as cobranças pagas")
                                   : QStringLiteral("Excluir as cobranças pagas e não pagas"));
}

void TF_Emissao::ComboBoxMESExit()
{
    const QString mes = ui->ComboBoxMES->currentText();
    // An empty month passes here; faltaMesOuAno asks for it when a run or a deletion starts.
    if (!mes.isEmpty() && !ValidaMes(mes)) {
        Mensagem(QStringLiteral("Mês incorreto!"), 1);
        ui->ComboBoxMES->setFocus();
    }
}

void TF_Emissao::ButFecharClick()
{
    close();
}

// Clears the fields, the occurrences, the bar and the summary. ButCancelarClick calls it whether
// or not a run was stopped.
void TF_Emissao::LimpaEmissao()
{
    ui->ComboBoxMES->setCurrentIndex(-1);
    ui->ComboBoxMES->setEditText(QString());
    ui->EditANO->clear();
    ui->MemoOCORRENCIA->clear();
    ui->Gauge1->setValue(ui->Gauge1->minimum());
    ui->LabelMENS->clear();
}

void TF_Emissao::ocorrencia(const QString &linha)
{
    ui->MemoOCORRENCIA->appendPlainText(linha);
}

// The checks run in order: empty month, empty year, then invalid month. Only the first failure is
// reported, and focus goes to its field. tipoMesIncorreto reaches Mensagem only for the invalid
// month; emission passes 1 and deletion passes 2.
bool TF_Emissao::faltaMesOuAno(const QString &finalidade, int tipoMesIncorreto)
{
    if (ui->ComboBoxMES->currentText().isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar o mês para %1!").arg(finalidade), 2);
        ui->ComboBoxMES->setFocus();
        return true;
    }
    if (ui->EditANO->text().isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar o ano para %1!").arg(finalidade), 2);
        ui->EditANO->setFocus();
        return true;
    }
    if (!ValidaMes(ui->ComboBoxMES->currentText())) {
        Mensagem(QStringLiteral("Mês incorreto!"), tipoMesIncorreto);
        ui->ComboBoxMES->setFocus();
        return true;
    }
    return false;
}

// ---- issuance ----

void TF_Emissao::ButEmitirClick()
{
    // A click while a run is under way does nothing.
    if (m_emissaoAtiva || faltaMesOuAno(QStringLiteral("cobrança"), 1))
        return;
    // The month and year are copied once, and EmiteCobrancaCliente reads these copies, so editing
    // the fields during a run changes none of its bills.
    m_mes = ui->ComboBoxMES->currentText();
    m_ano = ui->EditANO->text();
    if (!Confirma(QStringLiteral("Confirma a emissão geral da cobrança do mês de ") + m_mes
                      + QStringLiteral(" e ano de ") + m_ano + QLatin1Char('?'),
                  2))
        return;

    // Set before the walk, because ButCancelarClick and FormClose read it while events are taken.
    m_emissaoAtiva = true;
    ui->MemoOCORRENCIA->clear();
    ui->ButEmitir->setEnabled(false);
    // Only the stop request acts while a run goes on.
    ui->ButExcluir->setEnabled(false);
    ui->ButFechar->setEnabled(false);
    // Counts the clients that already have a bill for the month; the summary subtracts it.
    m_totalOcorrencias = 0;

    // A failure here clears the flag, so the walk below writes no bill.
    try {
        releClientes();
        m_novas->open();
    } catch (const DatasetError &erro) {
        Mensagem(erro.message(), 1);
        m_emissaoAtiva = false;
    }

    Dataset *clientes = F_Tabelas->TbClientes;
    clientes->first();
    const int total = clientes->rowCount();
    ui->Gauge1->setRange(0, total);
    ui->Gauge1->setValue(0);
    bool completa = true;
    for (int i = 0; i < total; ++i) {
        // The user's input between two clients: the stop request among it.
        QCoreApplication::processEvents();
        if (!m_emissaoAtiva) {
            completa = false;
            break;
        }
        // False means the write failed and the user was told. The run ends without the summary.
        if (!EmiteCobrancaCliente(i)) {
            completa = false;
            break;
        }
        // The bar moves by whole percents: each move repaints it at once.
        if ((i + 1) * 100LL / total != i * 100LL / total || i + 1 == total)
            ui->Gauge1->setValue(i + 1);
    }
    // The summary appears only when the walk reached its last client. Emissions are the clients
    // minus the occurrences: 40 clients with 3 already billed show 37.
    if (completa) {
        // The re-read brings the run's bills with the rest.
        try {
            releCobrancas();
        } catch (const DatasetError &erro) {
            Mensagem(erro.message(), 1);
        }
        ui->LabelMENS->setText(QStringLiteral("=> Total de Clientes pesquisados: %1       => Total de Emissões: %2")
                                   .arg(total)
                                   .arg(total - m_totalOcorrencias));
        ocorrencia(QStringLiteral(" "));
        ocorrencia(QStringLiteral("Total de Ocorrências: %1").arg(m_totalOcorrencias));
        ocorrencia(QStringLiteral(" "));
        if (m_totalOcorrencias > 0)
            ocorrencia(QStringLiteral("Obs.: Os clientes acima relacionados já possuem cobrança "
                                      "emitida para o mês e o ano informado."));
    }
    // Closed on every path: complete, stopped, or ended by a failure.
    m_novas->close();  // a run stopped before its end leaves its bills in every window too
    ui->ButEmitir->setEnabled(true);
    ui->ButExcluir->setEnabled(true);
    ui->ButFechar->setEnabled(true);
    m_emissaoAtiva = false;
}

// The client's code, name and fee come from row cliente, and the new row is appended, filled and
// written. An existing bill cancels the row, is counted and listed with its value, and returns
// true, so the run goes on. A non-numeric receipt or any other write error cancels the row, tells
// the user, clears the flag and returns false.
bool TF_Emissao::EmiteCobrancaCliente(int cliente)
{
    Dataset *clientes = F_Tabelas->TbClientes;
    const QString codigo = clientes->value(cliente, clientes->fieldIndex(QStringLiteral("CODIGO"))).toString();
    const QString razao = clientes->value(cliente, clientes->fieldIndex(QStringLiteral("RAZAOSOC"))).toString();
    const double honorario = HonorarioDoCliente::de(clientes->record(cliente));

    Dataset *cobranca = m_novas;
    try {
        cobranca->append();
        cobranca->setFieldValue(QStringLiteral("COD_CLI"), codigo);
        cobranca->setFieldValue(QStringLiteral("MES"), m_mes);
        cobranca->setFieldValue(QStringLiteral("ANO"), m_ano);  // as typed: not filled with zeros
        cobranca->setFieldValue(QStringLiteral("NMES"), RetornaNumeroMes(m_mes));
        cobranca->setFieldValue(QStringLiteral("EMISSAO"), QDate::currentDate());
        cobranca->setFieldValue(QStringLiteral("VR_HONO"), honorario);
        // VENCIMENTO is filled only when the table has that column; otherwise fieldIndex is
        // negative.
        if (cobranca->fieldIndex(QStringLiteral("VENCIMENTO")) >= 0)
            cobranca->setFieldValue(QStringLiteral("VENCIMENTO"),
                                    Vencimento::doCliente(*clientes, codigo, *F_Tabelas->TbParametros, m_mes, m_ano));
        cobranca->postAndApply();  // PAGINA left empty: the next number, at the write
    } catch (const CobrancaExistente &existente) {
        // The appended row is dropped, so the next client's append starts from a clean view.
        cobranca->cancel();
        ++m_totalOcorrencias;
        ocorrencia(QStringLiteral("%1 => %2 - %3          => Valor: %4")
                       .arg(m_totalOcorrencias)
                       .arg(codigo, razao, FormataValor(existente.valor.toDouble(), formatoValor)));
        return true;
    } catch (const ReciboNaoNumerico &erro) {
        cobranca->cancel();
        Mensagem(QStringLiteral("Emissão suspensa! ") + erro.message(), 1);
        m_emissaoAtiva = false;
        return false;
    } catch (const DatasetError &erro) {
        cobranca->cancel();
        Mensagem(QStringLiteral("Emissão suspensa! Problemas na gravação de registro no arquivo de "
                                "Cobrança.\n")
                     + erro.message(),
                 1);
        m_emissaoAtiva = false;
        return false;
    }
    return true;
}

void TF_Emissao::releClientes()
{
    // Another user may have added a client, or a fee value, since they were read.
    F_Tabelas->TbValores->refresh();
    F_Tabelas->TbClientes->refresh();
}

void TF_Emissao::releCobrancas()
{
    F_Tabelas->TbCobranca->refresh();  // and the search view over the same rows
}

void TF_Emissao::ButCancelarClick()
{
    // During a run, a confirmed stop clears the flag, and the walk in ButEmitirClick sees it after
    // its next processEvents. Declining keeps both the run and the fields as they were.
    if (m_emissaoAtiva) {
        if (!Confirma(QStringLiteral("Confirma a suspensão da emissão de cobrança?"), 2))
            return;
        m_emissaoAtiva = false;
    }
    // Without a run, only the fields are cleared.
    LimpaEmissao();
    ui->EditANO->setFocus();
}

// ---- deletion ----

QString TF_Emissao::selecao(const QString &inicio) const
{
    // With the box ticked, "DELETE FROM COBRANCA" becomes "DELETE FROM COBRANCA WHERE ANO = :ANO
    // AND MES = :MES AND DT_LIQUIDA IS NOT NULL".
    return inicio + QStringLiteral(" WHERE ANO = :ANO AND MES = :MES")
        + (ui->CheckBoxPAGAS->isChecked() ? QStringLiteral(" AND DT_LIQUIDA IS NOT NULL") : QString());
}

QVariantMap TF_Emissao::parametros() const
{
    // The values are read from the fields as text at each call and bound by name, never put into
    // the SQL text.
    return {{QStringLiteral("ANO"), ui->EditANO->text()}, {QStringLiteral("MES"), ui->ComboBoxMES->currentText()}};
}

void TF_Emissao::ButExcluirClick()
{
    if (m_emissaoAtiva || faltaMesOuAno(QStringLiteral("exclusão"), 2))
        return;
    if (!Confirma(QStringLiteral("Confirma a exclusão geral da cobrança do mês de ")
                      + ui->ComboBoxMES->currentText() + QStringLiteral(" e ano de ") + ui->EditANO->text()
                      + QLatin1Char('?'),
                  2))
        return;
    // The bills are listed first and then deleted, each step reading the fields at its call, so
    // the deletion takes the same bills the list showed.
    SelecionaCobrancasExclusao();
    ExcluiCobrancasMes();
}

void TF_Emissao::SelecionaCobrancasExclusao()
{
    QString falha;
    {
        // The work runs inside this block, and any error is kept in falha and shown after the
        // block ends, once the cursor object is gone.
        CursorOcupado cursor;
        m_totalOcorrencias = 0;
        ui->Gauge1->setValue(ui->Gauge1->minimum());
        ui->LabelMENS->clear();
        ui->MemoOCORRENCIA->clear();
        try {
            releClientes();  // the names of the bills' clients
            Dataset *consulta = m_selecionadas;
            // The query is closed before its SQL and values are replaced, and then opened again
            // with them.
            consulta->close();
            consulta->setSql(selecao(QStringLiteral("SELECT * FROM COBRANCA")), parametros());
            consulta->open();
            const int total = consulta->rowCount();
            ui->Gauge1->setRange(0, total);
            // The column indexes are looked up once, before the walk over the rows.
            const int codCli = consulta->fieldIndex(QStringLiteral("COD_CLI"));
            const int razao = consulta->fieldIndex(QStringLiteral("RAZAOSOC"));
            const int mes = consulta->fieldIndex(QStringLiteral("MES"));
            const int ano = consulta->fieldIndex(QStringLiteral("ANO"));
            const int valor = consulta->fieldIndex(QStringLiteral("VR_TOTAL"));
            for (int i = 0; i < total; ++i) {
                ++m_totalOcorrencias;
                ocorrencia(QStringLiteral("%1 => %2 - %3 => %4/%5         => Valor: %6")
                               .arg(m_totalOcorrencias)
                               .arg(consulta->value(i, codCli).toString(), consulta->value(i, razao).toString(),
                                    consulta->value(i, mes).toString(), consulta->value(i, ano).toString(),
                                    FormataValor(consulta->value(i, valor).toDouble(), formatoValor)));
                ui->Gauge1->setValue(i + 1);
            }
            consulta->close();  // listed: the rows are not kept
            releCobrancas();
            ui->LabelMENS->setText(QStringLiteral("=> Total de cobranças selecionadas para exclusão: %1")
                                       .arg(m_totalOcorrencias));
        } catch (const DatasetError &erro) {
            falha = erro.message();
        }
    }
    if (!falha.isEmpty())
        Mensagem(QStringLiteral("Não possível selecionar os registros! ") + falha, 2);
}

void TF_Emissao::ExcluiCobrancasMes()
{
    QString falha;
    {
        // The same pattern as the listing: the busy cursor's block ends before any error is shown.
        CursorOcupado cursor;
        try {
            // One statement of the window's own, in a transaction of its own: every selected
            // bill goes, or none. No view keeps it: reading a view again deletes nothing.
            Comando(F_Tabelas->nomeDaConexao(), selecao(QStringLiteral("DELETE FROM COBRANCA")), parametros())
                .executa();
            // The views are read again, so that the deleted bills leave every window.
            releCobrancas();
        } catch (const DatasetError &erro) {
            falha = erro.message();
        }
    }
    if (!falha.isEmpty())
        Mensagem(QStringLiteral("Não foi possível concluir o processo de exclusão de registros! ") + falha, 2);
}
