// The bank reconciliation window on its real widgets over a real database: a statement read,
// its credits matched to the month's bills, reviewed, marked and undone.
#include "billingtest.h"

#include "dataset.h"
#include "fConciliacao.h"
#include "fTabelas.h"
#include "formatovalor.h"
#include "leitorofx.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QLineEdit>
#include <QTimer>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Month and year of every bill the fixture makes; pagamento and naCobranca look a bill up by
// these, so a bill made for any other month is never found by them.
const QString novembro = QStringLiteral("Novembro");
const QString ano = QStringLiteral("2026");

// Column order of GridCREDITOS as the tests read it, so texto(linha, Cliente) reads index 4.
// Baixar is the checkbox column that marcada and marcavel test.
enum Coluna { Baixar, Data, Valor, Pagador, Cliente, MesAno, Recibo, Situacao };

// A credit line of the statement.
struct Credito
{
    QString id;
    QDate data;
    // Signed amount in cents; valorOfx turns it into the TRNAMT text.
    qint64 centavos;
    QString nome;
    QString memo;
};

// Writes cents as an OFX decimal with a dot. The sign is put in front and the absolute value is
// split into reais and two zero-padded cents, so 35000 gives "350.00", 5 gives "0.05" and -1290
// gives "-12.90".
QString valorOfx(qint64 centavos)
{
    return QStringLiteral("%1%2.%3").arg(centavos < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(centavos) / 100).arg(qAbs(centavos) % 100, 2, 10, QLatin1Char('0'));
}

// A statement of account 001/1234-5/56789-0 in OFX 1.x, as Brazilian banks write it: the
// credits given and a bank fee.
QByteArray extrato(const QList<Credito> &creditos)
{
    // A fixed header, sign-on and account block, then a debit fee before any credit. The tests
    // expect exactly one grid row per credit given, so this debit must never show as a row.
    QStringList linhas = {
        "OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE", "ENCODING:USASCII",
        "CHARSET:1252", "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE", "",
        "<OFX>", "<SIGNONMSGSRSV1>", "<SONRS>", "<STATUS>", "<CODE>0", "<SEVERITY>INFO", "</STATUS>",
        "<DTSERVER>20261201120000[-3:BRT]", "<LANGUAGE>POR", "</SONRS>", "</SIGNONMSGSRSV1>",
        "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1", "<STATUS>", "<CODE>0", "<SEVERITY>INFO", "</STATUS>",
        "<STMTRS>", "<CURDEF>BRL", "<BANKACCTFROM>", "<BANKID>001", "<BRANCHID>1234-5", "<ACCTID>56789-0",
        "<ACCTTYPE>CHECKING", "</BANKACCTFROM>", "<BANKTRANLIST>", "<DTSTART>20261101", "<DTEND>20261130",
        "<STMTTRN>", "<TRNTYPE>DEBIT", "<DTPOSTED>20261102", "<TRNAMT>-12.90", "<FITID>TARIFA1",
        "<MEMO>TARIFA PACOTE DE SERVICOS", "</STMTTRN>",
    };
    // Each credit becomes one STMTTRN posted at ten o'clock with the BRT offset. Its FITID, NAME
    // and MEMO come straight from the struct, so two credits with the same id share a FITID.
    for (const Credito &c : creditos) {
        linhas << "<STMTTRN>" << "<TRNTYPE>CREDIT"
               << "<DTPOSTED>" + c.data.toString(QStringLiteral("yyyyMMdd")) + "100000[-3:BRT]"
               << "<TRNAMT>" + valorOfx(c.centavos) << "<FITID>" + c.id << "<NAME>" + c.nome
               << "<MEMO>" + c.memo << "</STMTTRN>";
    }
    // Closes the transaction list and adds a ledger balance. Every list, statement and message tag
    // opened above is closed here, so a complete call always gives a well-formed statement.
    linhas << "</BANKTRANLIST>" << "<LEDGERBAL>" << "<BALAMT>1000.00" << "<DTASOF>20261130" << "</LEDGERBAL>"
           << "</STMTRS>" << "</STMTTRNRS>" << "</BANKMSGSRSV1>" << "</OFX>";
    // SGML lines are joined with CRLF, and toLatin1 gives one byte per character.
    return linhas.join(QStringLiteral("\r\n")).toLatin1();
}

