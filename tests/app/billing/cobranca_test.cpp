// The billing entry window on its real widgets over a real database: the field flow, the
// save with its checks, edit, delete, the orders and the search, the payment buttons, the
// receipt, and a new bill written while another user writes one.
#include "billingtest.h"

#include "dataset.h"
#include "fCobranca.h"
#include "fFunc.h"
#include "fImprimir.h"
#include "fTabelas.h"
#include "recordingplatform.h"
#include "report/saida.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The month name with its cedilla, as the window's month list writes it; the plain "Marco" is the
// spelling the save rejects.
const QString marco = QStringLiteral("Março");

class CobrancaTest : public BillingTest
{
protected:
    // The helpers below all read F_Cobranca, so every test calls abre before touching a widget.
    TF_Cobranca *abre()
    {
        entra();
        menu->Cobrana1Click();
        EXPECT_NE(F_Cobranca, nullptr);
        return F_Cobranca;
    }

    // Each helper looks up a widget of the open window by the name given, so renaming a widget
    // makes these lookups fail.
    QWidget *w(const char *nome) { return controle(F_Cobranca, nome); }
    QLineEdit *edit(const char *nome) { return controle<QLineEdit>(F_Cobranca, nome); }
    QComboBox *combo(const char *nome) { return controle<QComboBox>(F_Cobranca, nome); }
    // The dataset behind the window, read where the stored value or the state differs from what a
    // widget shows.
    Dataset *tabela() { return F_Tabelas->TbCobranca; }

    // A new bill's key typed into the plain fields, as they stand after leaving them.
    void chave(const QString &cliente, const QString &mes, const QString &ano)
    {
        // Setting the texts moves no focus, so nothing the window does on leaving a field runs
        // here; callers pass values already in final form, such as a four-digit year.
        edit("EditCOD_CLI")->setText(cliente);
        combo("ComboBoxMES")->setEditText(mes);
        edit("EditANO")->setText(ano);
    }
};

} // namespace

