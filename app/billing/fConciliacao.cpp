/*
 * Matches the credits of a bank statement with the open bills and records the ones the user takes.
 * leExtrato reads an OFX file into m_extrato through LeitorOfx. propoe then asks m_baixa for the
 * open bills, the credits taken before and the history, and lets Conciliacao::propoe pair the
 * remaining credits with bills. It builds m_linhas with one Linha per credit; each Linha holds
 * indexes into m_abertas (its bill) and m_historico (its earlier record). The user checks lines or
 * picks other bills; ButConfirmarClick records the checked ones and ButDesfazerClick undoes a
 * history row. m_preenchendo keeps the window's own grid changes from counting as the user's
 * marking.
 */
#include "fConciliacao.h"
#include "ui_fConciliacao.h"

#include "cursorocupado.h"
#include "dataseterror.h"
#include "dialogs.h"
#include "escolhadecobranca.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "formatovalor.h"
#include "formkeys.h"
#include "leitorofx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

// Set by the constructor; the destructor clears it only while it still points to that window.
TF_Conciliacao *F_Conciliacao = nullptr;

namespace {

// The last name of each enum equals the number of columns before it, which the constructor gives
// to setColumnCount.
enum ColunaCredito { Baixar, Data, Valor, Pagador, Cliente, MesAno, Recibo, Situacao, ColunasCredito };
enum ColunaBaixa { BaixadoEm, Usuario, DataCredito, ValorCredito, ClienteBaixa, MesAnoBaixa, ReciboBaixa,
                   Conta, ColunasBaixa };

const QString formatoValor = QStringLiteral("#,###,##0.00");
const QString formatoData = QStringLiteral("dd/MM/yyyy");

// Cents become reais before FormataValor sees them: 123456 is passed as 1234.56 and the text gets
// "R$ " in front.
QString reais(qint64 centavos)
{
    return QStringLiteral("R$ ") + FormataValor(double(centavos) / 100.0, formatoValor);
}

// "1 cobrança baixada", "2 cobranças baixadas".
QString quantos(qsizetype n, const QString &um, const QString &varios)
{
    // Only exactly one takes the singular, so zero reads "0 cobranças baixadas".
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? um : varios);
}

// The item is created here; setItem hands it to the grid that receives it.
QTableWidgetItem *item(const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *novo = new QTableWidgetItem(texto);
    novo->setTextAlignment(alinhamento);
    return novo;
}

// Every column as wide as what it shows, but the long texts' (names): those share the width
// the others leave, in equal parts, one that needs less than its part giving the rest to the
// others; the full text is in each cell's tooltip.
void ajustaColunas(QTableWidget *grade, QList<int> longas)
{
    // Fitting to contents first makes sectionSize report what each column needs, which the share
    // below compares against.
    grade->resizeColumnsToContents();
    QHeaderView *cabecalho = grade->horizontalHeader();
    // The width inside the frame, less the vertical scroll bar's when the rows will need it.
    int sobra = grade->maximumViewportSize().width();
    // The vertical header's length is the total height of the rows, so the scroll bar's width is
    // kept back only when the rows overflow.
    if (grade->verticalHeader()->length() > grade->maximumViewportSize().height())
        sobra -= grade->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grade->columnCount(); ++c) {
        if (!longas.contains(c))
            sobra -= cabecalho->sectionSize(c);
    }
    // Narrowest first, so a column that needs less than its share leaves the rest to the wider
    // ones after it.
    std::sort(longas.begin(), longas.end(), [cabecalho](int a, int b) { return cabecalho->sectionSize(a) < cabecalho->sectionSize(b); });
    // No long column goes below eight 'M's; when space is short the widths can add up past the
    // viewport and the grid scrolls sideways.
    const int minima = grade->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 8;
    for (qsizetype i = 0; i < longas.size(); ++i) {
        // E.g. 600 pixels left and contents of 100 and 700: the first gets min(100, 300) = 100,
        // and the last takes all the remaining 500.
        const int parte = int(sobra / (longas.size() - i));
        const int largura = std::max(minima, i + 1 == longas.size() ? parte : std::min(cabecalho->sectionSize(longas[i]), parte));
        cabecalho->resizeSection(longas[i], largura);
        sobra -= largura;
    }
}

} // namespace