// A fixture for the reconciliation window on top of BillingTest. It makes November bills, writes
// statements to the test folder, opens the window, picks a file through the scripted dialogs,
// clicks its buttons, and reads the grids, the dialog texts and the bills, both through a separate
// connection and through the program's dataset.
class ConciliacaoTest : public BillingTest
{
protected:
    // A bill of November with its receipt number and fee.
    void novembroDe(const QString &cliente, const QString &pagina, double honorario, double xerox = 0.0)
    {
        // Sets the bill's receipt number (PAGINA), fee, xerox charge (0 unless given) and issue
        // date in November of ano.
        conta(cliente, novembro, ano, {{QStringLiteral("PAGINA"), pagina}, {QStringLiteral("VR_HONO"), honorario},
                                       {QStringLiteral("VR_XEROXCO"), xerox}, {QStringLiteral("EMISSAO"), QDate(2026, 11, 5)}});
    }

    // A credit paying a bill: its receipt number and the payer's name in its texts.
    static Credito paga(const QString &id, int dia, qint64 centavos, const QString &nome, const QString &pagina)
    {
        // The name is cut to its first 32 characters before it goes to the statement. The memo
        // ends with the receipt number, which is what the tests expect the Recibo column to be a
        // suffix of.
        return {id, QDate(2026, 11, dia), centavos, nome.left(32), QStringLiteral("PIX RECEBIDO RECIBO ") + pagina};
    }