TEST_F(CobrancaTest, ANewBillFollowsTheFieldFlowAndIsWritten)
{
    // The highest stored receipt number is 000041, so the new bill is proposed 000042.
    conta(QStringLiteral("BET"), QStringLiteral("Janeiro"), QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000041")}});
    abre();
    clica(w("ButIncluir"));
    EXPECT_EQ(foco(), w("EditCOD_CLI"));
    EXPECT_EQ(edit("DBEditPAGINA")->text(), QStringLiteral("000042"));
    EXPECT_TRUE(w("EditANO")->isEnabled());
    EXPECT_FALSE(w("ButLocalizar")->isEnabled());

    digita(QStringLiteral("alf"));  // kept in capitals
    tecla(Qt::Key_Tab);
    EXPECT_EQ(edit("EditCOD_CLI")->text(), QStringLiteral("ALF"));
    EXPECT_EQ(combo("ComboBoxRAZAOSOC")->currentText(), QStringLiteral("ALFA COMERCIO"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(foco(), w("ComboBoxMES"));
    EXPECT_EQ(combo("ComboBoxMES")->currentText(), mesAtual());  // proposed into the empty field
    combo("ComboBoxMES")->setEditText(marco);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(edit("EditANO")->text(), anoAtual());  // proposed into the empty field
    // A two-digit year is padded on leaving the field: "24" becomes "0024".
    edit("EditANO")->setText(QStringLiteral("24"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(edit("EditANO")->text(), QStringLiteral("0024"));
    EXPECT_EQ(foco(), w("DBEditEMISSAO"));
    // The digits are read as day, month and year, so "05032024" is stored as 5 March 2024.
    digita(QStringLiteral("05032024"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(foco(), w("DBEditPAGINA"));
    tecla(Qt::Key_Tab);
    // Leaving the receipt number's field puts the proposed number into the dataset, not only into
    // the widget.
    EXPECT_EQ(tabela()->fieldValue(QStringLiteral("PAGINA")).toString(), QStringLiteral("000042"));
    for (const char *campo : {"DBEditOBS2", "DBEditVENCIMENTO", "DBEditDT_LIQUIDA", "DBEditVR_PAGO", "DBEditVR_HONO"}) {
        tecla(Qt::Key_Tab);
        EXPECT_EQ(foco(), w(campo));
    }
    // ALF's fee code 0001 maps to 350.0 in VALORES, shown with a comma and two decimals.
    EXPECT_EQ(edit("DBEditVR_HONO")->text(), QStringLiteral("350,00"));  // the client's fee
    // A history code brings its description; one that matches none leaves it as it was.
    clica(w("DBEditHISTORICO1"));
    // History code 02 is AUTENTICACAO in HISTORIC, so leaving the field fills the matching
    // description combo.
    digita(QStringLiteral("02"));
    clica(w("DBEditHISTORICO2"));
    EXPECT_EQ(combo("ComboBoxHISTORICO5")->currentText(), QStringLiteral("AUTENTICACAO"));
    combo("ComboBoxHISTORICO6")->setEditText(QStringLiteral("AVULSO"));
    // No history code 77 exists, so the typed description AVULSO is kept.
    digita(QStringLiteral("77"));
    clica(w("DBEditVR_HISTO2"));
    EXPECT_EQ(combo("ComboBoxHISTORICO6")->currentText(), QStringLiteral("AVULSO"));

    clica(w("ButGravar"));
    EXPECT_EQ(textos(), QStringList());
    const QList<QVariantList> r = linhas(QStringLiteral(
        "SELECT COD_CLI, MES, ANO, NMES, EMISSAO, PAGINA, VR_HONO, HISTORICO1, HISTORICO5, "
        "HISTORICO2, HISTORICO6 FROM COBRANCA WHERE COD_CLI = 'ALF'"));
    ASSERT_EQ(r.size(), 1);
    // NMES holds "03" for Março, and ANO holds the year as padded, "0024", not the emission year.
    EXPECT_EQ(r[0], (QVariantList{QStringLiteral("ALF"), marco, QStringLiteral("0024"), QStringLiteral("03"),
                                  QDate(2024, 3, 5), QStringLiteral("000042"), 350.0, QStringLiteral("02"),
                                  QStringLiteral("AUTENTICACAO"), QStringLiteral("77"), QStringLiteral("AVULSO")}));
    // Browsing again on the new bill, its amounts in the browse format.
    EXPECT_EQ(foco(), w("ButIncluir"));
    EXPECT_FALSE(w("EditCOD_CLI")->isEnabled());
    EXPECT_EQ(edit("EditCOD_CLI")->text(), QStringLiteral("ALF"));
    // Only the fee was entered among the amounts, so the total equals the fee.
    EXPECT_EQ(tabela()->displayText(QStringLiteral("VR_TOTAL")), QStringLiteral("350,00"));
}

TEST_F(CobrancaTest, TheSaveStopsAtTheFirstFailedCheckWithItsMessageAndFocus)
{
    // With 000007 as the highest number, every case below expects 000008 as the proposal.
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000007")}});
    abre();
    struct Caso {
        const char *nome;
        QString cliente, mes, ano, pagina;
        QString mensagem;
        const char *foco;
    };
    const QString ano = QStringLiteral("2024");
    const QString proposto = QStringLiteral("000008");
    // Each case makes only its own field wrong while all the others hold valid values, so exactly
    // one message is expected.
    const Caso casos[] = {
        {"sem cliente", {}, marco, ano, proposto, QStringLiteral("Necessário informar o Código do Cliente!"), "EditCOD_CLI"},
        {"cliente inexistente", QStringLiteral("ZZZ"), marco, ano, proposto, QStringLiteral("Cliente inexistente!"), "ComboBoxRAZAOSOC"},
        {"mês sem cedilha", QStringLiteral("BET"), QStringLiteral("Marco"), ano, proposto, QStringLiteral("Mês incorreto!"), "ComboBoxMES"},
        {"sem ano", QStringLiteral("BET"), marco, {}, proposto, QStringLiteral("Necessário informar o Ano!"), "EditANO"},
        {"número apagado", QStringLiteral("BET"), marco, ano, {}, QStringLiteral("Necessário informar o Número de Página!"), "DBEditPAGINA"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        clica(w("ButIncluir"));
        // The focus leaves the key fields before the key is set, so the save's own checks are the
        // ones that judge it.
        edit("DBEditPAGINA")->setText(c.pagina);
        edit("DBEditOBS1")->setFocus();
        chave(c.cliente, c.mes, c.ano);
        // Called directly rather than clicked, so the focus is still in OBS1 when the check moves
        // it.
        F_Cobranca->ButGravarClick();
        EXPECT_EQ(textos(), QStringList{c.mensagem});
        EXPECT_EQ(foco(), w(c.foco));
        EXPECT_TRUE(w("ButGravar")->isEnabled());  // the entry is kept
        clica(w("ButCancelar"));
        // A wrong month left on the way to Cancelar is told once more.
        EXPECT_EQ(textos(), c.foco == std::string("ComboBoxMES") ? QStringList{c.mensagem} : QStringList());
    }
    // None of the five failed saves wrote anything; only the bill from the setup remains.
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("ALF Março 2024 000007")});
}

TEST_F(CobrancaTest, ANewBillIsDueOnItsClientsDayElseTheOfficesUnlessADateIsTyped)
{
    // ALF's due day 31 does not exist in February 2026, so the first case expects the month's last
    // day, the 28th.
    ASSERT_TRUE(banco.execute(QStringLiteral("UPDATE CLIENTES SET DIA_VENCIMENTO = 31 WHERE CODIGO = 'ALF'")).isEmpty());
    // The office's due day 10, used for a client without its own day, as BET and CAS have.
    inserir(QStringLiteral("PARA_SIS"), {QStringLiteral("K_PROPRIET"), QStringLiteral("K_DIA_VENCIMENTO")},
            {QStringLiteral("ESCRITÓRIO"), 10});
    abre();
    const struct {
        const char *caso;
        const char *cliente;
        QString mes;
        bool entraNoCampo;      // the date is proposed as the field is reached
        const char *proposto;
        const char *digitado;   // typed over the proposal
        QDate gravado;
    } casos[] = {
        {"the client's day, at most February's last", "ALF", QStringLiteral("Fevereiro"), true, "28/02/2026", "", QDate(2026, 2, 28)},
        {"the office's day, filled at the save", "BET", QStringLiteral("Fevereiro"), false, "", "", QDate(2026, 2, 10)},
        {"a date typed", "CAS", marco, true, "10/03/2026", "15032026", QDate(2026, 3, 15)},
    };
    QList<QVariantList> esperado;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        clica(w("ButIncluir"));
        chave(QString::fromLatin1(c.cliente), c.mes, QStringLiteral("2026"));
        if (c.entraNoCampo) {
            clica(w("DBEditVENCIMENTO"));
            EXPECT_EQ(edit("DBEditVENCIMENTO")->text(), QString::fromLatin1(c.proposto));
        }
        // An empty typed text means the proposal, or the save's filling, is kept.
        if (*c.digitado) {
            edit("DBEditVENCIMENTO")->selectAll();
            digita(QString::fromLatin1(c.digitado));
        }
        F_Cobranca->ButGravarClick();
        EXPECT_EQ(textos(), QStringList());
        // The cases run in client order, which matches the ORDER BY COD_CLI of the final query.
        esperado.append({QString::fromLatin1(c.cliente), c.gravado});
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD_CLI, VENCIMENTO FROM COBRANCA ORDER BY COD_CLI")), esperado);
    // Browsing on the last bill saved, its date shown.
    EXPECT_EQ(edit("DBEditVENCIMENTO")->text(), QStringLiteral("15/03/2026"));
}

// A database made before the bills' due date: no field of it, and a bill is saved as before.
TEST_F(CobrancaTest, ADatabaseWithoutTheDueDateShowsNoneAndSavesAsBefore)
{
    // Dropping both columns simulates the older database; each statement must succeed before the
    // window opens.
    for (const char *comando : {"ALTER TABLE COBRANCA DROP VENCIMENTO", "ALTER TABLE CLIENTES DROP DIA_VENCIMENTO"})
        ASSERT_TRUE(banco.execute(QString::fromLatin1(comando)).isEmpty()) << comando;
    abre();
    // Without the column, the due date's field and its label are hidden.
    EXPECT_FALSE(w("DBEditVENCIMENTO")->isVisible());
    EXPECT_FALSE(w("LabelVENCIMENTO")->isVisible());
    clica(w("ButIncluir"));
    chave(QStringLiteral("ALF"), marco, QStringLiteral("2026"));
    F_Cobranca->ButGravarClick();
    EXPECT_EQ(textos(), QStringList());
    // With no earlier bill, the first receipt number proposed is 000001.
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("ALF Março 2026 000001")});
}

TEST_F(CobrancaTest, TheProposedReceiptNumberShownIsSavedHoweverGravarIsReached)
{
    // The highest number 000049 makes BET's proposal 000050 and CAS's 000051, once BET has been
    // written.
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000049")}});
    abre();
    // By the button, and by its letter with the focus left in the fee; the receipt number's
    // field is never entered.
    for (const char *cliente : {"BET", "CAS"}) {
        SCOPED_TRACE(cliente);
        clica(w("ButIncluir"));
        // Typing the client and tabbing past the month and year lets both take the proposed
        // current month and year, which the final list expects.
        digita(QString::fromLatin1(cliente));
        for (int campo = 0; campo < 3; ++campo)  // the company name, the month and the year
            tecla(Qt::Key_Tab);
        clica(w("DBEditVR_HONO"));
        EXPECT_EQ(edit("DBEditPAGINA")->text(), cliente == std::string("BET") ? QStringLiteral("000050")
                                                                              : QStringLiteral("000051"));
        // BET saves by a click on the button, CAS by Alt+G while the focus stays in the fee field.
        if (cliente == std::string("BET"))
            clica(w("ButGravar"));
        else
            QTest::keyClick(foco(), Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(textos(), QStringList());
        // A disabled Gravar means the window is browsing again after each save.
        EXPECT_FALSE(w("ButGravar")->isEnabled());
    }
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("ALF Março 2024 000049"),
                                       QStringLiteral("BET %1 %2 000050").arg(mesAtual(), anoAtual()),
                                       QStringLiteral("CAS %1 %2 000051").arg(mesAtual(), anoAtual())}));
}

TEST_F(CobrancaTest, AMonthAndYearTypedStayWhenTheMonthIsEnteredAgain)
{
    abre();
    clica(w("ButIncluir"));
    digita(QStringLiteral("BET"));
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    ASSERT_EQ(foco(), w("ComboBoxMES"));
    // The proposed month is selected so the typed text replaces it.
    combo("ComboBoxMES")->lineEdit()->selectAll();
    digita(QStringLiteral("março"));  // in small letters, shown as the month table writes it
    tecla(Qt::Key_Tab);
    ASSERT_EQ(foco(), w("EditANO"));
    EXPECT_EQ(combo("ComboBoxMES")->currentText(), marco);
    edit("EditANO")->selectAll();
    digita(QStringLiteral("2027"));
    // Back into the month by a click, then out of it by another.
    clica(w("ComboBoxMES"));
    EXPECT_EQ(combo("ComboBoxMES")->currentText(), marco);
    clica(w("DBEditPAGINA"));
    EXPECT_EQ(edit("EditANO")->text(), QStringLiteral("2027"));
    EXPECT_EQ(textos(), QStringList());
    clica(w("ButGravar"));
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("BET Março 2027 000001")});
}

