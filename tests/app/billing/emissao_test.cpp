// The general issuance and deletion window on its real widgets over a real database.
#include "billingtest.h"

#include "dataset.h"
#include "dataseterror.h"
#include "fEmissao.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "recordingplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// The month exactly as the combo lists it. The uppercase "MARÇO" is refused as an incorrect month,
// so spelling and case matter here.
const QString marco = QStringLiteral("Março");
// The closing line of the memo whenever a run meets clients already billed for the month and year.
const QString observacao = QStringLiteral(
    "Obs.: Os clientes acima relacionados já possuem cobrança emitida para o mês e o ano informado.");

class EmissaoTest : public BillingTest
{
protected:
    // Logs in only the first time, because menu is null until then, so a test that opens the
    // window twice keeps its session. Waiting for the window to be exposed lets the focus checks
    // see real focus changes.
    TF_Emissao *abre()
    {
        if (!menu)
            entra();
        menu->Emisso1Click();
        EXPECT_NE(F_Emissao, nullptr);
        QApplication::setActiveWindow(F_Emissao);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(F_Emissao));
        return F_Emissao;
    }

    QWidget *w(const char *nome) { return controle(F_Emissao, nome); }
    QLineEdit *ano() { return controle<QLineEdit>(F_Emissao, "EditANO"); }
    QComboBox *mes() { return controle<QComboBox>(F_Emissao, "ComboBoxMES"); }
    // Splitting an empty memo yields one empty string, which is how a cleared window is checked.
    QStringList memo() { return controle<QPlainTextEdit>(F_Emissao, "MemoOCORRENCIA")->toPlainText().split(QLatin1Char('\n')); }
    QString resumo() { return controle<QLabel>(F_Emissao, "LabelMENS")->text(); }

    // Empty arguments clear the month or year, as the validation cases need.
    void informa(const QString &m, const QString &a)
    {
        mes()->setEditText(m);
        ano()->setText(a);
    }

    // An issuance answered Sim; returns its question.
    QString emite(const QString &m, const QString &a)
    {
        informa(m, a);
        ScriptedDialogs::instance().answerQuestion(true);
        clica(w("ButEmitir"));
        const QList<ScriptedDialogs::Box> caixa = caixas();
        EXPECT_FALSE(caixa.isEmpty());
        return caixa.isEmpty() ? QString() : caixa.first().text;
    }

    // Only bills numbered above 000041, the number the first test gives by hand, so the hand bill
    // stays out. Numbers are zero-padded six-digit text, so text order matches numeric order.
    QList<QVariantList> novas()
    {
        return linhas(QStringLiteral("SELECT COD_CLI, ANO, NMES, EMISSAO, PAGINA, VR_HONO FROM COBRANCA "
                                     "WHERE PAGINA > '000041' ORDER BY PAGINA"));
    }
};

// The row expected for a bill created by the run for Março of "24": the year and month as stored
// two-digit text, emitted today, with the given number and fee.
QVariantList nova(const char *cliente, const char *pagina, double honorario)
{
    return {QString::fromLatin1(cliente), QStringLiteral("24"), QStringLiteral("03"), QDate::currentDate(),
            QString::fromLatin1(pagina), honorario};
}

} // namespace