    QString grava(const QByteArray &conteudo, const QString &nome = QStringLiteral("extrato.ofx"))
    {
        // The file goes in the fixture's folder. The name defaults to extrato.ofx, so a later call
        // with the same name overwrites the earlier file.
        const QString caminho = pasta.filePath(nome);
        QFile arquivo(caminho);
        // A failed open is recorded, but the path is still returned. The QFile closes at the end
        // of scope, so the bytes are on disk before the window reads them.
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudo);
        return caminho;
    }

    TF_Conciliacao *abre()
    {
        // Logs in only when no menu exists yet, so a test that already called entra is not logged
        // in twice.
        if (!menu)
            entra();
        menu->ConciliacaoBancaria1Click();
        EXPECT_NE(F_Conciliacao, nullptr);
        // Returns null after recording the failure when the menu action made no window.
        if (!F_Conciliacao)
            return nullptr;
        // Made active and waited on until shown, so the later clicks and the modal dialogs land on
        // this window.
        QApplication::setActiveWindow(F_Conciliacao);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(F_Conciliacao));
        return F_Conciliacao;
    }

    // The statement chosen in the file chooser; the boxes shown, the chooser's left out.
    QList<ScriptedDialogs::Box> abreExtrato(const QString &caminho)
    {
        // The scripted file answer has to be queued before the click, because Abrir asks for a
        // file as soon as it is clicked.
        ScriptedDialogs::instance().answerFile(caminho);
        clica(controle(F_Conciliacao, "ButAbrir"));
        // The first box must be the file chooser with that title; it is dropped, so an empty list
        // means reading gave no message at all.
        QList<ScriptedDialogs::Box> vistas = caixas();
        EXPECT_FALSE(vistas.isEmpty());
        if (!vistas.isEmpty()) {
            EXPECT_EQ(vistas.first().kind, ScriptedDialogs::Kind::OpenFile);
            EXPECT_EQ(vistas.first().title, QStringLiteral("Abrir extrato bancário"));
            vistas.removeFirst();
        }
        return vistas;
    }

    QTableWidget *creditos() { return controle<QTableWidget>(F_Conciliacao, "GridCREDITOS"); }
    QTableWidget *baixas() { return controle<QTableWidget>(F_Conciliacao, "GridBAIXAS"); }
    QString texto(int linha, int coluna) { return creditos()->item(linha, coluna)->text(); }
    bool marcada(int linha) { return creditos()->item(linha, Baixar)->checkState() == Qt::Checked; }
    // A row is checkable only while its Baixar item carries the user-checkable flag. The SemPar
    // rows and the rows already taken lack it.
    bool marcavel(int linha) { return creditos()->item(linha, Baixar)->flags().testFlag(Qt::ItemIsUserCheckable); }
    int marcadas()
    {
        // Counts the checked Baixar items over every row; this is 0 on an empty grid.
        int n = 0;
        for (int linha = 0; linha < creditos()->rowCount(); ++linha)
            n += marcada(linha) ? 1 : 0;
        return n;
    }

    // Confirmar, its question answered Sim when it asks one; the boxes it showed.
    QStringList confirma(bool pergunta = true)
    {
        // Pass false when Confirmar shows no question, for example when nothing is marked;
        // otherwise an unused Sim answer is left queued.
        if (pergunta)
            ScriptedDialogs::instance().answerQuestion(true);
        clica(controle(F_Conciliacao, "ButConfirmar"));
        return textos();
    }

    // "dd/MM/yyyy valor" of a bill as another user reads it, "-" for a null.
    QString pagamento(const QString &cliente)
    {
        // Reads through a connection of its own, so it sees only what the window wrote to the
        // database. It returns "sem cobrança" when the query fails or finds no bill. An unpaid
        // bill gives "- -", since both fields are null.
        QSqlQuery query(banco.open());
        query.prepare(QStringLiteral("SELECT DT_LIQUIDA, VR_PAGO FROM COBRANCA WHERE COD_CLI = ? AND MES = ? AND ANO = ?"));
        query.addBindValue(cliente);
        query.addBindValue(novembro);
        query.addBindValue(ano);
        if (!query.exec() || !query.next())
            return QStringLiteral("sem cobrança");
        // Amounts use the "0.00" mask, which the tests expect to print 350.0 as "350,00".
        return (query.value(0).isNull() ? QStringLiteral("-") : query.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")))
               + QLatin1Char(' ') + (query.value(1).isNull() ? QStringLiteral("-") : FormataValor(query.value(1).toDouble(), QStringLiteral("0.00")));
    }

    // The same as the program's bills store shows it to the billing window.
    static QString naCobranca(const QString &cliente)
    {
        // Reads the program's own bills dataset instead of the database, which shows whether the
        // window brought that dataset up to date. The text has the same format as pagamento, so
        // both are compared against one expected string.
        Dataset *cobranca = F_Tabelas->TbCobranca;
        if (!cobranca->locate({QStringLiteral("COD_CLI"), QStringLiteral("MES"), QStringLiteral("ANO")}, {cliente, novembro, ano}))
            return QStringLiteral("sem cobrança");
        const QVariant data = cobranca->fieldValue(QStringLiteral("DT_LIQUIDA"));
        const QVariant pago = cobranca->fieldValue(QStringLiteral("VR_PAGO"));
        return (data.isNull() ? QStringLiteral("-") : data.toDate().toString(QStringLiteral("dd/MM/yyyy")))
               + QLatin1Char(' ') + (pago.isNull() ? QStringLiteral("-") : FormataValor(pago.toDouble(), QStringLiteral("0.00")));
    }

    static QString esperado(const Credito &c)
    {
        // The posting date and amount a bill should carry once paid by this credit. For example,
        // 35000 cents gives "350,00" after the credit's date.
        return c.data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + FormataValor(double(c.centavos) / 100.0, QStringLiteral("0.00"));
    }

    // Three bills (ALF 350,00, BET 120,00, CAS 200,00) and a statement that pays each in full.
    QList<Credito> tresPagas()
    {
        // The three receipt numbers match the memos of the three credits below, so each credit is
        // tied to exactly one bill in full.
        novembroDe(QStringLiteral("ALF"), QStringLiteral("000301"), 350.0);
        novembroDe(QStringLiteral("BET"), QStringLiteral("000302"), 120.0);
        novembroDe(QStringLiteral("CAS"), QStringLiteral("000303"), 200.0);
        return {paga(QStringLiteral("A1"), 10, 35000, QStringLiteral("ALFA COMERCIO"), QStringLiteral("000301")),
                paga(QStringLiteral("B1"), 11, 12000, QStringLiteral("BETA SERVICOS"), QStringLiteral("000302")),
                paga(QStringLiteral("C1"), 12, 20000, QStringLiteral("CASA NOVA"), QStringLiteral("000303"))};
    }

    int linhaDe(const QString &cliente)
    {
        for (int linha = 0; linha < creditos()->rowCount(); ++linha) {
            // The code is matched with a trailing space, so "C1" can never match a row of "C10".
            if (texto(linha, Cliente).startsWith(cliente + QLatin1Char(' ')))
                return linha;
        }
        // Records a failure when no row has the client and returns row 0, so the calls that follow
        // still have a row to read.
        ADD_FAILURE() << "sem linha de " << cliente.toStdString();
        return 0;
    }
};

} // namespace