// m_baixa works on the same database connection as F_Tabelas. The window is kept above mainWindow.
TF_Conciliacao::TF_Conciliacao(QWidget *mainWindow)
    : JanelaSeparada(nullptr), ui(new Ui::F_Conciliacao), m_baixa(F_Tabelas->nomeDaConexao())
{
    ui->setupUi(this);
    F_Conciliacao = this;
    ficaSobre(mainWindow);
    FormKeys::attach(this)->cancelButton(ui->ButFechar).helpContext(16).calculator();

    ui->GridCREDITOS->setColumnCount(ColunasCredito);
    ui->GridCREDITOS->setHorizontalHeaderLabels({QStringLiteral("Baixar"), QStringLiteral("Data"),
                                                 QStringLiteral("Valor"), QStringLiteral("Pagador"),
                                                 QStringLiteral("Cliente"), QStringLiteral("Mês/Ano"),
                                                 QStringLiteral("Nº Recibo"), QStringLiteral("Situação")});
    ui->GridBAIXAS->setColumnCount(ColunasBaixa);
    ui->GridBAIXAS->setHorizontalHeaderLabels({QStringLiteral("Baixado em"), QStringLiteral("Usuário"),
                                               QStringLiteral("Crédito de"), QStringLiteral("Valor"),
                                               QStringLiteral("Cliente"), QStringLiteral("Mês/Ano"),
                                               QStringLiteral("Nº Recibo"), QStringLiteral("Conta")});
    for (QTableWidget *grade : {ui->GridCREDITOS, ui->GridBAIXAS}) {
        grade->verticalHeader()->hide();
        // The row height is the font's height plus 6 pixels, so rows fit their text.
        grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    }
    connect(ui->ButAbrir, &QPushButton::clicked, this, &TF_Conciliacao::ButAbrirClick);
    connect(ui->ButEscolher, &QPushButton::clicked, this, &TF_Conciliacao::ButEscolherClick);
    connect(ui->ButConfirmar, &QPushButton::clicked, this, &TF_Conciliacao::ButConfirmarClick);
    connect(ui->ButDesfazer, &QPushButton::clicked, this, &TF_Conciliacao::ButDesfazerClick);
    connect(ui->ButFechar, &QPushButton::clicked, this, &TF_Conciliacao::ButFecharClick);
    // itemChanged also fires for the window's own changes; m_preenchendo drops those, and only the
    // check column reaches marcacaoMudou.
    connect(ui->GridCREDITOS, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *mudou) {
        if (!m_preenchendo && mudou->column() == Baixar)
            marcacaoMudou(mudou->row(), mudou->checkState() == Qt::Checked);
    });
    // Both grids are fitted again when the tab changes, since the width they share out depends on
    // the viewport size at that moment.
    connect(ui->PageControl, &QTabWidget::currentChanged, this, [this] {
        ajustaColunas(ui->GridCREDITOS, {Pagador, Cliente});
        ajustaColunas(ui->GridBAIXAS, {ClienteBaixa});
    });
    // A double click on any column but the check box opens the choice of bill for the current row.
    connect(ui->GridCREDITOS, &QTableWidget::cellDoubleClicked, this, [this](int, int coluna) {
        if (coluna != Baixar)
            ButEscolherClick();
    });
}

TF_Conciliacao::~TF_Conciliacao()
{
    if (F_Conciliacao == this)
        F_Conciliacao = nullptr;
    delete ui;
}

// Returns true only when the credit-taken table is available. Otherwise it shows the database
// update message, or the database error, and returns false.
bool TF_Conciliacao::BaseAtualizada()
{
    try {
        if (BaixaDePagamentos(F_Tabelas->nomeDaConexao()).disponivel())
            return true;
        Mensagem(QStringLiteral("Esta base de dados ainda não tem a tabela das baixas de extratos "
                                "bancários (CREDITO_BAIXADO).\n\nAtualize a base de dados no Kelvanor: "
                                "execute os scripts 170_create_table_credito_baixado.sql e "
                                "180_create_index_credito_baixado_cobranca.sql."),
                 3);
    } catch (const DatasetError &erro) {
        Mensagem(erro.message(), 1);
    }
    return false;
}