TEST_F(EmissaoTest, NewBillsTakeTheNextNumbersInTheWalkAndBilledClientsAreListed)
{
    // DEL gets fee code 0001, the code that yields 350.0 in the expected rows.
    cliente(QStringLiteral("DEL"), QStringLiteral("DELTA"), QStringLiteral("0001"));
    // BET was billed by hand with a fee of its own; the highest number is 000041.
    conta(QStringLiteral("BET"), marco, QStringLiteral("24"), {{QStringLiteral("PAGINA"), QStringLiteral("000041")}, {QStringLiteral("VR_HONO"), 77.0}});
    abre();
    // The menu stays disabled while the window is open; it is enabled again only when the window
    // closes.
    EXPECT_FALSE(menu->isEnabled());
    // The question repeats the year as typed, "24". The new numbers follow 000041 in client order
    // and skip BET, which is already billed: ALF 000042, CAS 000043, DEL 000044.
    EXPECT_EQ(emite(marco, QStringLiteral("24")), QStringLiteral("Confirma a emissão geral da cobrança do mês de Março e ano de 24?"));
    // The year as typed; the client whose fee code matches no value is billed 0.
    EXPECT_EQ(novas(), (QList<QVariantList>{nova("ALF", "000042", 350.0), nova("CAS", "000043", 0.0),
                                            nova("DEL", "000044", 350.0)}));
    // Only BET is listed, with the fee of its own bill, 77,00, written with a decimal comma.
    EXPECT_EQ(memo(), (QStringList{QStringLiteral("1 => BET - BETA SERVICOS          => Valor: 77,00"), QStringLiteral(" "),
                                   QStringLiteral("Total de Ocorrências: 1"), QStringLiteral(" "), observacao}));
    // Four clients were read and three bills created: the client already billed counts as searched
    // but not issued.
    EXPECT_EQ(resumo(), QStringLiteral("=> Total de Clientes pesquisados: 4       => Total de Emissões: 3"));
    auto *progresso = controle<QProgressBar>(F_Emissao, "Gauge1");
    EXPECT_EQ(progresso->value(), progresso->maximum());
    // One hand bill plus three new ones gives 4 rows in the program's own dataset, so the run
    // refreshes it.
    EXPECT_EQ(F_Tabelas->TbCobranca->recordCount(), 4);  // the new bills are in the program too
    EXPECT_TRUE(w("ButEmitir")->isEnabled());

    // A second run creates nothing and lists every client with the fee of its bill.
    emite(marco, QStringLiteral("24"));
    // The second run adds no bill. Every client is now listed as already billed, in code order
    // with its bill's fee, and the summary counts 0 emissions.
    EXPECT_EQ(novas().size(), 3);
    EXPECT_EQ(memo(), (QStringList{QStringLiteral("1 => ALF - ALFA COMERCIO          => Valor: 350,00"),
                                   QStringLiteral("2 => BET - BETA SERVICOS          => Valor: 77,00"),
                                   QStringLiteral("3 => CAS - CASA NOVA          => Valor: 0,00"),
                                   QStringLiteral("4 => DEL - DELTA          => Valor: 350,00"), QStringLiteral(" "),
                                   QStringLiteral("Total de Ocorrências: 4"), QStringLiteral(" "), observacao}));
    EXPECT_EQ(resumo(), QStringLiteral("=> Total de Clientes pesquisados: 4       => Total de Emissões: 0"));
}

TEST_F(EmissaoTest, EachNewBillIsDueOnItsClientsDayElseTheOfficesInTheMonthIssued)
{
    // ALF gets day 31 and CAS day 5; BET keeps no day of its own.
    for (const char *comando : {"UPDATE CLIENTES SET DIA_VENCIMENTO = 31 WHERE CODIGO = 'ALF'",
                                "UPDATE CLIENTES SET DIA_VENCIMENTO = 5 WHERE CODIGO = 'CAS'"})
        ASSERT_TRUE(banco.execute(QString::fromLatin1(comando)).isEmpty()) << comando;
    // The office's K_DIA_VENCIMENTO of 10 is what BET falls back on.
    inserir(QStringLiteral("PARA_SIS"), {QStringLiteral("K_PROPRIET"), QStringLiteral("K_DIA_VENCIMENTO")},
            {QStringLiteral("ESCRITÓRIO"), 10});
    abre();
    emite(QStringLiteral("Fevereiro"), QStringLiteral("2028"));
    // February 2028 has 29 days, so ALF's day 31 becomes 29 February. BET falls back to the
    // office's 10, and CAS keeps its 5.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD_CLI, VENCIMENTO FROM COBRANCA ORDER BY COD_CLI")),
              (QList<QVariantList>{{QStringLiteral("ALF"), QDate(2028, 2, 29)},
                                   {QStringLiteral("BET"), QDate(2028, 2, 10)},
                                   {QStringLiteral("CAS"), QDate(2028, 2, 5)}}));
}

TEST_F(EmissaoTest, ClientsAddedByAnotherUserAfterTheLoginAreBilledAndListed)
{
    // The window is opened, and the clients are read, before DEL and fee code 0003 exist.
    abre();
    // Once this program has read the clients, another user adds one with a new fee value.
    inserir(QStringLiteral("VALORES"), {QStringLiteral("CODIGO_HO"), QStringLiteral("VR_HONORA")},
            {QStringLiteral("0003"), 410.0});
    cliente(QStringLiteral("DEL"), QStringLiteral("DELTA"), QStringLiteral("0003"));
    // DEL is billed at 410.0, the value added later, so the run reads clients and fee values
    // afresh.
    emite(marco, QStringLiteral("24"));
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("ALF Março 24 000001"), QStringLiteral("BET Março 24 000002"),
                                       QStringLiteral("CAS Março 24 000003"), QStringLiteral("DEL Março 24 000004")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT VR_HONO FROM COBRANCA WHERE COD_CLI = 'DEL'")),
              (QList<QVariantList>{{410.0}}));
    EXPECT_EQ(resumo(), QStringLiteral("=> Total de Clientes pesquisados: 4       => Total de Emissões: 4"));

    // The deletion lists a bill of a client added since with the client's name.
    cliente(QStringLiteral("EPS"), QStringLiteral("EPSILON"), QStringLiteral("0001"));
    // EPS's bill is the only paid one of the month. With the checkbox as the window opens, the
    // deletion takes paid bills only, so the run's four unpaid bills are not listed.
    conta(QStringLiteral("EPS"), marco, QStringLiteral("24"), {{QStringLiteral("DT_LIQUIDA"), QDate(2024, 4, 10)}});
    informa(marco, QStringLiteral("24"));
    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButExcluir"));
    caixas();
    // The year shows as stored, "24". The bill was given no fee, hence 0,00.
    EXPECT_EQ(memo(), QStringList{QStringLiteral("1 => EPS - EPSILON => Março/24         => Valor: 0,00")});
}