// A month of forty bills and a statement of forty credits: thirty-seven paid in full (one with
// interest), one partial, two that pay nothing of the office. The sure ones come checked, the
// partial one asks before it is taken, and the same statement read again proposes nothing.
TEST_F(ConciliacaoTest, AMonthsStatementMarksItsBillsPaidOnceAndOnlyOnce)
{
    QList<Credito> extratoDoMes;
    QStringList clientes;
    // Bill 37 is paid 2,50 over its total, and bill 38 is paid 50,00 under it.
    qint64 juros = 250;
    qint64 falta = 5000;
    for (int i = 1; i <= 40; ++i) {
        // Codes run from C01 to C40, zero-padded so their order follows i.
        const QString codigo = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString razao = QStringLiteral("EMPRESA %1 DE TESTES").arg(codigo);
        // Receipt numbers run from 000201 to 000240, six digits with leading zeros.
        const QString pagina = QStringLiteral("%1").arg(200 + i, 6, 10, QLatin1Char('0'));
        // Fees run from 105,00 to 300,00. Every third bill also carries 4,50 of xerox, so for i =
        // 3 the bill is 115,00 plus 4,50.
        const double honorario = 100.0 + 5.0 * i;
        const double xerox = i % 3 == 0 ? 4.5 : 0.0;
        cliente(codigo, razao, QStringLiteral("0001"));
        novembroDe(codigo, pagina, honorario, xerox);
        clientes.append(codigo);
        // The credit is the bill's fee plus xerox in cents, the amount that pays it in full before
        // the adjustments for bills 37 and 38.
        qint64 centavos = EmCentavos(honorario) + EmCentavos(xerox);
        if (i == 37)
            centavos += juros;
        if (i == 38)
            centavos -= falta;
        // Only bills 1 to 38 get a credit, so bills 39 and 40 must stay unpaid. The day 1 + i % 28
        // always falls between 1 and 28, so i = 28 posts on day 1.
        if (i <= 38)
            extratoDoMes.append(paga(QStringLiteral("FIT%1").arg(i), 1 + i % 28, centavos, razao, pagina));
    }
    // Two credits with neither a receipt nor a known name; they are expected to show as SemPar and
    // to stay uncheckable.
    extratoDoMes.append({QStringLiteral("FIT-X1"), QDate(2026, 11, 20), 1234, QStringLiteral("FULANO DE TAL"), QStringLiteral("TED RECEBIDA")});
    extratoDoMes.append({QStringLiteral("FIT-X2"), QDate(2026, 11, 21), 5678, QStringLiteral("SICRANO SILVA"), QStringLiteral("DOC RECEBIDO")});
    const QString caminho = grava(extrato(extratoDoMes));

    entra();
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("ConciliacaoBancaria1"))->isEnabled());
    abre();
    // Reading a good statement shows no box at all.
    EXPECT_TRUE(abreExtrato(caminho).isEmpty());
    // The three labels come from BANKID, BRANCHID and ACCTID of the statement.
    EXPECT_EQ(controle<QLabel>(F_Conciliacao, "LabelBANCO")->text(), QStringLiteral("Banco: 001"));
    EXPECT_EQ(controle<QLabel>(F_Conciliacao, "LabelAGENCIA")->text(), QStringLiteral("Agência: 1234-5"));
    EXPECT_EQ(controle<QLabel>(F_Conciliacao, "LabelCONTA")->text(), QStringLiteral("Conta: 56789-0"));
    auto *progresso = controle<QProgressBar>(F_Conciliacao, "Gauge1");
    // After reading, the progress bar stands at its maximum.
    EXPECT_EQ(progresso->value(), progresso->maximum());

    // Rows follow statement order without the fee, so row i is credit i and, for the first 38
    // rows, client i.
    ASSERT_EQ(creditos()->rowCount(), extratoDoMes.size());
    // On the demo users' 900x600 screen every column shows, none scrolled out of sight.
    const QSize tela900 = tela(QStringLiteral("900x600"))->availableGeometry().size();
    EXPECT_LE(F_Conciliacao->width(), tela900.width());
    EXPECT_LE(F_Conciliacao->height() + 30, tela900.height());  // and its title bar
    EXPECT_LE(creditos()->horizontalHeader()->length(), creditos()->viewport()->width());
    for (int linha = 0; linha < extratoDoMes.size(); ++linha) {
        const Credito &c = extratoDoMes[linha];
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(texto(linha, Data), c.data.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(texto(linha, Valor), FormataValor(double(c.centavos) / 100.0, QStringLiteral("#,###,##0.00")));
        EXPECT_TRUE(texto(linha, Pagador).contains(c.nome));
        EXPECT_TRUE(texto(linha, Pagador).contains(c.memo));
        if (linha < 38) {
            EXPECT_TRUE(texto(linha, Cliente).startsWith(clientes[linha] + QLatin1Char(' ')));
            EXPECT_EQ(texto(linha, MesAno), QStringLiteral("Nov/") + ano);
            EXPECT_TRUE(c.memo.endsWith(texto(linha, Recibo)));
            EXPECT_TRUE(texto(linha, Situacao).startsWith(Conciliacao::texto(Conciliacao::Certeza::Certo)));
        } else {
            EXPECT_EQ(texto(linha, Cliente), QString());
            EXPECT_EQ(texto(linha, Situacao), Conciliacao::texto(Conciliacao::Certeza::SemPar));
            EXPECT_FALSE(marcavel(linha));
        }
        // Rows 0 to 36 come checked. Row 37, the partial one, and the two SemPar rows do not.
        EXPECT_EQ(marcada(linha), linha < 37);
    }
    // Row 36 is bill 37, whose extra 250 cents show as 2,50 paid over.
    EXPECT_TRUE(texto(36, Situacao).endsWith(QStringLiteral("pago a mais R$ ") + FormataValor(juros / 100.0, QStringLiteral("#,###,##0.00"))));
    EXPECT_TRUE(texto(37, Situacao).contains(QStringLiteral("parcial")));

    // The partial payment is taken once confirmed.
    ScriptedDialogs::instance().answerQuestion(true);
    creditos()->item(37, Baixar)->setCheckState(Qt::Checked);
    const QStringList pergunta = textos();
    ASSERT_EQ(pergunta.size(), 1);
    EXPECT_TRUE(pergunta.first().startsWith(QStringLiteral("Confirmar pagamento parcial")));
    EXPECT_TRUE(marcada(37));
    EXPECT_EQ(controle<QLabel>(F_Conciliacao, "LabelMENS")->text(), QStringLiteral("40 créditos, 38 marcados para baixar, 0 já baixados antes"));

    // Confirmar asks one question and then shows one summary. The two rows without a bill count as
    // credits without a pair.
    const QStringList vistas = confirma();
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas[0], QStringLiteral("Confirma a baixa de 38 cobranças?"));
    EXPECT_EQ(vistas[1], QStringLiteral("38 cobranças baixadas, 0 recusadas, 2 créditos sem par."));
    // Each of the 38 bills carries its own credit's date and amount, including the overpaid one
    // and the partial one. Bills 39 and 40 stay null in both views.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(clientes[i].toStdString());
        const QString pago = i < 38 ? esperado(extratoDoMes[i]) : QStringLiteral("- -");
        EXPECT_EQ(pagamento(clientes[i]), pago);
        EXPECT_EQ(naCobranca(clientes[i]), pago);  // as the billing window will show it
    }
    EXPECT_EQ(baixas()->rowCount(), 38);

    // The same statement again: every credit taken shows so and none can be checked.
    const QList<ScriptedDialogs::Box> deNovo = abreExtrato(caminho);
    ASSERT_EQ(deNovo.size(), 1);
    EXPECT_TRUE(deNovo.first().text.startsWith(QStringLiteral("38 créditos deste extrato já foram baixados antes")));
    EXPECT_EQ(marcadas(), 0);
    for (int linha = 0; linha < 38; ++linha) {
        EXPECT_EQ(texto(linha, Situacao), QStringLiteral("já baixado"));
        EXPECT_TRUE(texto(linha, Cliente).startsWith(clientes[linha] + QLatin1Char(' ')));  // the bill it paid
        EXPECT_FALSE(marcavel(linha));
    }
    // With nothing marked, Confirmar asks no question and shows only this box.
    EXPECT_EQ(confirma(false), QStringList{QStringLiteral("Nenhum crédito está marcado para baixa.")});
}