void TF_Conciliacao::FormShow()
{
    // Reopened, it shows the bills and the credits taken as they are now.
    if (!m_linhas.isEmpty())
        propoe();
    else
        mostraHistorico();
    // Refitted on every showing, because the viewport may have a new size.
    ajustaColunas(ui->GridCREDITOS, {Pagador, Cliente});
}

void TF_Conciliacao::ButFecharClick()
{
    close();
}

// ---- the statement ----

void TF_Conciliacao::ButAbrirClick()
{
    // The dialog opens in the folder of the last statement, or in the home folder the first time.
    const QString arquivo = Dialogs::current().openFileName(QStringLiteral("Abrir extrato bancário"),
                                                            m_pasta.isEmpty() ? QDir::homePath() : m_pasta,
                                                            QStringLiteral("Extratos OFX (*.ofx *.OFX)"));
    if (arquivo.isEmpty())
        return;
    m_pasta = QFileInfo(arquivo).absolutePath();
    // On a failed read, leExtrato has already emptied the grid and shown why.
    if (!leExtrato(arquivo))
        return;
    propoe();
    // The credits found already taken are counted after the proposal, and one message names them,
    // with the wording in singular or plural.
    const qsizetype baixados = std::count_if(m_linhas.cbegin(), m_linhas.cend(), [](const Linha &l) { return l.jaBaixado; });
    if (baixados > 0)
        Mensagem(QStringLiteral("%1 deste extrato já %2 baixado%3 antes: %4 como \"já baixado\" e não %5 "
                                "ser marcado%3 de novo.")
                     .arg(quantos(baixados, QStringLiteral("crédito"), QStringLiteral("créditos")),
                          baixados == 1 ? QStringLiteral("foi") : QStringLiteral("foram"),
                          baixados == 1 ? QString() : QStringLiteral("s"),
                          baixados == 1 ? QStringLiteral("aparece") : QStringLiteral("aparecem"),
                          baixados == 1 ? QStringLiteral("pode") : QStringLiteral("podem")),
                 2);
}

// Steps the gauge from 0 to 1 over 5 steps. file.error() is checked even when open fails, since a
// failed open sets it. On any failure, the previous statement and its lines are dropped as well,
// so the grid never shows credits from another file.
bool TF_Conciliacao::leExtrato(const QString &arquivo)
{
    CursorOcupado cursor;
    ui->Gauge1->setRange(0, 5);
    ui->Gauge1->setValue(0);
    QFile file(arquivo);
    QByteArray conteudo;
    if (file.open(QIODevice::ReadOnly))
        conteudo = file.readAll();
    QString motivo;
    if (file.error() != QFileDevice::NoError) {
        motivo = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(QDir::toNativeSeparators(arquivo), file.errorString());
    } else {
        try {
            // A malformed file is reported by LeitorOfx through ErroDeExtrato, whose message
            // becomes the reason shown.
            m_extrato = LeitorOfx::le(conteudo);
        } catch (const ErroDeExtrato &erro) {
            motivo = erro.message();
        }
    }
    if (!motivo.isEmpty()) {
        m_extrato = {};
        m_linhas.clear();
        preencheCreditos();
        ui->LabelARQUIVO->clear();
        ui->Gauge1->setValue(0);
        Mensagem(motivo, 1);
        return false;
    }
    ui->LabelARQUIVO->setText(QFileInfo(arquivo).fileName());
    ui->LabelARQUIVO->setToolTip(QDir::toNativeSeparators(arquivo));
    avanca(1);
    return true;
}