TEST_F(EmissaoTest, MonthAndYearAreCheckedBeforeAnything)
{
    abre();
    using Icon = Dialogs::Icon;
    struct Caso {
        const char *botao;
        QString mes, ano, mensagem;
        Icon icone;
        const char *foco;
    };
    // An empty month is checked before the year. An incorrect month shows an error icon when
    // issuing but an information icon when deleting.
    const Caso casos[] = {
        {"ButEmitir", {}, QStringLiteral("2024"), QStringLiteral("Necessário informar o mês para cobrança!"), Icon::Information, "ComboBoxMES"},
        {"ButEmitir", marco, {}, QStringLiteral("Necessário informar o ano para cobrança!"), Icon::Information, "EditANO"},
        {"ButEmitir", QStringLiteral("MARÇO"), QStringLiteral("2024"), QStringLiteral("Mês incorreto!"), Icon::Error, "ComboBoxMES"},
        {"ButExcluir", {}, QStringLiteral("2024"), QStringLiteral("Necessário informar o mês para exclusão!"), Icon::Information, "ComboBoxMES"},
        {"ButExcluir", marco, {}, QStringLiteral("Necessário informar o ano para exclusão!"), Icon::Information, "EditANO"},
        {"ButExcluir", QStringLiteral("MARÇO"), QStringLiteral("2024"), QStringLiteral("Mês incorreto!"), Icon::Information, "ComboBoxMES"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Focus starts on ButFechar in each case, so the move of focus to the field at fault can
        // be seen.
        w("ButFechar")->setFocus();
        informa(c.mes, c.ano);
        static_cast<QPushButton *>(w(c.botao))->click();
        const QList<ScriptedDialogs::Box> caixa = caixas();
        ASSERT_EQ(caixa.size(), 1);
        EXPECT_EQ(caixa[0].text, c.mensagem);
        EXPECT_EQ(caixa[0].icon, c.icone);
        EXPECT_EQ(foco(), w(c.foco));
    }
    // No case wrote a bill.
    EXPECT_EQ(gravadas(), QStringList());
}

TEST_F(EmissaoTest, AStopRequestBetweenTwoClientsEndsTheRunWhenConfirmed)
{
    abre();
    // The declined round runs first, then the confirmed one, on the same window.
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma);
        // The table is emptied through the test's own connection, so both program datasets are
        // refreshed to drop the previous round's rows.
        QSqlQuery(banco.open()).exec(QStringLiteral("DELETE FROM COBRANCA"));
        F_Tabelas->TbCobranca->refresh();
        F_Tabelas->TbPesqCobranca->refresh();
        // The user presses Cancelar once the progress shows the first client done.
        bool pedido = false;
        auto *progresso = controle<QProgressBar>(F_Emissao, "Gauge1");
        // When the progress first reaches 1, after the first client, a zero-delay timer queues a
        // click on Cancelar. The click then runs from the event loop the run keeps turning,
        // between two clients, not inside the signal handler.
        const auto ligacao = QObject::connect(progresso, &QProgressBar::valueChanged, F_Emissao, [&](int valor) {
            if (valor == 1 && !pedido) {
                pedido = true;
                QTimer::singleShot(0, F_Emissao, [this] { clica(w("ButCancelar")); });
            }
        });
        informa(marco, QStringLiteral("2024"));
        ScriptedDialogs::instance().answerQuestion(true);
        // Answers are used in order: Sim for the issuance question, then confirma for the stop
        // question.
        ScriptedDialogs::instance().answerQuestion(confirma);
        clica(w("ButEmitir"));
        // Disconnecting keeps the next round from having two handlers.
        QObject::disconnect(ligacao);
        const QStringList t = textos();
        // Two texts: the issuance question and the stop question.
        ASSERT_EQ(t.size(), 2);
        EXPECT_EQ(t[1], QStringLiteral("Confirma a suspensão da emissão de cobrança?"));
        // When confirmed, the run ends after the first client's bill; when declined, it goes on to
        // all three.
        EXPECT_EQ(gravadas().size(), confirma ? 1 : 3);
        EXPECT_EQ(F_Tabelas->TbCobranca->recordCount(), confirma ? 1 : 3);  // the stopped run's bill too
        EXPECT_FALSE(F_Emissao->EmissaoAtiva());
        EXPECT_TRUE(w("ButEmitir")->isEnabled());
        if (confirma) {  // stopped and cleared: no summary
            EXPECT_EQ(resumo(), QString());
            EXPECT_EQ(memo(), QStringList{QString()});
            EXPECT_EQ(mes()->currentText(), QString());
            EXPECT_EQ(ano()->text(), anoAtual());  // the focus back on the empty year fills it
        } else {
            // When declined, the run finishes with its normal summary of 3 clients and 3 bills.
            EXPECT_EQ(resumo(), QStringLiteral("=> Total de Clientes pesquisados: 3       => Total de Emissões: 3"));
        }
    }
}