TEST_F(CobrancaTest, AnExistingKeyDropsTheEntryOnLeavingTheYearAndAtTheSave)
{
    // ALF holds the highest number, 000123, while BET's 000005 is lower; the lower number does not
    // affect the proposal.
    conta(QStringLiteral("ALF"), marco, QStringLiteral("0024"), {{QStringLiteral("PAGINA"), QStringLiteral("000123")}});
    conta(QStringLiteral("BET"), marco, QStringLiteral("0024"), {{QStringLiteral("PAGINA"), QStringLiteral("000005")}});
    abre();
    clica(w("ButIncluir"));
    EXPECT_EQ(edit("DBEditPAGINA")->text(), QStringLiteral("000124"));  // after the highest, gaps aside
    // The two-digit year is set without leaving the field; the Tab below pads it and finds the
    // existing key.
    chave(QStringLiteral("ALF"), marco, QStringLiteral("24"));
    edit("EditANO")->setFocus();
    tecla(Qt::Key_Tab);  // padded to 0024, which exists
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro já existente!")});
    EXPECT_EQ(foco(), w("EditCOD_CLI"));  // a fresh insert
    EXPECT_EQ(edit("EditCOD_CLI")->text(), QString());
    // The dropped entry wrote nothing, so the fresh insert proposes the same number again.
    EXPECT_EQ(edit("DBEditPAGINA")->text(), QStringLiteral("000124"));

    // At the save: the key fields set without leaving them.
    chave(QStringLiteral("BET"), marco, QStringLiteral("0024"));
    // Passing through the receipt number's field stores its proposal while the key fields are left
    // untouched.
    edit("DBEditPAGINA")->setFocus();
    edit("DBEditOBS1")->setFocus();
    F_Cobranca->ButGravarClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro já existente!")});
    EXPECT_EQ(foco(), w("EditCOD_CLI"));
    EXPECT_TRUE(w("EditCOD_CLI")->isEnabled());
    // Both refusals wrote nothing; only the two bills from the setup exist.
    EXPECT_EQ(gravadas().size(), 2);
}