// Input events are excluded, so the user cannot click into the half-built grid while the steps
// run.
void TF_Conciliacao::avanca(int etapa)
{
    ui->Gauge1->setValue(etapa);
    // A large statement takes a moment at each step: the window keeps being drawn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Rebuilds the window from the database and m_extrato, moving the gauge through steps 2 to 5. It
// runs on opening a file, on showing the window again, after a confirmation and after an undo.
void TF_Conciliacao::propoe()
{
    ui->LabelBANCO->setText(QStringLiteral("Banco: ") + m_extrato.banco);
    ui->LabelAGENCIA->setText(QStringLiteral("Agência: ") + m_extrato.agencia);
    ui->LabelCONTA->setText(QStringLiteral("Conta: ") + m_extrato.conta);
    CursorOcupado cursor;
    ui->Gauge1->setRange(0, 5);
    try {
        const QList<Lancamento> creditos = m_extrato.creditos();
        const QList<CobrancaEmAberto> abertas = m_baixa.cobrancasEmAberto();
        avanca(2);
        // The set holds positions in creditos, not credit ids.
        const QSet<int> baixados = m_baixa.jaBaixados(m_extrato.identificacao(), creditos);
        avanca(3);
        // A credit taken before is not matched again: no bill is proposed for it.
        QList<Lancamento> aCasar;
        // aCasar keeps the credits' order, so the k-th proposal belongs to the k-th credit not yet
        // taken; proxima counts through them in that same order below.
        for (int i = 0; i < creditos.size(); ++i) {
            if (!baixados.contains(i))
                aCasar.append(creditos[i]);
        }
        const QList<Conciliacao::Proposta> propostas = Conciliacao::propoe(aCasar, abertas);
        avanca(4);
        // m_abertas is replaced only once every query has succeeded. mostraHistorico must run
        // before the lines are built, because Linha::baixa indexes into m_historico.
        m_abertas = abertas;
        mostraHistorico();
        // What each credit taken paid, as remembered.
        QHash<QString, int> baixas;
        // The id, ISO date and cents are joined with the 0x1f unit separator, so two different
        // credits cannot build the same key.
        const auto chave = [](const Lancamento &c) {
            return c.id + QChar(0x1f) + c.data.toString(Qt::ISODate) + QChar(0x1f) + QString::number(c.centavos);
        };
        for (int r = 0; r < m_historico.size(); ++r) {
            // Only records from this statement's account are keyed, since the same credit id may
            // appear in another account.
            if (m_historico[r].conta == m_extrato.identificacao())
                baixas.insert(chave(m_historico[r].credito), r);
        }
        m_linhas.clear();
        qsizetype proxima = 0;
        for (int i = 0; i < creditos.size(); ++i) {
            Linha linha;
            linha.credito = creditos[i];
            linha.jaBaixado = baixados.contains(i);
            if (linha.jaBaixado) {
                // -1 when no history record has the credit's key; mostraLinha then shows no bill
                // for it.
                linha.baixa = baixas.value(chave(linha.credito), -1);
            } else {
                // QList::value gives a default Proposta once proxima runs past the proposals.
                linha.proposta = propostas.value(proxima++);
                linha.cobranca = linha.proposta.proposta;
                linha.marcada = linha.proposta.marcadaDeInicio();
            }
            m_linhas.append(linha);
        }
        preencheCreditos();
        avanca(5);
    } catch (const DatasetError &erro) {
        // Nothing is offered that the database was not asked about.
        m_linhas.clear();
        preencheCreditos();
        ui->Gauge1->setValue(0);
        Mensagem(erro.message(), 1);
    }
}

// Each line gets all eight cells as fresh items, then mostraLinha fills the bill columns and the
// check box. The flag stays set throughout, so these changes never reach marcacaoMudou.
void TF_Conciliacao::preencheCreditos()
{
    m_preenchendo = true;
    QTableWidget *grade = ui->GridCREDITOS;
    grade->clearContents();
    grade->setRowCount(int(m_linhas.size()));
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 0; i < m_linhas.size(); ++i) {
        const Lancamento &credito = m_linhas[i].credito;
        QStringList pagador;
        // Name and memo are trimmed and blank ones dropped; the cell joins them with " - " and the
        // tooltip puts each on its own line.
        for (const QString &texto : {credito.nome, credito.memo}) {
            if (!texto.trimmed().isEmpty())
                pagador.append(texto.trimmed());
        }
        grade->setItem(i, Baixar, item({}));
        grade->setItem(i, Data, item(credito.data.toString(formatoData)));
        grade->setItem(i, Valor, item(FormataValor(double(credito.centavos) / 100.0, formatoValor), direita));
        grade->setItem(i, Pagador, item(pagador.join(QStringLiteral(" - "))));
        grade->item(i, Pagador)->setToolTip(pagador.join(QLatin1Char('\n')));
        grade->setItem(i, Cliente, item({}));
        grade->setItem(i, MesAno, item({}));
        grade->setItem(i, Recibo, item({}));
        grade->setItem(i, Situacao, item({}));
        mostraLinha(i);
    }
    m_preenchendo = false;
    ajustaColunas(grade, {Pagador, Cliente});
    mostraResumo();
}