TEST_F(ConciliacaoTest, ABillAnotherUserChangedAfterTheReadingIsRefusedAndNamed)
{
    const QString caminho = grava(extrato(tresPagas()));
    abre();
    EXPECT_TRUE(abreExtrato(caminho).isEmpty());
    // All three credits pay their bills in full, so all three come checked.
    EXPECT_EQ(marcadas(), 3);
    // Another user adds a charge to BET's bill while the statement is under review.
    {
        // A separate connection that commits its change, so the window's bill changes under it
        // after the reading.
        QSqlDatabase db = banco.open();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE COBRANCA SET VR_XEROXCO = 3 WHERE COD_CLI = 'BET'")));
        db.commit();
    }

    // The summary counts 2 taken and 1 refused, and names BET. BET's bill stays unpaid and keeps
    // the xerox charge the other user set.
    const QStringList vistas = confirma();
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas[1], QStringLiteral("2 cobranças baixadas, 1 recusada, 0 créditos sem par.\n\n"
                                        "Recusadas (a cobrança foi alterada por outro usuário ou o crédito já foi "
                                        "baixado enquanto isso):\nBET - BETA SERVICOS, Novembro/2026, recibo 000302"));
    EXPECT_EQ(pagamento(QStringLiteral("ALF")), QStringLiteral("10/11/2026 350,00"));
    EXPECT_EQ(pagamento(QStringLiteral("BET")), QStringLiteral("- -"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT VR_XEROXCO FROM COBRANCA WHERE COD_CLI = 'BET'")).value(0).value(0).toDouble(), 3.0);
    EXPECT_EQ(naCobranca(QStringLiteral("BET")), QStringLiteral("- -"));
    // Proposed again, now with what another user left on it.
    const int bet = linhaDe(QStringLiteral("BET"));
    EXPECT_NE(texto(bet, Situacao), QStringLiteral("já baixado"));
    EXPECT_TRUE(texto(bet, Situacao).contains(QStringLiteral("parcial")));
}

TEST_F(ConciliacaoTest, UndoingAMarkingRestoresTheBillEverywhere)
{
    const QString caminho = grava(extrato(tresPagas()));
    // ALF also gets an October bill with the same fee, and the checks below all read November's.
    conta(QStringLiteral("ALF"), QStringLiteral("Outubro"), ano, {{QStringLiteral("VR_HONO"), 350.0}});
    abre();
    abreExtrato(caminho);
    confirma();
    ASSERT_EQ(pagamento(QStringLiteral("ALF")), QStringLiteral("10/11/2026 350,00"));

    QTableWidget *feitas = baixas();
    ASSERT_EQ(feitas->rowCount(), 3);
    int alf = -1;
    for (int linha = 0; linha < feitas->rowCount(); ++linha) {
        // Column 4 of GridBAIXAS is read as the client column, matched by the code followed by a
        // space.
        if (feitas->item(linha, 4)->text().startsWith(QStringLiteral("ALF ")))
            alf = linha;
    }
    ASSERT_GE(alf, 0);
    // Desfazer acts on the current row of GridBAIXAS, so ALF's row is made current first.
    feitas->setCurrentCell(alf, 0);
    // Sim is queued for Desfazer's question; a second box then reports the undoing.
    ScriptedDialogs::instance().answerQuestion(true);
    clica(controle(F_Conciliacao, "ButDesfazer"));
    const QStringList vistas = textos();
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("Desfazer a baixa do crédito de R$ 350,00 de 10/11/2026")));
    EXPECT_TRUE(vistas[1].startsWith(QStringLiteral("Baixa desfeita")));

    EXPECT_EQ(pagamento(QStringLiteral("ALF")), QStringLiteral("- -"));
    EXPECT_EQ(naCobranca(QStringLiteral("ALF")), QStringLiteral("- -"));
    // Undoing ALF leaves BET's payment and the other rows of GridBAIXAS as they were.
    EXPECT_EQ(pagamento(QStringLiteral("BET")), QStringLiteral("11/11/2026 120,00"));
    EXPECT_EQ(baixas()->rowCount(), 2);
    // The credit is free again: the review proposes it anew.
    const int linha = linhaDe(QStringLiteral("ALF"));
    EXPECT_NE(texto(linha, Situacao), QStringLiteral("já baixado"));
    EXPECT_TRUE(marcavel(linha));
}