TEST_F(CobrancaTest, AnotherUsersBillWrittenMeanwhileIsSeenAtTheWrite)
{
    // CAS's 2023 bill makes 000042 the proposal for the first save.
    conta(QStringLiteral("CAS"), marco, QStringLiteral("2023"), {{QStringLiteral("PAGINA"), QStringLiteral("000041")}});
    abre();
    clica(w("ButIncluir"));
    EXPECT_EQ(edit("DBEditPAGINA")->text(), QStringLiteral("000042"));
    chave(QStringLiteral("ALF"), marco, QStringLiteral("2024"));
    edit("DBEditPAGINA")->setFocus();
    edit("DBEditOBS1")->setFocus();
    // Another user writes a bill with the proposed number, and one of this very key.
    conta(QStringLiteral("BET"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000042")}});
    F_Cobranca->ButGravarClick();
    EXPECT_EQ(textos(), QStringList());
    // The taken 000042 makes the save write 000043, and the field shows the number actually
    // written.
    EXPECT_EQ(edit("DBEditPAGINA")->text(), QStringLiteral("000043"));

    clica(w("ButIncluir"));
    chave(QStringLiteral("CAS"), marco, QStringLiteral("2024"));
    edit("DBEditPAGINA")->setFocus();
    edit("DBEditOBS1")->setFocus();
    // This time the other user writes the very key being entered, CAS Março 2024, before the save.
    conta(QStringLiteral("CAS"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000050")}});
    F_Cobranca->ButGravarClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro já existente!")});
    EXPECT_EQ(foco(), w("EditCOD_CLI"));
    // The refused entry wrote nothing; the list holds the saved ALF bill and the two bills written
    // by the other user.
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("ALF Março 2024 000043"), QStringLiteral("BET Março 2024 000042"),
                                       QStringLiteral("CAS Março 2023 000041"), QStringLiteral("CAS Março 2024 000050")}));
}

TEST_F(CobrancaTest, TheFeeIsProposedOnlyIntoAnEmptyField)
{
    abre();
    struct Caso { QString cliente; QVariant antes; QString esperado; };
    // BET's empty fee takes its value 120,00; an existing 10,00 is kept; CAS has no fee value and
    // gets 0,00.
    for (const Caso &c : {Caso{QStringLiteral("BET"), {}, QStringLiteral("120,00")},
                          Caso{QStringLiteral("BET"), 10.0, QStringLiteral("10,00")},
                          Caso{QStringLiteral("CAS"), {}, QStringLiteral("0,00")}}) {
        SCOPED_TRACE((c.cliente + c.antes.toString()).toStdString());
        clica(w("ButIncluir"));
        edit("DBEditOBS1")->setFocus();
        chave(c.cliente, marco, QStringLiteral("2024"));
        // The value is set in the dataset directly, as if the field already held it before being
        // reached.
        if (!c.antes.isNull())
            tabela()->setFieldValue(QStringLiteral("VR_HONO"), c.antes);
        // Entering the fee's field is what triggers the proposal.
        edit("DBEditVR_HONO")->setFocus();
        EXPECT_EQ(edit("DBEditVR_HONO")->text(), c.esperado);
        // Cancelling between cases leaves each insert starting from an empty fee.
        clica(w("ButCancelar"));
    }
}

TEST_F(CobrancaTest, EditKeepsTheKeyAndRewritesTheMonthNumber)
{
    // NMES is stored wrong on purpose, as "99"; the save of the edit must write "03" from the
    // month name.
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"),
          {{QStringLiteral("NMES"), QStringLiteral("99")}, {QStringLiteral("PAGINA"), QStringLiteral("000001")},
           {QStringLiteral("VR_HONO"), 100.0}});
    abre();
    clica(w("ButEditar"));
    // Editar starts at the emission date because the key fields cannot change.
    EXPECT_EQ(foco(), w("DBEditEMISSAO"));
    for (const char *chave : {"EditCOD_CLI", "ComboBoxRAZAOSOC", "ComboBoxMES", "EditANO"})
        EXPECT_FALSE(w(chave)->isEnabled()) << chave;
    clica(w("DBEditOBS1"));
    digita(QStringLiteral("PAGO EM DINHEIRO"));
    // The payment buttons: today and the bill's total.
    clica(w("ButDataPagamento"));
    // The payment buttons fill the payment date with today and the amount paid with the bill's
    // total of 100.
    clica(w("ButValorPagamento"));
    EXPECT_EQ(edit("DBEditVR_PAGO")->text(), QStringLiteral("100,00"));  // two decimals, as every amount
    clica(w("ButGravar"));
    EXPECT_EQ(textos(), QStringList());
    const QList<QVariantList> r = linhas(QStringLiteral(
        "SELECT COD_CLI, MES, ANO, NMES, OBS1, DT_LIQUIDA, VR_PAGO FROM COBRANCA"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], (QVariantList{QStringLiteral("ALF"), marco, QStringLiteral("2024"), QStringLiteral("03"),
                                  QStringLiteral("PAGO EM DINHEIRO"), QDate::currentDate(), 100.0}));
}