// E.g. three credits, one checked and none taken gives "3 créditos, 1 marcado para baixar, 0 já
// baixados antes"; with no lines the label is emptied.
void TF_Conciliacao::mostraResumo()
{
    const qsizetype baixados = std::count_if(m_linhas.cbegin(), m_linhas.cend(), [](const Linha &l) { return l.jaBaixado; });
    const qsizetype marcadas = std::count_if(m_linhas.cbegin(), m_linhas.cend(), [](const Linha &l) { return l.marcada; });
    ui->LabelMENS->setText(m_linhas.isEmpty()
                               ? QString()
                               : QStringLiteral("%1, %2 para baixar, %3 antes")
                                     .arg(quantos(m_linhas.size(), QStringLiteral("crédito"), QStringLiteral("créditos")),
                                          quantos(marcadas, QStringLiteral("marcado"), QStringLiteral("marcados")),
                                          quantos(baixados, QStringLiteral("já baixado"), QStringLiteral("já baixados"))));
}

// std::exchange keeps the earlier flag, so a call from preencheCreditos leaves it set and a call
// from marcacaoMudou clears it again afterwards.
void TF_Conciliacao::mostraLinha(int i)
{
    const bool preenchendo = std::exchange(m_preenchendo, true);
    const Linha &linha = m_linhas[i];
    QTableWidget *grade = ui->GridCREDITOS;
    QTableWidgetItem *marca = grade->item(i, Baixar);
    if (linha.jaBaixado || linha.cobranca < 0) {
        // Nothing to take: no box to check.
        marca->setFlags(Qt::ItemIsSelectable);
        // A null check state removes the box itself, not just its mark.
        marca->setData(Qt::CheckStateRole, QVariant());
    } else {
        marca->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        marca->setCheckState(linha.marcada ? Qt::Checked : Qt::Unchecked);
    }
    QString cliente, mesAno, recibo;
    // A credit already taken shows what its history record says; otherwise it shows its matched or
    // chosen bill, or blanks when neither exists.
    if (linha.baixa >= 0) {
        const BaixaDePagamentos::Registro &r = m_historico[linha.baixa];
        cliente = r.codCli + QStringLiteral(" - ") + r.razaoSocial;
        // The month's first three characters and the year, e.g. a month beginning "Mar" with year
        // 2024 shows as "Mar/2024".
        mesAno = r.mes.left(3) + QLatin1Char('/') + r.ano;
        recibo = r.pagina;
    } else if (linha.cobranca >= 0) {
        const Cobranca &cobranca = m_abertas[linha.cobranca].cobranca;
        cliente = cobranca.codCli + QStringLiteral(" - ") + m_abertas[linha.cobranca].razaoSocial;
        mesAno = cobranca.mes.left(3) + QLatin1Char('/') + cobranca.ano;
        recibo = cobranca.pagina;
    }
    grade->item(i, Cliente)->setText(cliente);
    grade->item(i, Cliente)->setToolTip(cliente);
    grade->item(i, MesAno)->setText(mesAno);
    grade->item(i, Recibo)->setText(recibo);
    grade->item(i, Situacao)->setText(situacao(linha));
    grade->item(i, Situacao)->setToolTip(grade->item(i, Situacao)->text());
    m_preenchendo = preenchendo;
}