// A credit nothing ties to a bill: the user finds the client's bill in the chooser, and the
// partial payment it makes is taken once confirmed.
TEST_F(ConciliacaoTest, TheUserChoosesTheBillACreditPays)
{
    novembroDe(QStringLiteral("ALF"), QStringLiteral("000301"), 350.0);
    novembroDe(QStringLiteral("BET"), QStringLiteral("000302"), 120.0);
    // 100,00 with no receipt number and a name no client has, so reading ties it to no bill.
    const Credito terceiro = {QStringLiteral("T1"), QDate(2026, 11, 15), 10000, QStringLiteral("JOAO DA SILVA"),
                              QStringLiteral("TED RECEBIDA")};
    abre();
    abreExtrato(grava(extrato({terceiro})));
    ASSERT_EQ(creditos()->rowCount(), 1);
    ASSERT_EQ(texto(0, Cliente), QString());

    // The chooser is a dialog of its own, answered once it shows.
    bool escolheu = false;
    // The chooser runs modal and blocks the click until it closes. This timer fires inside that
    // dialog's event loop every 10 ms, acts only once the active modal is F_EscolhaDeCobranca, and
    // stops itself so it answers just once.
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *escolha = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!escolha || escolha->objectName() != QStringLiteral("F_EscolhaDeCobranca"))
            return;
        espera.stop();
        // Searching for BETA leaves BET's bill to choose, and ButEscolher takes it.
        escolha->findChild<QLineEdit *>(QStringLiteral("EditPROCURA"))->setText(QStringLiteral("BETA"));
        escolha->findChild<QPushButton *>(QStringLiteral("ButEscolher"))->click();
        escolheu = true;
    });
    espera.start();
    // Escolher acts on the current row of the credits grid, the only one here.
    creditos()->setCurrentCell(0, Pagador);
    // Choosing a bill worth more than the credit asks a question, so Sim is queued before the
    // click.
    ScriptedDialogs::instance().answerQuestion(true);
    clica(controle(F_Conciliacao, "ButEscolher"));
    // Set only from inside the timer, this shows that the chooser opened and was answered.
    ASSERT_TRUE(escolheu);
    const QStringList pergunta = textos();
    ASSERT_EQ(pergunta.size(), 1);
    // The credit of 100,00 set against BET's bill of 120,00 makes a partial payment with 20,00
    // still due.
    EXPECT_EQ(pergunta.first(), QStringLiteral("Confirmar pagamento parcial de R$ 100,00 na cobrança de "
                                               "BET - BETA SERVICOS, Novembro/2026, recibo 000302, que tem "
                                               "R$ 120,00 a pagar?"));
    EXPECT_TRUE(texto(0, Cliente).startsWith(QStringLiteral("BET ")));
    EXPECT_EQ(texto(0, Situacao), QStringLiteral("escolhida, parcial (faltam R$ 20,00)"));
    EXPECT_TRUE(marcada(0));

    // The first text is Confirmar's question, and value(1) is the summary.
    EXPECT_EQ(confirma().value(1), QStringLiteral("1 cobrança baixada, 0 recusadas, 0 créditos sem par."));
    EXPECT_EQ(pagamento(QStringLiteral("BET")), esperado(terceiro));
    EXPECT_EQ(pagamento(QStringLiteral("ALF")), QStringLiteral("- -"));
}