TEST_F(CobrancaTest, ARefusedWriteIsToldAndTheEntryKept)
{
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000001")}});
    abre();
    // A new bill with a character the database cannot store.
    clica(w("ButIncluir"));
    chave(QStringLiteral("BET"), marco, QStringLiteral("2024"));
    edit("DBEditPAGINA")->setFocus();
    clica(w("DBEditOBS1"));
    // Sends the character ł as typed text with no key code, so it reaches the field as any typed
    // letter would.
    QTest::sendKeyEvent(QTest::Click, foco(), Qt::Key_unknown, QStringLiteral("ł"), Qt::NoModifier);
    F_Cobranca->ButGravarClick();
    QStringList t = textos();
    ASSERT_EQ(t.size(), 1);
    // Only the start is compared; the rest of the message is the database's own error text.
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("O registro não foi gravado!"))) << t[0].toStdString();
    EXPECT_EQ(edit("EditCOD_CLI")->text(), QStringLiteral("BET"));
    EXPECT_EQ(edit("DBEditOBS1")->text(), QStringLiteral("ł"));
    EXPECT_TRUE(w("ButGravar")->isEnabled());
    clica(w("ButCancelar"));

    // An edit of a bill another user has deleted meanwhile: told so, once; the entry goes
    // with the bill.
    clica(w("ButEditar"));
    clica(w("DBEditOBS1"));
    digita(QStringLiteral("X"));
    // A separate query deletes every bill while the edit is open, as another user would.
    QSqlQuery(banco.open()).exec(QStringLiteral("DELETE FROM COBRANCA"));
    F_Cobranca->ButGravarClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Este registro foi excluído por outro usuário.")});
    // After the message, the deleted bill is also gone from the dataset, leaving nothing to
    // browse.
    EXPECT_EQ(F_Tabelas->TbCobranca->recordCount(), 0);
    EXPECT_EQ(edit("DBEditOBS1")->text(), QString());
    EXPECT_FALSE(w("ButGravar")->isEnabled());
    EXPECT_FALSE(w("ButEditar")->isEnabled());
}

TEST_F(CobrancaTest, APaymentSavedOverAnotherUsersIsRefusedAndTheBillShownAsStored)
{
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"),
          {{QStringLiteral("PAGINA"), QStringLiteral("000001")}, {QStringLiteral("VR_HONO"), 100.0}});
    abre();
    clica(w("ButEditar"));
    clica(w("ButValorPagamento"));
    // Meanwhile another user records a payment of the same bill, and a remark.
    QSqlQuery(banco.open()).exec(QStringLiteral("UPDATE COBRANCA SET VR_PAGO = 80, OBS2 = 'PIX'"));
    clica(w("ButGravar"));
    const auto mostradas = caixas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(mostradas[0].text, QStringLiteral("O registro não foi gravado: ele foi alterado por outro usuário."));
    // Nothing of the entry was written; the window browses the bill as stored.
    EXPECT_EQ(linhas(QStringLiteral("SELECT VR_PAGO, OBS2 FROM COBRANCA")), (QList<QVariantList>{{80.0, QStringLiteral("PIX")}}));
    EXPECT_FALSE(w("ButGravar")->isEnabled());
    EXPECT_TRUE(w("ButEditar")->isEnabled());
    EXPECT_EQ(foco(), w("ButIncluir"));
    EXPECT_EQ(edit("DBEditVR_PAGO")->text(), QStringLiteral("80,00"));
    EXPECT_EQ(edit("DBEditOBS2")->text(), QStringLiteral("PIX"));

    // Edited again from what is stored, the payment is saved; a change of another field
    // by the other user meanwhile stays.
    clica(w("ButEditar"));
    clica(w("ButValorPagamento"));
    // The other user now changes only OBS2, so the payment saves without conflict and the remark
    // survives.
    QSqlQuery(banco.open()).exec(QStringLiteral("UPDATE COBRANCA SET OBS2 = 'PIX 2'"));
    clica(w("ButGravar"));
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(linhas(QStringLiteral("SELECT VR_PAGO, OBS2 FROM COBRANCA")), (QList<QVariantList>{{100.0, QStringLiteral("PIX 2")}}));
    EXPECT_EQ(edit("DBEditOBS2")->text(), QStringLiteral("PIX 2"));  // the window shows both
}

TEST_F(CobrancaTest, AHighestReceiptNumberThatIsNoNumberIsToldAndNoneMadeUp)
{
    // The highest receipt number "A12" is not numeric, so no next number can be derived from it.
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("A12")}});
    abre();
    clica(w("ButIncluir"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O maior Nº de Recibo gravado (A12) não é um número: o próximo "
                                                   "não pode ser calculado. Informe o Nº de Recibo.")});
    EXPECT_EQ(edit("DBEditPAGINA")->text(), QString());
    EXPECT_EQ(foco(), w("EditCOD_CLI"));
    chave(QStringLiteral("BET"), marco, QStringLiteral("2024"));
    edit("DBEditPAGINA")->setFocus();
    // The typed 77 is padded to six digits and stored as 000077.
    digita(QStringLiteral("77"));
    edit("DBEditOBS1")->setFocus();
    F_Cobranca->ButGravarClick();
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("ALF Março 2024 A12"), QStringLiteral("BET Março 2024 000077")}));
}