// A taken line reads "já baixado", and an unmatched one the matching's certainty. A bill the user
// picked instead of the proposal reads "escolhida". Any gap between the credit and the amount to
// pay is added after it.
QString TF_Conciliacao::situacao(const Linha &linha) const
{
    if (linha.jaBaixado)
        return QStringLiteral("já baixado");
    if (linha.cobranca < 0)
        return Conciliacao::texto(linha.proposta.certeza);
    QString texto = linha.cobranca == linha.proposta.proposta ? Conciliacao::texto(linha.proposta.certeza)
                                                              : QStringLiteral("escolhida");
    // In cents: a credit of 15000 against 120.00 to pay gives 3000, so the overpayment is shown; a
    // credit of 10000 gives -2000, and 2000 is shown as still owed.
    const qint64 diferenca = linha.credito.centavos - EmCentavos(m_abertas[linha.cobranca].cobranca.aPagar());
    if (diferenca > 0)
        texto += QStringLiteral(", pago a mais ") + reais(diferenca);
    else if (diferenca < 0)
        texto += QStringLiteral(", parcial (faltam ") + reais(-diferenca) + QLatin1Char(')');
    return texto;
}

QString TF_Conciliacao::descricao(const CobrancaEmAberto &aberta)
{
    const Cobranca &cobranca = aberta.cobranca;
    QString texto = cobranca.codCli + QStringLiteral(" - ") + aberta.razaoSocial + QStringLiteral(", ")
                    + cobranca.mes + QLatin1Char('/') + cobranca.ano;
    // The receipt is mentioned only for a bill that has a page number.
    if (!cobranca.pagina.isEmpty())
        texto += QStringLiteral(", recibo ") + cobranca.pagina;
    return texto;
}

// Checking a credit smaller than the bill's amount to pay asks first, and a refusal stores the
// line unchecked. Overpayments and unchecking never ask. mostraLinha then redraws the box from the
// stored state, which undoes the user's click on a refusal.
void TF_Conciliacao::marcacaoMudou(int i, bool marcada)
{
    Linha &linha = m_linhas[i];
    if (marcada && linha.cobranca >= 0) {
        const CobrancaEmAberto &aberta = m_abertas[linha.cobranca];
        const qint64 aPagar = EmCentavos(aberta.cobranca.aPagar());
        if (linha.credito.centavos < aPagar
            && !Confirma(QStringLiteral("Confirmar pagamento parcial de %1 na cobrança de %2, que tem %3 a pagar?")
                             .arg(reais(linha.credito.centavos), descricao(aberta), reais(aPagar)),
                         2))
            marcada = false;
    }
    linha.marcada = marcada;
    mostraLinha(i);
    mostraResumo();
}

void TF_Conciliacao::ButEscolherClick()
{
    const int i = ui->GridCREDITOS->currentRow();
    // currentRow is -1 with no selection, so nothing is chosen without a selected line.
    if (i < 0 || i >= m_linhas.size()) {
        Mensagem(QStringLiteral("Selecione o crédito cuja cobrança deseja escolher."), 2);
        return;
    }
    if (m_linhas[i].jaBaixado) {
        Mensagem(QStringLiteral("Este crédito já foi baixado."), 2);
        return;
    }
    const Linha &linha = m_linhas[i];
    // The matching's candidates first, then the bills whose amount to pay is the credit's.
    QList<int> primeiras = linha.proposta.candidatos;
    for (int b = 0; b < m_abertas.size(); ++b) {
        if (EmCentavos(m_abertas[b].cobranca.aPagar()) == linha.credito.centavos && !primeiras.contains(b))
            primeiras.append(b);
    }
    EscolhaDeCobranca escolha(QStringLiteral("de %1 em %2").arg(reais(linha.credito.centavos),
                                                                 linha.credito.data.toString(formatoData)),
                              m_abertas, primeiras, linha.cobranca, this);
    // A cancelled dialog or no bill picked leaves the line as it was.
    if (escolha.exec() != QDialog::Accepted || escolha.escolhida() < 0)
        return;
    m_linhas[i].cobranca = escolha.escolhida();
    // Cleared first so the line starts unchecked; if the partial payment is then refused, the new
    // bill stays but unchecked.
    m_linhas[i].marcada = false;
    mostraLinha(i);
    // Choosing a bill is taking it: the line is checked, a partial payment confirmed first.
    marcacaoMudou(i, true);
}