TEST_F(EmissaoTest, DeletionListsThenDeletesThePaidBillsOrAll)
{
    const QDate pago(2024, 4, 10);
    abre();
    struct Caso {
        const char *nome;
        bool somentePagas;
        QString mes;
        QStringList listadas;  // without their numbers
        QStringList ficam;
    };
    // ALF's bill is 350 + 4.5 = 354,50 and paid, BET's is 120 and unpaid, and CAS's is paid but in
    // April. So only ALF goes in the first case, no bill exists for Maio in the second, and both
    // March bills go in the third while CAS stays.
    const Caso casos[] = {
        {"pagas", true, marco, {QStringLiteral("ALF - ALFA COMERCIO => Março/2024         => Valor: 354,50")},
         {QStringLiteral("BET Março 2024 "), QStringLiteral("CAS Abril 2024 ")}},
        {"nada a excluir", true, QStringLiteral("Maio"), {},
         {QStringLiteral("ALF Março 2024 "), QStringLiteral("BET Março 2024 "), QStringLiteral("CAS Abril 2024 ")}},
        {"todas", false, marco, {QStringLiteral("ALF - ALFA COMERCIO => Março/2024         => Valor: 354,50"),
                                 QStringLiteral("BET - BETA SERVICOS => Março/2024         => Valor: 120,00")},
         {QStringLiteral("CAS Abril 2024 ")}},
    };
    auto *pagas = controle<QCheckBox>(F_Emissao, "CheckBoxPAGAS");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QSqlQuery(banco.open()).exec(QStringLiteral("DELETE FROM COBRANCA"));
        // The three bills are written anew each round. conta gives them no number, which leaves
        // the trailing space in the gravadas entries.
        conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"),
              {{QStringLiteral("DT_LIQUIDA"), pago}, {QStringLiteral("VR_HONO"), 350.0}, {QStringLiteral("VR_XEROXCO"), 4.5}});
        conta(QStringLiteral("BET"), marco, QStringLiteral("2024"), {{QStringLiteral("VR_HONO"), 120.0}});
        conta(QStringLiteral("CAS"), QStringLiteral("Abril"), QStringLiteral("2024"), {{QStringLiteral("DT_LIQUIDA"), pago}});
        // The checkbox keeps its state between rounds, so it is clicked only when it differs from
        // the case.
        if (pagas->isChecked() != c.somentePagas)
            clica(pagas);
        EXPECT_EQ(pagas->text(), c.somentePagas ? QStringLiteral("Excluir somente as cobranças pagas")
                                                : QStringLiteral("Excluir as cobranças pagas e não pagas"));
        informa(c.mes, QStringLiteral("2024"));
        ScriptedDialogs::instance().answerQuestion(true);
        clica(w("ButExcluir"));
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Confirma a exclusão geral da cobrança do mês de %1 e ano de 2024?").arg(c.mes)});
        QStringList listadas;
        // section from the first " => " drops the leading ordinal: "1 => ALF - ALFA COMERCIO =>
        // Março/2024 ..." becomes "ALF - ALFA COMERCIO => Março/2024 ...". Empty lines are
        // skipped, and the list is sorted because its order is not checked.
        for (const QString &linha : memo()) {
            if (!linha.isEmpty())
                listadas.append(linha.section(QStringLiteral(" => "), 1));
        }
        listadas.sort();
        EXPECT_EQ(listadas, c.listadas);
        // The summary counts the bills listed, 0 in the "nada a excluir" case.
        EXPECT_EQ(resumo(), QStringLiteral("=> Total de cobranças selecionadas para exclusão: %1").arg(c.listadas.size()));
        EXPECT_EQ(gravadas(), c.ficam);
        // The program's dataset shows the deletion too.
        EXPECT_EQ(F_Tabelas->TbCobranca->recordCount(), c.ficam.size());
    }
}