TEST_F(CobrancaTest, TheFourOrdersAndTheSearchOfEach)
{
    // Four bills whose clients, months, years and numbers sort differently in each order.
    const struct { const char *cliente, *mes, *ano, *pagina; } contas[] = {
        {"ALF", "Janeiro", "2024", "000004"}, {"ALF", "Abril", "2024", "000002"},
        {"BET", "Janeiro", "2023", "000003"}, {"CAS", "Agosto", "2022", "000001"}};
    for (const auto &c : contas)
        conta(QString::fromUtf8(c.cliente), QString::fromUtf8(c.mes), QString::fromUtf8(c.ano),
              {{QStringLiteral("PAGINA"), QString::fromUtf8(c.pagina)}});
    abre();
    struct Caso {
        const char *item;
        QString primeira;   // the first bill in the order: client, month
        QString pergunta;
        QString procurado;
        QString achada;
    };
    // Searches expected from the stored bills: no client BAA exists, yet the first order's search
    // lands on BET, the next client after it; the year 2023 finds BET Janeiro and the number
    // 000004 finds ALF Janeiro.
    const Caso casos[] = {
        {"RadioGroupORDEM0", QStringLiteral("ALF Abril"), QStringLiteral("Código do Cliente:"), QStringLiteral("BAA"), QStringLiteral("BET Janeiro")},
        {"RadioGroupORDEM1", QStringLiteral("ALF Janeiro"), QStringLiteral("Código do Cliente:"), QStringLiteral("CAS"), QStringLiteral("CAS Agosto")},
        {"RadioGroupORDEM2", QStringLiteral("CAS Agosto"), QStringLiteral("Ano:"), QStringLiteral("2023"), QStringLiteral("BET Janeiro")},
        {"RadioGroupORDEM3", QStringLiteral("CAS Agosto"), QStringLiteral("Nº de Página:"), QStringLiteral("000004"), QStringLiteral("ALF Janeiro")},
    };
    const auto atual = [this] {
        return edit("EditCOD_CLI")->text() + QLatin1Char(' ') + combo("ComboBoxMES")->currentText();
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.item);
        clica(w(c.item));
        EXPECT_EQ(atual(), c.primeira);
        // The answer is queued before F2 so the input box the search opens returns it.
        ScriptedDialogs::instance().answerInput(c.procurado);
        QTest::keyClick(foco(), Qt::Key_F2);
        const QList<ScriptedDialogs::Box> caixa = caixas();
        ASSERT_EQ(caixa.size(), 1);
        EXPECT_EQ(caixa[0].title, QStringLiteral("Informe"));
        EXPECT_EQ(caixa[0].text, c.pergunta);
        EXPECT_EQ(atual(), c.achada);
    }
    // A cancelled search does not move.
    ScriptedDialogs::instance().answerInput(std::nullopt);
    clica(w("ButLocalizar"));
    caixas();
    // The position is still the one the last search found, ALF Janeiro.
    EXPECT_EQ(atual(), QStringLiteral("ALF Janeiro"));

    // While a bill is entered, neither F2 nor the list moves away from it.
    clica(w("ButIncluir"));
    // F2 during an insert opens no box, and the dataset stays in Insert.
    QTest::keyClick(foco(), Qt::Key_F2);
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(tabela()->state(), Dataset::State::Insert);
    EXPECT_FALSE(w("DBNavegador")->isEnabled());
    EXPECT_FALSE(w("RadioGroupORDEM")->isEnabled());
}

TEST_F(CobrancaTest, DeleteAsksAndRemovesOnlyOnYes)
{
    conta(QStringLiteral("BET"), marco, QStringLiteral("2024"), {{QStringLiteral("DT_LIQUIDA"), QDate(2024, 4, 1)}});
    abre();
    // The first answer, No, keeps the bill; the second, Yes, deletes it.
    for (const bool sim : {false, true}) {
        ScriptedDialogs::instance().answerQuestion(sim);
        clica(w("ButExcluir"));
        const QList<ScriptedDialogs::Box> caixa = caixas();
        ASSERT_EQ(caixa.size(), 1);
        EXPECT_EQ(caixa[0].text, QStringLiteral("Confirma a exclusão do Mês de Março/2024 do Cliente BETA SERVICOS?"));
        // The box's default answer is No.
        EXPECT_FALSE(caixa[0].defaultYes);
        EXPECT_EQ(gravadas().size(), sim ? 0 : 1);
        EXPECT_EQ(foco(), w("ButIncluir"));
    }
    // With no bill left, Editar and Imprimir are disabled and the fields are empty.
    EXPECT_FALSE(w("ButEditar")->isEnabled());
    EXPECT_FALSE(w("ButImprimir")->isEnabled());
    EXPECT_EQ(edit("EditCOD_CLI")->text(), QString());
}