// ---- the marking ----

void TF_Conciliacao::ButConfirmarClick()
{
    // Only lines checked and not taken before are sent. Lines with no bill are counted for the
    // summary; lines with a bill but unchecked are left out silently.
    QList<BaixaDePagamentos::Baixa> baixas;
    qsizetype semPar = 0;
    for (const Linha &linha : std::as_const(m_linhas)) {
        if (linha.jaBaixado)
            continue;
        if (linha.cobranca < 0)
            ++semPar;
        else if (linha.marcada)
            baixas.append({linha.credito, m_abertas[linha.cobranca]});
    }
    if (baixas.isEmpty()) {
        Mensagem(QStringLiteral("Nenhum crédito está marcado para baixa."), 2);
        return;
    }
    if (!Confirma(QStringLiteral("Confirma a baixa de %1?")
                      .arg(quantos(baixas.size(), QStringLiteral("cobrança"), QStringLiteral("cobranças"))),
                  1))
        return;
    BaixaDePagamentos::Resultado resultado;
    try {
        CursorOcupado cursor;
        // The user recorded here goes with every credit taken, together with the statement's
        // account.
        resultado = m_baixa.baixa(m_extrato.identificacao(), baixas, UsuarioAtual);
    } catch (const DatasetError &erro) {
        // On a database error no summary is given and the proposal stays as it was, so the user
        // can try again.
        Mensagem(ComDetalhe(QStringLiteral("Nenhuma cobrança foi baixada."), erro.message()), 1);
        return;
    }
    QList<Cobranca> escritas;
    // Refused bills are reread too, since their refusal means they changed elsewhere.
    for (const auto *lista : {&resultado.baixadas, &resultado.recusadas}) {
        for (const BaixaDePagamentos::Baixa &baixa : *lista)
            escritas.append(baixa.cobranca.cobranca);
    }
    releCobrancas(escritas);

    QString resumo = quantos(resultado.baixadas.size(), QStringLiteral("cobrança baixada"), QStringLiteral("cobranças baixadas"))
                     + QStringLiteral(", ")
                     + quantos(resultado.recusadas.size(), QStringLiteral("recusada"), QStringLiteral("recusadas"))
                     + QStringLiteral(", ")
                     + quantos(semPar, QStringLiteral("crédito sem par"), QStringLiteral("créditos sem par"))
                     + QLatin1Char('.');
    if (!resultado.recusadas.isEmpty()) {
        resumo += QStringLiteral("\n\nRecusadas (a cobrança foi alterada por outro usuário ou o crédito já "
                                 "foi baixado enquanto isso):");
        for (const BaixaDePagamentos::Baixa &recusada : std::as_const(resultado.recusadas))
            resumo += QStringLiteral("\n") + descricao(recusada.cobranca);
    }
    // Proposing again turns the credits just taken into "já baixado" lines and drops the bills no
    // longer open.
    propoe();
    // Level 3 when any bill was refused, 2 otherwise.
    Mensagem(resumo, resultado.recusadas.isEmpty() ? 2 : 3);
}

void TF_Conciliacao::releCobrancas(const QList<Cobranca> &cobrancas)
{
    // The billing window, closed while this one is open, finds the bills as they are now.
    try {
        // The key is client code, month and year. The first error stops the loop, so later bills
        // in the list are not reread.
        for (const Cobranca &cobranca : cobrancas)
            F_Tabelas->TbCobranca->rereadRow({cobranca.codCli, cobranca.mes, cobranca.ano});
    } catch (const DatasetError &erro) {
        Mensagem(erro.message(), 1);
    }
}