// The deletion is a statement of the window's own: once it ran, no dataset of the program
// holds it, and reading every dataset again (a closed one opens) deletes nothing more.
TEST_F(EmissaoTest, ADeletionLeavesNoDatasetThatRunsItAgain)
{
    const QDate pago(2024, 4, 10);
    // ALF's bill is paid and BET's is not, so a deletion with the checkbox as the window opens
    // takes ALF's only.
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"), {{QStringLiteral("DT_LIQUIDA"), pago}});
    conta(QStringLiteral("BET"), marco, QStringLiteral("2024"));
    abre();
    informa(marco, QStringLiteral("2024"));
    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButExcluir"));
    caixas();
    ASSERT_EQ(gravadas(), QStringList{QStringLiteral("BET Março 2024 ")});

    // Another paid bill of the month, written after the deletion.
    conta(QStringLiteral("CAS"), marco, QStringLiteral("2024"), {{QStringLiteral("DT_LIQUIDA"), pago}});
    // Datasets are gathered from F_Tabelas and from every top-level window, so any dataset the
    // window made for itself is searched too.
    QList<Dataset *> datasets = F_Tabelas->findChildren<Dataset *>();
    for (QWidget *janela : QApplication::topLevelWidgets())
        datasets += janela->findChildren<Dataset *>();
    for (Dataset *d : std::as_const(datasets)) {
        SCOPED_TRACE(d->name().toStdString());
        // No dataset may keep a DELETE as its statement.
        EXPECT_FALSE(d->sql().trimmed().startsWith(QStringLiteral("DELETE"), Qt::CaseInsensitive));
        try {
            // Refreshing runs each dataset's statement again. CAS's paid bill surviving below
            // shows that none of them deletes.
            d->refresh();
        } catch (const DatasetError &) {
            // a view with no statement of its own yet: it reads nothing
        }
    }
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("BET Março 2024 "), QStringLiteral("CAS Março 2024 ")}));
}

TEST_F(EmissaoTest, TheWindowIsKeptBetweenOpeningsAndTheYearTakesDigitsOnly)
{
    abre();
    EXPECT_FALSE(menu->isEnabled());
    // Entering an empty year proposes the current one; other keys than digits beep.
    ano()->clear();
    // Moving focus away and back into the empty year triggers the fill with the current year.
    w("CheckBoxPAGAS")->setFocus();
    ano()->setFocus();
    EXPECT_EQ(ano()->text(), anoAtual());
    ano()->clear();
    // In "2a0-2 4" the letter, the hyphen and the space are refused with one beep each, three in
    // all, which leaves the digits 2024.
    QTest::keyClicks(ano(), QStringLiteral("2a0-2 4"));
    EXPECT_EQ(ano()->text(), QStringLiteral("2024"));
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), (QStringList{QStringLiteral("beep"), QStringLiteral("beep"),
                                                                      QStringLiteral("beep")}));
    // Month and checkbox are changed before closing, so the reopened window can show that it kept
    // them.
    mes()->setEditText(marco);
    clica(controle(F_Emissao, "CheckBoxPAGAS"));
    // Closing hides the window rather than destroying it, and enables the menu again.
    clica(w("ButFechar"));
    EXPECT_FALSE(F_Emissao->isVisible());
    EXPECT_TRUE(menu->isEnabled());

    TF_Emissao *mesma = F_Emissao;
    abre();
    // The same object comes back, with the year, the month and the box as they were left.
    EXPECT_EQ(F_Emissao, mesma);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(ano()->text(), QStringLiteral("2024"));
    EXPECT_EQ(mes()->currentText(), marco);
    // The checkbox opens checked and was clicked once, so it is now unchecked.
    EXPECT_FALSE(controle<QCheckBox>(F_Emissao, "CheckBoxPAGAS")->isChecked());

    // Esc clears the window; F1 opens its help topic.
    ano()->setFocus();
    // Esc clears both month and year.
    QTest::keyClick(ano(), Qt::Key_Escape);
    EXPECT_EQ(ano()->text(), QString());
    EXPECT_EQ(mes()->currentText(), QString());
    QTest::keyClick(ano(), Qt::Key_F1);
    // The help request is recorded by RecordingPlatform as a call with its topic.
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList{QStringLiteral("help 14")});
}