TEST_F(CobrancaTest, TheReceiptOfTheCurrentBillPrintsTwoOrFourToASheet)
{
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000010")}, {QStringLiteral("VR_HONO"), 350.0}});
    conta(QStringLiteral("BET"), marco, QStringLiteral("2024"), {{QStringLiteral("PAGINA"), QStringLiteral("000011")}, {QStringLiteral("VR_HONO"), 120.0}});
    abre();
    Relatorio::SaidaGravada saida;
    // Report output is routed to saida while the buttons are clicked, then removed so later tests
    // use the normal output.
    Relatorio::Saida::instala(&saida);
    // Yes is answered first, giving two receipts to a sheet; No second, giving four.
    for (const bool dois : {true, false}) {
        ScriptedDialogs::instance().answerQuestion(dois);
        clica(w("ButImprimir"));
        const QList<ScriptedDialogs::Box> caixa = caixas();
        ASSERT_EQ(caixa.size(), 1);
        EXPECT_EQ(caixa[0].text, QStringLiteral("Deseja imprimir dois recibos por folha? Sim = 2 por folha, Não = 4 por folha."));
        EXPECT_FALSE(caixa[0].defaultYes);
    }
    Relatorio::Saida::instala(nullptr);
    // One send for each answer.
    ASSERT_EQ(saida.envios.size(), 2);
    // Two to a sheet writes the amount in words; four to a sheet does not.
    EXPECT_FALSE(saida.envios[0].documento.itens(QStringLiteral("ppMemoVR_EXTENSO")).isEmpty());
    EXPECT_TRUE(saida.envios[1].documento.itens(QStringLiteral("ppMemoVR_EXTENSO")).isEmpty());
    for (const auto &envio : saida.envios) {
        const QList<Relatorio::Item> numeros = envio.documento.itens(QStringLiteral("PAGINA"));
        ASSERT_EQ(numeros.size(), 1) << envio.documento.nome.toStdString();  // the current bill alone
        // The window opens on ALF's bill, so both receipts print 000010 and never BET's 000011.
        EXPECT_EQ(numeros[0].texto, QStringLiteral("000010"));
        EXPECT_EQ(envio.dispositivo, Relatorio::Dispositivo::Tela);
    }
    EXPECT_EQ(F_Imprimir, nullptr);  // the receipt needs no print window
}

TEST_F(CobrancaTest, TheListPageGoesBackToTheEntryPageOnEnterAndClick)
{
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"));
    conta(QStringLiteral("BET"), marco, QStringLiteral("2024"));
    abre();
    auto *paginas = controle<QTabWidget>(F_Cobranca, "PageControl1");
    auto *grade = controle<QTableView>(F_Cobranca, "DBGrid1");
    // Index 1 is the list page; row 1 is BET, the second bill.
    paginas->setCurrentIndex(1);
    grade->setFocus();
    grade->selectRow(1);
    // Return in the grid returns to the entry page positioned on the selected bill.
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(edit("EditCOD_CLI")->text(), QStringLiteral("BET"));
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    // Columns as wide as their fields: the code narrower than the company name.
    EXPECT_LT(grade->columnWidth(0), grade->columnWidth(tabela()->fieldIndex(QStringLiteral("RAZAOSOC"))));
    // The keys of the window: help at its topic, the calculator.
    QTest::keyClick(w("ButIncluir"), Qt::Key_F1);
    QTest::keyClick(w("ButIncluir"), Qt::Key_F5);
    // F1 calls help with topic 13 and F5 the calculator; both are recorded in order.
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), (QStringList{QStringLiteral("help 13"), QStringLiteral("calculator")}));
}

TEST_F(CobrancaTest, ADateOrAmountTheFieldCannotTakeStopsTheSaveOfANewBillAsOfAnEditedOne)
{
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"),
          {{QStringLiteral("PAGINA"), QStringLiteral("000001")}, {QStringLiteral("VR_HONO"), 100.0}});
    abre();
    // 31/02/2027 is no real date, and "abc12x" is no amount; each field shows the text as typed.
    const struct { const char *campo; QString digitado, mostrado; } casos[] = {
        {"DBEditEMISSAO", QStringLiteral("31022027"), QStringLiteral("31/02/2027")},
        {"DBEditDT_LIQUIDA", QStringLiteral("31022027"), QStringLiteral("31/02/2027")},
        {"DBEditVR_PAGO", QStringLiteral("abc12x"), QStringLiteral("abc12x")},
        {"DBEditVR_HONO", QStringLiteral("abc12x"), QStringLiteral("abc12x")},
        {"DBEditVR_XEROXCO", QStringLiteral("abc12x"), QStringLiteral("abc12x")},
        {"DBEditVR_XEROXAU", QStringLiteral("abc12x"), QStringLiteral("abc12x")},
        {"DBEditVR_FIRMA", QStringLiteral("abc12x"), QStringLiteral("abc12x")},
        {"DBEditVR_HISTO1", QStringLiteral("abc12x"), QStringLiteral("abc12x")},
        {"DBEditVR_HISTO4", QStringLiteral("abc12x"), QStringLiteral("abc12x")},
    };
    // Both the key list and every column are snapshotted to prove no failed save changed anything.
    const QStringList antes = gravadas();
    const QList<QVariantList> valoresAntes = linhas(QStringLiteral("SELECT * FROM COBRANCA"));
    // Each case runs first for a new bill, then for an edit of ALF's bill.
    for (const bool inclusao : {true, false}) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(inclusao ? "inclusão, " : "edição, ") + c.campo);
            if (inclusao) {
                clica(w("ButIncluir"));
                chave(QStringLiteral("BET"), marco, QStringLiteral("2024"));
                edit("DBEditPAGINA")->setFocus();
            } else {
                clica(w("ButEditar"));
            }
            // Reached the way the fee's proposal is made, then typed over.
            edit(c.campo)->setFocus();
            edit(c.campo)->selectAll();
            digita(c.digitado);
            edit("DBEditOBS1")->setFocus();
            F_Cobranca->ButGravarClick();
            const QStringList t = textos();
            ASSERT_EQ(t.size(), 1);
            EXPECT_TRUE(t[0].startsWith(QStringLiteral("O registro não foi gravado!\n'") + c.mostrado + QLatin1Char('\'')))
                << t[0].toStdString();
            // The entry stays as typed, nothing was written.
            EXPECT_EQ(edit(c.campo)->text(), c.mostrado);
            EXPECT_TRUE(w("ButGravar")->isEnabled());
            // The failed save leaves the window in the same mode it was in.
            EXPECT_EQ(F_Cobranca->EmInclusao(), inclusao);
            EXPECT_EQ(gravadas(), antes);
            EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM COBRANCA")), valoresAntes);
            clica(w("ButCancelar"));
        }
    }
}