// ---- the credits taken ----

void TF_Conciliacao::mostraHistorico()
{
    // On a database error the history is emptied and shown empty, and undoing is disabled. Row i
    // of the grid is m_historico[i], which ButDesfazerClick relies on.
    try {
        m_historico = m_baixa.historico();
    } catch (const DatasetError &erro) {
        m_historico.clear();
        Mensagem(erro.message(), 1);
    }
    QTableWidget *grade = ui->GridBAIXAS;
    grade->clearContents();
    grade->setRowCount(int(m_historico.size()));
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 0; i < m_historico.size(); ++i) {
        const BaixaDePagamentos::Registro &r = m_historico[i];
        // The record's time is shown to the minute, unlike the credit's date.
        grade->setItem(i, BaixadoEm, item(r.em.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        grade->setItem(i, Usuario, item(r.usuario));
        grade->setItem(i, DataCredito, item(r.credito.data.toString(formatoData)));
        grade->setItem(i, ValorCredito, item(FormataValor(double(r.credito.centavos) / 100.0, formatoValor), direita));
        grade->setItem(i, ClienteBaixa, item(r.codCli + QStringLiteral(" - ") + r.razaoSocial));
        grade->item(i, ClienteBaixa)->setToolTip(grade->item(i, ClienteBaixa)->text());
        grade->setItem(i, MesAnoBaixa, item(r.mes.left(3) + QLatin1Char('/') + r.ano));
        grade->setItem(i, ReciboBaixa, item(r.pagina));
        grade->setItem(i, Conta, item(r.conta));
    }
    ajustaColunas(grade, {ClienteBaixa});
    ui->ButDesfazer->setEnabled(!m_historico.isEmpty());
}

// The record is copied, not referenced, because propoe and mostraHistorico below replace
// m_historico. desfaz returns false when the bill changed after this credit was taken, and then
// nothing is reread.
void TF_Conciliacao::ButDesfazerClick()
{
    const int i = ui->GridBAIXAS->currentRow();
    if (i < 0 || i >= m_historico.size()) {
        Mensagem(QStringLiteral("Selecione a baixa a desfazer."), 2);
        return;
    }
    const BaixaDePagamentos::Registro registro = m_historico[i];
    const QString cobranca = registro.codCli + QStringLiteral(" - ") + registro.razaoSocial + QStringLiteral(", ")
                             + registro.mes + QLatin1Char('/') + registro.ano;
    if (!Confirma(QStringLiteral("Desfazer a baixa do crédito de %1 de %2 na cobrança de %3? A cobrança volta "
                                 "ao que era antes dela.")
                      .arg(reais(registro.credito.centavos), registro.credito.data.toString(formatoData), cobranca),
                  2))
        return;
    bool desfeita = false;
    try {
        CursorOcupado cursor;
        desfeita = m_baixa.desfaz(registro);
    } catch (const DatasetError &erro) {
        Mensagem(ComDetalhe(QStringLiteral("A baixa não foi desfeita."), erro.message()), 1);
        return;
    }
    if (!desfeita) {
        Mensagem(QStringLiteral("A cobrança de %1 foi alterada depois desta baixa (por outro usuário ou "
                                "por outra baixa): a baixa não foi desfeita.")
                     .arg(cobranca),
                 3);
        return;
    }
    // Only the key is filled, which is all releCobrancas uses.
    Cobranca desfeitaEm;
    desfeitaEm.codCli = registro.codCli;
    desfeitaEm.mes = registro.mes;
    desfeitaEm.ano = registro.ano;
    releCobrancas({desfeitaEm});
    // As when the window is shown: with a statement loaded its lines are rebuilt, so an undone
    // credit can be checked again.
    if (!m_linhas.isEmpty())
        propoe();
    else
        mostraHistorico();
    Mensagem(QStringLiteral("Baixa desfeita: a cobrança de %1 voltou ao que era antes dela.").arg(cobranca), 2);
}