TEST_F(ConciliacaoTest, AFileThatIsNoStatementIsToldAndNothingIsWritten)
{
    // A text that is no statement at all, and a real statement cut at 900 bytes. tresPagas also
    // makes bills, so there is something a wrong read could pay.
    const QByteArray conteudos[] = {
        QByteArrayLiteral("isto não é um extrato"),
        extrato(tresPagas()).left(900),  // cut short
    };
    abre();
    for (const QByteArray &conteudo : conteudos) {
        QString motivo;
        // The reader's own message is taken as the expected text, so the window's error box is
        // checked against it and not against a fixed wording.
        try {
            LeitorOfx::le(conteudo);
        } catch (const ErroDeExtrato &erro) {
            motivo = erro.message();
        }
        // Each input must fail in the reader.
        ASSERT_FALSE(motivo.isEmpty());
        // Reading the bad file gives only an error box with the reader's message, leaves the grid
        // empty, and leaves nothing to confirm.
        const QList<ScriptedDialogs::Box> vistas = abreExtrato(grava(conteudo, QStringLiteral("ruim.ofx")));
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_EQ(vistas.first().icon, Dialogs::Icon::Error);
        EXPECT_EQ(vistas.first().text, motivo);
        EXPECT_EQ(creditos()->rowCount(), 0);
        EXPECT_EQ(confirma(false), QStringList{QStringLiteral("Nenhum crédito está marcado para baixa.")});
    }
    // After both failed reads, no credit is recorded as taken and no bill has a paid amount.
    EXPECT_TRUE(linhas(QStringLiteral("SELECT 1 FROM CREDITO_BAIXADO")).isEmpty());
    EXPECT_TRUE(linhas(QStringLiteral("SELECT 1 FROM COBRANCA WHERE VR_PAGO IS NOT NULL")).isEmpty());
}

TEST_F(ConciliacaoTest, ADatabaseWithoutTheTableOfCreditsTakenIsToldToBeUpdated)
{
    // The table is dropped before the login, and execute is expected to return an empty text.
    ASSERT_EQ(banco.execute(QStringLiteral("DROP TABLE CREDITO_BAIXADO")), QString());
    entra();
    menu->ConciliacaoBancaria1Click();
    // Without the table the window is not made. One warning asks for the database to be updated,
    // and the menu stays usable.
    EXPECT_EQ(F_Conciliacao, nullptr);
    const QList<ScriptedDialogs::Box> vistas = caixas();
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas.first().icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(vistas.first().text.contains(QStringLiteral("Atualize a base de dados no Kelvanor")));
    EXPECT_TRUE(menu->isEnabled());
}