TEST_F(CobrancaTest, KeysTypedRightAfterEditarOrEnterFillADateFromItsStart)
{
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"),
          {{QStringLiteral("PAGINA"), QStringLiteral("000001")}, {QStringLiteral("EMISSAO"), QDate(2024, 3, 1)},
           {QStringLiteral("DT_LIQUIDA"), QDate(2024, 3, 2)}, {QStringLiteral("VENCIMENTO"), QDate(2024, 3, 10)}});
    abre();
    clica(w("ButEditar"));
    ASSERT_EQ(foco(), w("DBEditEMISSAO"));
    // The digits replace the stored 01/03/2024 from its first place rather than landing where the
    // cursor happened to be.
    digita(QStringLiteral("20122026"));
    EXPECT_EQ(edit("DBEditEMISSAO")->text(), QStringLiteral("20/12/2026"));
    // Enter moves on as Tab does; the due date and the payment date are typed over from
    // their start too.
    edit("DBEditOBS2")->setFocus();
    // Return from OBS2 moves to the due date, the next field in the tab order.
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), w("DBEditVENCIMENTO"));
    digita(QStringLiteral("10012027"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), w("DBEditDT_LIQUIDA"));
    digita(QStringLiteral("21122026"));
    F_Cobranca->ButGravarClick();
    EXPECT_EQ(textos(), QStringList());
    // Each date is stored as typed: the emission date, the payment date and the due date.
    EXPECT_EQ(linhas(QStringLiteral("SELECT EMISSAO, DT_LIQUIDA, VENCIMENTO FROM COBRANCA")),
              (QList<QVariantList>{{QDate(2026, 12, 20), QDate(2026, 12, 21), QDate(2027, 1, 10)}}));
}

TEST_F(CobrancaTest, AClickIntoAFilledDateSelectsItAndIntoAPartlyFilledOnePlacesTheCursor)
{
    conta(QStringLiteral("ALF"), marco, QStringLiteral("2024"),
          {{QStringLiteral("PAGINA"), QStringLiteral("000001")}, {QStringLiteral("EMISSAO"), QDate(2024, 3, 1)}});
    abre();
    clica(w("ButEditar"));
    QLineEdit *data = edit("DBEditEMISSAO");
    // The point of the field where a click puts the cursor before that character.
    const auto antesDe = [data](int posicao) {
        for (int x = 0; x < data->width(); ++x) {
            if (data->cursorPositionAt(QPoint(x, data->height() / 2)) == posicao)
                return QPoint(x, data->height() / 2);
        }
        ADD_FAILURE() << "posição " << posicao;
        return QPoint();
    };
    // Position 10 is after the last character of "dd/mm/yyyy", and position 1 is inside the day.
    const struct { const char *nome; bool esvazia; int posicao; } cliques[] = {
        {"cheia, no fim", false, 10},
        {"cheia, perto do início", false, 1},
        {"vazia, no fim", true, 10},
    };
    for (const auto &c : cliques) {
        SCOPED_TRACE(c.nome);
        if (c.esvazia)
            data->clear();
        // Clicking away first makes the mouse click enter the field anew.
        clica(w("DBEditOBS1"));
        QTest::mouseClick(data, Qt::LeftButton, {}, antesDe(c.posicao));
        ASSERT_EQ(foco(), data);
        // In each case the whole date is replaced from its start, whatever position was clicked.
        digita(QStringLiteral("09122026"));
        EXPECT_EQ(data->text(), QStringLiteral("09/12/2026"));
    }
    // Partly filled: the cursor where the click puts it, to mend that place.
    data->clear();
    // "0912" fills the day and month, leaving the year blank.
    digita(QStringLiteral("0912"));
    clica(w("DBEditOBS1"));
    // In "09/12" position 4 sits before the month's second digit, the "2".
    QTest::mouseClick(data, Qt::LeftButton, {}, antesDe(4));
    EXPECT_FALSE(data->hasSelectedText());
    EXPECT_EQ(data->cursorPosition(), 4);
    // The typed "1" replaces that "2", turning the month 12 into 11.
    digita(QStringLiteral("1"));
    // The underscores are the empty places of the year in the field's mask.
    EXPECT_EQ(data->displayText(), QStringLiteral("09/11/____"));
}

TEST_F(CobrancaTest, TheMonthCheckReadsTheMonthAsTheFieldShowsIt)
{
    abre();
    clica(w("ButIncluir"));
    // The month is left empty so it is typed in below with the focus already in it.
    chave(QStringLiteral("BET"), QString(), QStringLiteral("2024"));
    edit("DBEditPAGINA")->setFocus();  // the proposed receipt number stored on leaving it
    combo("ComboBoxMES")->setFocus();
    combo("ComboBoxMES")->lineEdit()->selectAll();
    digita(QStringLiteral("janeiro"));
    // Gravar by its letter: the focus stays in the month, which shows the list's "Janeiro".
    QTest::keyClick(foco(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(textos(), QStringList());
    // The lowercase "janeiro" is shown and saved as the list's "Janeiro".
    EXPECT_EQ(combo("ComboBoxMES")->currentText(), QStringLiteral("Janeiro"));
    EXPECT_EQ(gravadas().filter(QStringLiteral("BET")), QStringList{QStringLiteral("BET Janeiro 2024 000001")});
}
