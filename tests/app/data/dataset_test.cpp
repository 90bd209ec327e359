/*
 * Tests the Dataset of the data module against a fresh database. The areas covered are index
 * orders and searches, moves that wait while an entry is open, and orders and views kept up to
 * date through posts, edits and removals. Further tests cover writes the database refuses, rows
 * changed or deleted by another user, values and display formats written and read back, and a
 * table read by the client's cursor compared with a query read by Qt's driver. DatasetTest seeds
 * five bills and opens the tables in SetUp. freshOrder reads the table again through a separate
 * Dataset on the same connection, and that reading is what an incrementally kept order must equal.
 */
#include "datamoduletest.h"
#include "dataseterror.h"
#include "schema.h"

#include <QDate>
#include <QDateTime>
#include <functional>

namespace {

// "client/month/year" of every row of the view.
QStringList bills(const Dataset *d)
{
    // Columns 0, 1 and 2 are read by position; in COBRANCA they hold client, month and year, as
    // the expected keys show.
    QStringList keys;
    for (int row = 0; row < d->rowCount(); ++row)
        keys.append(QStringList{d->displayText(row, 0), d->displayText(row, 1), d->displayText(row, 2)}
                        .join(QLatin1Char('/')));
    return keys;
}

QString currentBill(const Dataset *d)
{
    // This reads the same three columns as bills, but from the current row rather than a given
    // one.
    return QStringList{d->fieldValue(0).toString(), d->fieldValue(1).toString(),
                       d->fieldValue(2).toString()}
        .join(QLatin1Char('/'));
}

void setFields(Dataset *d, const QVariantMap &values)
{
    // QVariantMap iterates in key order, so the fields are set alphabetically, not in the order
    // the literal lists them.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        d->setFieldValue(it.key(), it.value());
}

} // namespace

class DatasetTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        // NMES holds the month number as two-digit text. A/Dezembro/2023 has no receipt number, so
        // its null PAGINA sorts ahead of every value.
        const char *rows[][5] = {
            {"A", "Janeiro", "2024", "01", "000003"}, {"A", "Abril", "2024", "04", "000001"},
            {"A", "Dezembro", "2023", "12", nullptr}, {"C", "Março", "2024", "03", "000002"},
            {"D", "Janeiro", "2023", "01", "000010"},
        };
        // The bills are inserted straight into the database before AbreTabelas, so the tables read
        // them when they open.
        for (const auto &r : rows)
            bill(r[0], r[1], r[2], {{"NMES", r[3]}, {"PAGINA", r[4] ? QVariant(r[4]) : QVariant()}});
        tabelas.AbreTabelas();
    }

    // The same table read afresh in an order: what an incremental order must equal.
    QStringList freshOrder(const QString &order)
    {
        // This dataset is created and opened only after every change, with its order set before
        // open, so it reflects the stored rows alone.
        Dataset fresh(QStringLiteral("fresh"));
        fresh.setConnectionName(tabelas.nomeDaConexao());
        fresh.setTable(QStringLiteral("COBRANCA"), Schema::fields(QStringLiteral("COBRANCA")));
        fresh.setIndexFieldNames(order);
        fresh.open();
        return bills(&fresh);
    }
};

// Orders compare the stored text, not its meaning. Under COD_CLI;MES;ANO the months of client A
// sort alphabetically (Abril, Dezembro, Janeiro). The two-digit NMES text sorts in calendar order,
// and the null PAGINA comes first. A field name that does not exist throws DatasetError.
TEST_F(DatasetTest, OrdersCompareStoredTextWithNullsFirst)
{
    Dataset *d = tabelas.TbCobranca;
    const std::pair<const char *, QStringList> cases[] = {
        {"COD_CLI;MES;ANO",
         {"A/Abril/2024", "A/Dezembro/2023", "A/Janeiro/2024", "C/Março/2024", "D/Janeiro/2023"}},
        {"COD_CLI;ANO;NMES",
         {"A/Dezembro/2023", "A/Janeiro/2024", "A/Abril/2024", "C/Março/2024", "D/Janeiro/2023"}},
        {"ANO;NMES;COD_CLI",
         {"D/Janeiro/2023", "A/Dezembro/2023", "A/Janeiro/2024", "C/Março/2024", "A/Abril/2024"}},
        {"PAGINA",
         {"A/Dezembro/2023", "A/Abril/2024", "C/Março/2024", "A/Janeiro/2024", "D/Janeiro/2023"}},
    };
    for (const auto &[order, expected] : cases) {
        d->setIndexFieldNames(QString::fromLatin1(order));
        EXPECT_EQ(bills(d), expected) << order;
    }
    EXPECT_THROW(d->setIndexFieldNames(QStringLiteral("NAO_EXISTE")), DatasetError);
}

// findNearest searches on the fields of the current order and always returns true here. "B" lands
// on client C, the next key above it, and "" lands on the first row. "Z" lies past every key and
// lands on the last row. "000004" lies between 000003 and 000010 and lands on D. "2024" under
// ANO;NMES;COD_CLI lands on the January 2024 row, since NMES 01 is the lowest.
TEST_F(DatasetTest, NearestMatchIsTheFirstRowAtOrAfterTheText)
{
    Dataset *d = tabelas.TbCobranca;
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"COD_CLI;MES;ANO", "C", "C/Março/2024"},
        {"COD_CLI;MES;ANO", "B", "C/Março/2024"},  // no client B: the next one up
        {"COD_CLI;MES;ANO", "", "A/Abril/2024"},
        {"COD_CLI;MES;ANO", "Z", "D/Janeiro/2023"},  // past the end: the last row
        {"ANO;NMES;COD_CLI", "2024", "A/Janeiro/2024"},
        {"PAGINA", "000002", "C/Março/2024"},
        {"PAGINA", "000004", "D/Janeiro/2023"},
    };
    for (const auto &[order, text, expected] : cases) {
        d->setIndexFieldNames(QString::fromLatin1(order));
        // Each search starts from the first row, so no case depends on where the one before it
        // left the cursor.
        d->first();
        EXPECT_TRUE(d->findNearest(QString::fromUtf8(text)));
        EXPECT_EQ(currentBill(d), QString::fromUtf8(expected)) << order << " " << text;
    }
}

// locate matches exact values on any set of fields, whether or not they are in the order, and the
// first match in the view wins. A null value matches a null field. Comparison is case-sensitive,
// so "janeiro" finds nothing. A text that is not a number, given for VR_HONO, finds nothing and
// throws nothing.
TEST_F(DatasetTest, LocateFindsExactValuesOnAnyFields)
{
    Dataset *d = tabelas.TbCobranca;
    struct Case {
        QStringList fields;
        QVariantList values;
        const char *expected;  // nullptr: not found, the current row stays
    };
    const Case cases[] = {
        {{"COD_CLI", "MES", "ANO"}, {"A", "Janeiro", "2024"}, "A/Janeiro/2024"},
        {{"COD_CLI"}, {"A"}, "A/Abril/2024"},  // the first in the order
        {{"MES", "ANO"}, {"Janeiro", "2023"}, "D/Janeiro/2023"},
        {{"PAGINA"}, {"000002"}, "C/Março/2024"},
        {{"PAGINA"}, {QVariant()}, "A/Dezembro/2023"},
        {{"COD_CLI", "MES", "ANO"}, {"A", "janeiro", "2024"}, nullptr},
        {{"COD_CLI"}, {"B"}, nullptr},
        {{"VR_HONO"}, {"abc"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields.join(';').toStdString());
        // Each case starts on the last row, D/Janeiro/2023, so a miss must leave that row current,
        // as the next line checks.
        d->last();
        EXPECT_EQ(d->locate(c.fields, c.values), c.expected != nullptr);
        EXPECT_EQ(currentBill(d), QString::fromUtf8(c.expected ? c.expected : "D/Janeiro/2023"));
    }
}

// A walk with first and next until eof visits the rows in view order and stops with currentRow on
// the last index, 4, not past it. prior on the first row returns false and sets bof.
TEST_F(DatasetTest, MovesWalkTheViewAndWaitWhileARowIsEntered)
{
    Dataset *d = tabelas.TbCobranca;
    QStringList walked;
    for (d->first(); !d->eof(); d->next())
        walked.append(currentBill(d));
    EXPECT_EQ(walked, bills(d));
    EXPECT_EQ(d->currentRow(), 4);
    d->first();
    EXPECT_FALSE(d->prior());
    EXPECT_TRUE(d->bof());

    d->edit();
    d->setFieldValue(QStringLiteral("OBS1"), QStringLiteral("em edição"));
    // Pointers to member functions let one check run for next, last and first; each returns false
    // while the row is in Edit.
    for (const auto &move : {&Dataset::next, &Dataset::last, &Dataset::first})
        EXPECT_FALSE((d->*move)());
    EXPECT_FALSE(d->locate(QStringLiteral("COD_CLI"), QStringLiteral("C")));
    EXPECT_EQ(d->state(), Dataset::State::Edit);
    EXPECT_EQ(d->fieldValue(QStringLiteral("OBS1")).toString(), QStringLiteral("em edição"));
    // The refused moves and the locate left the state, the typed value and the row as the edit
    // found them.
    EXPECT_EQ(d->currentRow(), 0);
}

// Every order is built once and then kept up to date through 12 appends, key edits, edits of other
// fields and two removals, and at the end each must equal a fresh read. For example, i = 0 appends
// B/Maio/2022 with NMES 01 and PAGINA 000100, and i = 11 appends E/Junho/2024 with NMES 12 and
// PAGINA 000023. i % 4 and i % 3 together give 12 distinct client, month and year keys, none equal
// to a seeded bill.
TEST_F(DatasetTest, PostsKeepEveryOrderAsAFreshReadWouldHaveIt)
{
    Dataset *d = tabelas.TbCobranca;
    const QStringList orders = {"COD_CLI;MES;ANO", "COD_CLI;ANO;NMES", "ANO;NMES;COD_CLI", "PAGINA"};
    for (const QString &order : orders)
        d->setIndexFieldNames(order);  // every order built once, then kept up to date

    const QStringList months = {"Maio", "Abril", "Junho"};
    for (int i = 0; i < 12; ++i) {
        d->append();
        setFields(d, {{"COD_CLI", QString(QChar(u'B' + i % 4))}, {"MES", months[i % 3]},
                      {"ANO", QString::number(2022 + i % 3)}, {"NMES", QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QChar(u'0'))},
                      {"PAGINA", QStringLiteral("%1").arg(100 - i * 7, 6, 10, QChar(u'0'))}});
        d->postAndApply();
    }
    // From here on, row numbers refer to positions in PAGINA order. The new numbers 000500,
    // 000531, 000562 and 000593 are higher than every other, so each edited row moves to the end
    // of this order.
    d->setIndexFieldNames(QStringLiteral("PAGINA"));
    for (int i = 0; i < 4; ++i) {  // keys of the orders change under edits
        d->setCurrentRow(i * 3);
        d->edit();
        d->setFieldValue(QStringLiteral("PAGINA"), QStringLiteral("%1").arg(500 + i * 31, 6, 10, QChar(u'0')));
        d->postAndApply();
    }
    // Edits of fields other orders are over, or no order: the row stays in place here.
    for (const auto &[row, field, value] : {std::tuple{1, "NMES", "11"}, std::tuple{2, "OBS1", "nota"},
                                            std::tuple{4, "NMES", "01"}}) {
        d->setCurrentRow(row);
        const QString bill = currentBill(d);
        d->edit();
        d->setFieldValue(QString::fromLatin1(field), QString::fromLatin1(value));
        d->postAndApply();
        EXPECT_EQ(d->currentRow(), row);
        EXPECT_EQ(currentBill(d), bill);
    }
    // Rows 5 and then 0 of the PAGINA view are removed, and removeAndApply writes each deletion at
    // once.
    d->setCurrentRow(5);
    d->removeAndApply();
    d->setCurrentRow(0);
    d->removeAndApply();

    for (const QString &order : orders) {
        d->setIndexFieldNames(order);
        EXPECT_EQ(bills(d), freshOrder(order)) << order.toStdString();
        // TbPesqCobranca is a second view of the same table, and it reflects TbCobranca's posts
        // and removals in its own COD_CLI;MES;ANO order.
        EXPECT_EQ(bills(tabelas.TbPesqCobranca), freshOrder(QStringLiteral("COD_CLI;MES;ANO")));
    }
}

// Each refused post throws DatasetError with the database's text in its message. The dataset stays
// in Insert with the typed values and has no pending updates. cancel then drops the entry, so only
// the seeded VALORES row remains.
TEST_F(DatasetTest, ARefusedWriteReportsTheDatabaseAndKeepsTheEntry)
{
    db.insert(QStringLiteral("VALORES"), {{"CODIGO_HO", "0001"}, {"VR_HONORA", 100.0}});
    Dataset *d = tabelas.TbValores;
    // refresh reads the VALORES row that was inserted straight into the database after the tables
    // opened.
    d->refresh();
    struct Case {
        const char *what;
        QVariantMap entry;
        const char *message;
    };
    const Case cases[] = {
        {"key taken", {{"CODIGO_HO", "0001"}, {"VR_HONORA", 5.0}}, "violation of PRIMARY or UNIQUE KEY"},
        {"too long", {{"CODIGO_HO", "00002"}, {"VR_HONORA", 5.0}}, "string right truncation"},
        {"no key", {{"VR_HONORA", 5.0}}, "deve ter um valor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        d->append();
        setFields(d, c.entry);
        try {
            d->postAndApply();
            ADD_FAILURE() << "no error";
        } catch (const DatasetError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << e.what();
        }
        EXPECT_EQ(d->state(), Dataset::State::Insert);
        EXPECT_DOUBLE_EQ(d->fieldValue(QStringLiteral("VR_HONORA")).toDouble(), 5.0);
        EXPECT_FALSE(d->hasPendingUpdates());
        d->cancel();
        EXPECT_EQ(d->recordCount(), 1);
    }
    // A corrected entry saves.
    d->append();
    setFields(d, {{"CODIGO_HO", "0001"}, {"VR_HONORA", 5.0}});
    // The entry is still "key taken" and is refused again. It stays in Insert, so changing
    // CODIGO_HO alone and posting again saves it with the typed VR_HONORA.
    EXPECT_THROW(d->postAndApply(), DatasetError);
    d->setFieldValue(QStringLiteral("CODIGO_HO"), QStringLiteral("0002"));
    d->postAndApply();
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT CODIGO_HO, VR_HONORA FROM VALORES ORDER BY 1")),
              (QList<QVariantList>{{"0001", 100.0}, {"0002", 5.0}}));

    // A text outside the database's character set is refused with a clear message.
    Dataset *h = tabelas.TbHistoric;
    h->append();
    // The CJK character lies outside the database's character set; the accented "ã" alone would be
    // stored.
    setFields(h, {{"CODIGO_HIS", "01"}, {"HISTORICO", QStringLiteral("Certidão 中")}});
    try {
        h->postAndApply();
        ADD_FAILURE() << "no error";
    } catch (const DatasetError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O texto contém um caractere"))) << e.what();
    }
    h->cancel();
    // After the refusal and cancel, HISTORIC holds no row at all.
    EXPECT_TRUE(db.freshRows(QStringLiteral("SELECT * FROM HISTORIC")).isEmpty());
}

TEST_F(DatasetTest, ARowAnotherUserDeletedLeavesEveryViewWhenFound)
{
    Dataset *d = tabelas.TbCobranca;
    // causa runs an action and returns the cause of its DatasetError after checking the message.
    // It returns Cause::Other when nothing is thrown, so a missing error fails the Deleted
    // expectations.
    const auto causa = [](const std::function<void()> &acao) {
        try {
            acao();
        } catch (const DatasetError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Este registro foi excluído por outro usuário."));
            return e.cause();
        }
        return DatasetError::Cause::Other;
    };
    const auto outro = [this](const char *cliente) {
        // db.execute writes outside the data module, which is how another user's deletion is made
        // here.
        db.execute(QStringLiteral("DELETE FROM COBRANCA WHERE COD_CLI = '%1'").arg(QString::fromLatin1(cliente)));
    };

    // Found by a save: nothing written, the entry gone with the row; the next row current.
    ASSERT_TRUE(d->locate(QStringLiteral("COD_CLI"), QStringLiteral("C")));
    outro("C");
    d->edit();
    d->setFieldValue(QStringLiteral("OBS1"), QStringLiteral("pago em dinheiro"));
    EXPECT_EQ(causa([d] { d->postAndApply(); }), DatasetError::Cause::Deleted);
    EXPECT_EQ(d->state(), Dataset::State::Browse);
    EXPECT_FALSE(d->hasPendingUpdates());
    EXPECT_EQ(currentBill(d), QStringLiteral("D/Janeiro/2023"));
    // TbPesqCobranca loses the deleted bill as well, although only TbCobranca's save found that it
    // was gone.
    EXPECT_EQ(bills(tabelas.TbPesqCobranca), (QStringList{QStringLiteral("A/Abril/2024"), QStringLiteral("A/Dezembro/2023"),
                                                         QStringLiteral("A/Janeiro/2024"), QStringLiteral("D/Janeiro/2023")}));

    // Found by a deletion: gone, as asked; the row before the last becomes current.
    outro("D");
    // D was the last row, so the A/Janeiro/2024 row before it becomes current, leaving the three A
    // bills.
    EXPECT_EQ(causa([d] { d->removeAndApply(); }), DatasetError::Cause::Deleted);
    EXPECT_EQ(currentBill(d), QStringLiteral("A/Janeiro/2024"));
    EXPECT_EQ(d->recordCount(), 3);

    // Read again: what another user changed is seen; a row deleted leaves.
    db.execute(QStringLiteral("UPDATE COBRANCA SET OBS2 = 'recibo entregue' WHERE MES = 'Janeiro'"));
    // The current row is A/Janeiro/2024, so rereadCurrent picks up the OBS2 written outside, and
    // the search view shows the same value.
    d->rereadCurrent();
    EXPECT_EQ(d->fieldValue(QStringLiteral("OBS2")).toString(), QStringLiteral("recibo entregue"));
    ASSERT_TRUE(tabelas.TbPesqCobranca->locate(QStringLiteral("MES"), QStringLiteral("Janeiro")));
    EXPECT_EQ(tabelas.TbPesqCobranca->fieldValue(QStringLiteral("OBS2")).toString(), QStringLiteral("recibo entregue"));
    outro("A");
    // Every A bill is now gone, but only the row read again leaves. The other two stay in the view
    // until they are found, so the count drops from 3 to 2.
    EXPECT_EQ(causa([d] { d->rereadCurrent(); }), DatasetError::Cause::Deleted);
    EXPECT_EQ(d->recordCount(), 2);
}

// A post is refused with Cause::Changed only when the field it saves was changed by the other user
// after the row was read. Saves of different fields by the two users both go through and end up
// merged in the stored row.
TEST_F(DatasetTest, ASaveOverAnotherUsersChangeOfTheSameFieldIsRefusedAndTheRowReadAgain)
{
    // Two users hold the same bill, read while it was unpaid.
    TF_Tabelas outro;
    // A second data module, connected and opened the same way as the fixture's, plays the second
    // user with datasets of its own.
    outro.setParametros(db.settings());
    outro.Conecta();
    outro.AbreTabelas();
    Dataset *ana = tabelas.TbCobranca;
    Dataset *bia = outro.TbCobranca;
    const QStringList chave = {QStringLiteral("COD_CLI"), QStringLiteral("MES"), QStringLiteral("ANO")};
    const QVariantList conta = {QStringLiteral("C"), QStringLiteral("Março"), QStringLiteral("2024")};
    ASSERT_TRUE(ana->locate(chave, conta));
    ASSERT_TRUE(bia->locate(chave, conta));
    const QString pago = QStringLiteral("VR_PAGO");
    // salva edits one field and posts it. It returns an empty string on success, and otherwise
    // returns the message after checking that the cause is Changed.
    const auto salva = [&](Dataset *d, const QString &campo, const QVariant &valor) {
        d->edit();
        d->setFieldValue(campo, valor);
        try {
            d->postAndApply();
            return QString();
        } catch (const DatasetError &e) {
            EXPECT_EQ(e.cause(), DatasetError::Cause::Changed) << e.what();
            return e.message();
        }
    };
    const QString recusa = QStringLiteral("O registro não foi gravado: ele foi alterado por outro usuário.");

    // Bia records a payment; Ana, who still sees none (null), records another: refused, her
    // entry dropped, and the row read again shows Bia's payment, in the view that shares
    // her writes too.
    EXPECT_EQ(salva(bia, pago, 100.0), QString());
    // Ana's VR_PAGO still reads null while the stored value is 100, so her save is refused.
    EXPECT_EQ(salva(ana, pago, 200.0), recusa);
    EXPECT_EQ(ana->state(), Dataset::State::Browse);
    EXPECT_FALSE(ana->hasPendingUpdates());
    EXPECT_EQ(currentBill(ana), QStringLiteral("C/Março/2024"));
    EXPECT_DOUBLE_EQ(ana->fieldValue(pago).toDouble(), 100.0);
    // TbPesqCobranca belongs to Ana's data module, so it shows the 100 from the row read again.
    ASSERT_TRUE(tabelas.TbPesqCobranca->locate(chave, conta));
    EXPECT_DOUBLE_EQ(tabelas.TbPesqCobranca->fieldValue(pago).toDouble(), 100.0);

    // Changes of other fields merge, each user on the row as held: Ana's remark on the row
    // read again, Bia's on her copy, which lacks Ana's remark.
    EXPECT_EQ(salva(ana, QStringLiteral("OBS1"), QStringLiteral("pago em dinheiro")), QString());
    // Bia's OBS2 saves although Ana changed OBS1 after Bia read the row, because the two saves
    // touch different fields.
    EXPECT_EQ(salva(bia, QStringLiteral("OBS2"), QStringLiteral("recibo entregue")), QString());

    // A value changed from what it held: Ana corrects the payment; Bia, who still sees 100,
    // cannot change it over Ana's.
    EXPECT_EQ(salva(ana, pago, 150.0), QString());
    EXPECT_EQ(salva(bia, pago, 120.0), recusa);
    // The refused save read Bia's row again, so it now shows Ana's 150 and Ana's remark.
    EXPECT_DOUBLE_EQ(bia->fieldValue(pago).toDouble(), 150.0);
    EXPECT_EQ(bia->fieldValue(QStringLiteral("OBS1")).toString(), QStringLiteral("pago em dinheiro"));

    // The stored row combines the three accepted writes: Ana's payment and remark, and Bia's
    // remark.
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT VR_PAGO, OBS1, OBS2 FROM COBRANCA WHERE COD_CLI = 'C'")),
              (QList<QVariantList>{{150.0, QStringLiteral("pago em dinheiro"), QStringLiteral("recibo entregue")}}));
}

// Quotes, apostrophes, accents, an ampersand and a semicolon must come back unchanged. Texts typed
// with a decimal comma or as dd/MM/yyyy are stored as the number 99.5 and the date 2025-03-31.
TEST_F(DatasetTest, ValuesRoundTripThroughTheDatabase)
{
    Dataset *clients = tabelas.TbClientes;
    const QVariantMap client = {{"CODIGO", "D'Á"},
                                {"RAZAOSOC", QStringLiteral("D'Ávila & Filhos \"Ltda\"")},
                                {"CIDADE", QStringLiteral("São João")},
                                {"CGC", "12345678000190"},
                                {"TIPO_COBRANCA", QStringLiteral("Mensal; ção")}};
    clients->append();
    setFields(clients, client);
    clients->postAndApply();
    const QString read = QStringLiteral("SELECT CODIGO, RAZAOSOC, CIDADE, CGC, TIPO_COBRANCA FROM CLIENTES");
    EXPECT_EQ(db.freshRows(read), (QList<QVariantList>{{client["CODIGO"], client["RAZAOSOC"], client["CIDADE"],
                                                        client["CGC"], client["TIPO_COBRANCA"]}}));

    Dataset *d = tabelas.TbCobranca;
    d->append();
    setFields(d, {{"COD_CLI", "D'Á"}, {"MES", QStringLiteral("Março")}, {"ANO", "2025"},
                  {"EMISSAO", QDate(2025, 3, 15)}, {"VR_HONO", 1234.56}, {"VR_PAGO", "99,5"},
                  {"DT_LIQUIDA", "31/03/2025"}, {"OBS2", QStringLiteral("Obs. \"aspas\" e 'apóstrofos'")}});
    d->postAndApply();
    const QString bill = QStringLiteral(
        "SELECT EMISSAO, VR_HONO, VR_PAGO, DT_LIQUIDA, OBS2 FROM COBRANCA WHERE COD_CLI = ? AND MES = ?");
    const QVariantList key = {QStringLiteral("D'Á"), QStringLiteral("Março")};
    EXPECT_EQ(db.freshRows(bill, key),
              (QList<QVariantList>{{QDate(2025, 3, 15), 1234.56, 99.5, QDate(2025, 3, 31),
                                    QStringLiteral("Obs. \"aspas\" e 'apóstrofos'")}}));

    d->edit();
    // Both a null QVariant and an empty text clear their column to NULL, and the unedited VR_HONO
    // keeps its value.
    setFields(d, {{"VR_PAGO", QVariant()}, {"DT_LIQUIDA", ""}});
    d->postAndApply();
    const QList<QVariantList> rows = db.freshRows(bill, key);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][2].isNull());
    EXPECT_TRUE(rows[0][3].isNull());
    EXPECT_EQ(rows[0][1].toDouble(), 1234.56);

    // Read back by the dataset itself, the values are those written.
    d->refresh();
    // refresh keeps the row just appended current. displayText shows money with a dot for
    // thousands and a comma for decimals, and shows dates as dd/MM/yyyy.
    EXPECT_EQ(currentBill(d), QStringLiteral("D'Á/Março/2025"));
    EXPECT_EQ(d->displayText(QStringLiteral("VR_HONO")), QStringLiteral("1.234,56"));
    EXPECT_EQ(d->displayText(QStringLiteral("EMISSAO")), QStringLiteral("15/03/2025"));
    EXPECT_EQ(d->displayText(QStringLiteral("RAZAOSOC")), client["RAZAOSOC"].toString());
}

TEST_F(DatasetTest, TheParametersRowIsWrittenWithoutAKey)
{
    const QByteArray logo("BM-logotipo", 11);
    // The parameters table has no key, so two identical rows show whether a write touches just the
    // row being edited.
    for (int i = 0; i < 2; ++i)  // two rows alike: a write changes one of them only
        db.insert(QStringLiteral("PARA_SIS"), {{"K_PROPRIET", QStringLiteral("Escritório")}, {"K_LOGOTIPO", logo}});
    Dataset *d = tabelas.TbParametros;
    d->refresh();
    d->first();
    d->edit();
    d->setFieldValue(QStringLiteral("K_PROPRIET"), QStringLiteral("Escritório D'Oeste"));
    // Only one of the two rows changes, and the logo bytes of both stay as they were, although
    // only K_PROPRIET was edited.
    d->postAndApply();
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT K_PROPRIET, K_LOGOTIPO FROM PARA_SIS ORDER BY 1")),
              (QList<QVariantList>{{QStringLiteral("Escritório"), logo}, {QStringLiteral("Escritório D'Oeste"), logo}}));

    d->removeAndApply();
    // COUNT(*) comes back as the first column of the first row. Exactly one of the two rows was
    // deleted, and the dataset holds one row too.
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT COUNT(*) FROM PARA_SIS")).value(0).value(0).toInt(), 1);
    EXPECT_EQ(d->recordCount(), 1);
}

// refresh reads the bill of client B, inserted outside the dataset, and keeps C/Março/2024 current
// although B now sorts before it.
TEST_F(DatasetTest, RefreshSeesOtherWritesAndKeepsTheCurrentRow)
{
    Dataset *d = tabelas.TbCobranca;
    ASSERT_TRUE(d->locate(QStringLiteral("COD_CLI"), QStringLiteral("C")));
    bill(QStringLiteral("B"), QStringLiteral("Maio"), QStringLiteral("2024"));
    d->refresh();
    EXPECT_EQ(d->recordCount(), 6);
    EXPECT_EQ(currentBill(d), QStringLiteral("C/Março/2024"));

    d->edit();
    d->setFieldValue(QStringLiteral("OBS1"), QStringLiteral("x"));
    // post holds the change in the dataset without writing it. That held change is what makes
    // refresh throw and what cancelUpdates drops.
    d->post();
    EXPECT_THROW(d->refresh(), DatasetError);  // held changes are never dropped unseen
    d->cancelUpdates();
    EXPECT_TRUE(d->fieldValue(QStringLiteral("OBS1")).isNull());
}

// A window that wrote rows by a statement of its own has them read again by their keys:
// every view shows them, and the current row stays where the user left it.
TEST_F(DatasetTest, ARowReadAgainByItsKeyIsSeenInEveryViewAndTheCurrentRowStays)
{
    Dataset *d = tabelas.TbCobranca;
    Dataset *pesquisa = tabelas.TbPesqCobranca;
    const QVariantList janeiro = {QStringLiteral("A"), QStringLiteral("Janeiro"), QStringLiteral("2024")};
    const auto pagoEmJaneiro = [pesquisa] {
        EXPECT_TRUE(pesquisa->locate({QStringLiteral("COD_CLI"), QStringLiteral("MES")}, {QStringLiteral("A"), QStringLiteral("Janeiro")}));
        return pesquisa->fieldValue(QStringLiteral("VR_PAGO"));
    };
    ASSERT_TRUE(d->locate(QStringLiteral("COD_CLI"), QStringLiteral("C")));

    db.execute(QStringLiteral("UPDATE COBRANCA SET VR_PAGO = 80, DT_LIQUIDA = '2024-02-10' WHERE COD_CLI = 'A' AND MES = 'Janeiro'"));
    // rereadRow takes key values in COD_CLI, MES, ANO order. It updates the row in the search view
    // too, while TbCobranca stays on client C.
    d->rereadRow(janeiro);
    EXPECT_EQ(currentBill(d), QStringLiteral("C/Março/2024"));
    EXPECT_EQ(pagoEmJaneiro().toDouble(), 80.0);
    EXPECT_EQ(pesquisa->fieldValue(QStringLiteral("DT_LIQUIDA")).toDate(), QDate(2024, 2, 10));

    // Nothing is read under an entry of the view.
    db.execute(QStringLiteral("UPDATE COBRANCA SET VR_PAGO = 90 WHERE COD_CLI = 'A' AND MES = 'Janeiro'"));
    d->edit();
    // rereadRow is called while the view has an entry open. After cancel, the search view still
    // shows 80, not the 90 written outside.
    d->rereadRow(janeiro);
    d->cancel();
    EXPECT_EQ(pagoEmJaneiro().toDouble(), 80.0);

    // A row the table holds no more leaves every view.
    db.execute(QStringLiteral("DELETE FROM COBRANCA WHERE COD_CLI = 'D'"));
    // D/Janeiro/2023 is no longer stored, so reading it by its key removes it from both views, 5
    // rows to 4, and the current row stays on C.
    d->rereadRow({QStringLiteral("D"), QStringLiteral("Janeiro"), QStringLiteral("2023")});
    EXPECT_EQ(d->recordCount(), 4);
    EXPECT_EQ(pesquisa->recordCount(), 4);
    EXPECT_EQ(currentBill(d), QStringLiteral("C/Março/2024"));
}

// Each dataset brings its own column labels and formats. TbCobranca and the query from
// ConsultaDeCobrancas show labelled headers and formatted money. TbPesqCobranca shows the bare
// field name and the plain number. VR_TOTAL and VR_PAGAR are derived: 1234.5 - 99.5 gives 1135,00.
// RAZAOSOC is empty, since no client E exists.
TEST_F(DatasetTest, GridsShowLabelsAndFormatsOfEachDataset)
{
    bill(QStringLiteral("E"), QStringLiteral("Maio"), QStringLiteral("2024"),
         {{"VR_HONO", 1234.5}, {"VR_PAGO", 99.5}, {"EMISSAO", QDate(2024, 5, 2)}});
    tabelas.TbCobranca->refresh();
    tabelas.TbPesqCobranca->refresh();
    Dataset *query = tabelas.ConsultaDeCobrancas(QStringLiteral("QrCobranca"), &tabelas);
    // The named parameter :C is bound to "E", so the query holds just the one bill, as the last
    // check confirms.
    query->setSql(QStringLiteral("SELECT * FROM COBRANCA WHERE COD_CLI = :C"), {{"C", "E"}});
    query->open();

    struct Case {
        Dataset *d;
        const char *field, *header, *display, *edit;
    };
    const Case cases[] = {
        {tabelas.TbCobranca, "VR_HONO", "Vlr.Honorário", "1.234,50", "1234,50"},
        {tabelas.TbCobranca, "VR_PAGO", "Vlr.Pago", "99,50", "99,50"},
        {query, "VR_PAGO", "Vlr.Pago", "99,50", "99,50"},
        {tabelas.TbCobranca, "EMISSAO", "Emissão", "02/05/2024", "02/05/2024"},
        {tabelas.TbCobranca, "VR_TOTAL", "Vlr. Total", "1.234,50", "1234,50"},
        {query, "VR_PAGAR", "Vlr. Pagar", "1.135,00", "1135,00"},
        {tabelas.TbCobranca, "RAZAOSOC", "Razão Social do Cliente", "", ""},
        {tabelas.TbPesqCobranca, "VR_HONO", "VR_HONO", "1234,5", "1234,5"},
    };
    for (const Case &c : cases) {
        const QString field = QString::fromLatin1(c.field);
        SCOPED_TRACE(c.d->name().toStdString() + " " + c.field);
        ASSERT_TRUE(c.d->locate(QStringLiteral("COD_CLI"), QStringLiteral("E")));
        const QModelIndex cell = c.d->index(c.d->currentRow(), c.d->fieldIndex(field));
        EXPECT_EQ(c.d->headerData(cell.column(), Qt::Horizontal).toString(), QString::fromUtf8(c.header));
        EXPECT_EQ(cell.data().toString(), QString::fromUtf8(c.display));
        // editText drops the thousands separator and keeps the comma, which is the form a user
        // types back.
        EXPECT_EQ(c.d->editText(field), QString::fromUtf8(c.edit));
    }
    // A window may change a display format; the grid follows.
    tabelas.TbCobranca->setDisplayFormat(QStringLiteral("VR_HONO"), QStringLiteral("0.00"));
    EXPECT_EQ(tabelas.TbCobranca->displayText(QStringLiteral("VR_HONO")), QStringLiteral("1234,50"));
    EXPECT_EQ(query->recordCount(), 1);
}

// A table is read through the client's own cursor, a query through Qt's driver: both hold
// the same values, whatever the column's type, its nulls and its characters.
TEST_F(DatasetTest, ATableReadByTheClientsCursorHoldsWhatQtsDriverReads)
{
    db.execute(QStringLiteral(
        "CREATE TABLE TIPOS (ID INTEGER NOT NULL, TEXTO VARCHAR(40), FIXO CHAR(3), VALOR DOUBLE PRECISION, "
        "DECIMAL2 NUMERIC(15,2), DIA DATE, MOMENTO TIMESTAMP, GRANDE BIGINT, BYTES BLOB SUB_TYPE 0, "
        "NUMERO_COMO_TEXTO INTEGER)"));
    // char(i * 7) wraps every 256 bytes, so the 40000-byte blob holds varied bytes, with a zero at
    // each multiple of 256.
    QByteArray longBlob(40000, '\0');
    for (int i = 0; i < longBlob.size(); ++i)
        longBlob[i] = char(i * 7);
    // The first row holds extreme values: dates far apart, a leap day with milliseconds, and
    // integers beyond 32 bits. The second row holds an empty text, and the third is null in every
    // column except ID, so an empty text and a null are told apart.
    const QVariantList rows[] = {
        {1, QStringLiteral("Março ção ÁÉÍÓÚ ü"), QStringLiteral("ab"), -1234.56, 99.99, QDate(1858, 11, 17),
         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)), Q_INT64_C(-9000000000000), longBlob, 42},
        {2, QString(""), QStringLiteral("çã"), 0.0, -0.01, QDate(9999, 12, 31), QDateTime(QDate(1, 1, 1), QTime(0, 0)),
         Q_INT64_C(9000000000000), QByteArray("\0x\0", 3), -7},
        {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    const QStringList columns = {"ID", "TEXTO", "FIXO", "VALOR", "DECIMAL2", "DIA", "MOMENTO", "GRANDE", "BYTES",
                                 "NUMERO_COMO_TEXTO"};
    for (const QVariantList &row : rows) {
        QVariantMap values;
        for (int c = 0; c < columns.size(); ++c)
            values.insert(columns[c], row[c]);
        db.insert(QStringLiteral("TIPOS"), values);
    }

    using Kind = FieldDef::Kind;
    // The kinds do not always follow the column types: NUMERIC(15,2) is read as Money, TIMESTAMP
    // as Date, and the INTEGER column NUMERO_COMO_TEXTO as Text.
    const Kind kinds[] = {Kind::Integer, Kind::Text, Kind::Text, Kind::Money, Kind::Money, Kind::Date,
                          Kind::Date, Kind::Integer, Kind::Blob, Kind::Text};
    QList<FieldDef> fields;
    for (int c = 0; c < columns.size(); ++c) {
        FieldDef def;
        def.name = columns[c];
        def.kind = kinds[c];
        // Only ID is marked as the key.
        def.key = c == 0;
        fields.append(def);
    }
    Dataset table(QStringLiteral("table"));
    table.setConnectionName(tabelas.nomeDaConexao());
    table.setTable(QStringLiteral("TIPOS"), fields);
    // Ordering the table by ID lines its row r up with row r of the query, which is ordered by ID
    // in SQL.
    table.setIndexFieldNames(QStringLiteral("ID"));
    table.open();
    Dataset query(QStringLiteral("query"));
    query.setConnectionName(tabelas.nomeDaConexao());
    query.setQuery(fields);
    query.setSql(QStringLiteral("SELECT %1 FROM TIPOS ORDER BY ID").arg(columns.join(QStringLiteral(", "))));
    query.open();

    ASSERT_EQ(table.recordCount(), 3);
    ASSERT_EQ(query.recordCount(), 3);
    for (int r = 0; r < 3; ++r) {
        for (int f = 0; f < columns.size(); ++f) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(r).arg(columns[f]).toStdString());
            // Every cell must agree between the two readers, and each must be null exactly where
            // the inserted value was null.
            EXPECT_EQ(table.value(r, f), query.value(r, f));
            EXPECT_EQ(table.value(r, f).isNull(), rows[r][f].isNull());
        }
    }
    // The values themselves, where the cursor hands them out as they are stored.
    EXPECT_EQ(table.value(0, 1).toString(), QStringLiteral("Março ção ÁÉÍÓÚ ü"));
    EXPECT_EQ(table.value(1, 1).toString(), QString(""));
    EXPECT_FALSE(table.value(1, 1).isNull());
    EXPECT_EQ(table.value(0, 3).toDouble(), -1234.56);
    // NUMERIC(15,2) is stored scaled, so the value can differ from 99.99 in its last bits, and
    // EXPECT_DOUBLE_EQ allows for that.
    EXPECT_DOUBLE_EQ(table.value(0, 4).toDouble(), 99.99);  // 9999 times 0.01, as Qt scales it
    EXPECT_EQ(table.value(0, 5).toDate(), QDate(1858, 11, 17));
    EXPECT_EQ(table.value(1, 5).toDate(), QDate(9999, 12, 31));
    // MOMENTO is declared as a Date field, so toDate keeps just the day of the timestamp.
    EXPECT_EQ(table.value(0, 6).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(table.value(1, 7).toLongLong(), Q_INT64_C(9000000000000));
    EXPECT_EQ(table.value(0, 8).toByteArray(), longBlob);
    EXPECT_EQ(table.value(1, 8).toByteArray(), QByteArray("\0x\0", 3));
    // The INTEGER 42 read into a Text field comes out as the text "42".
    EXPECT_EQ(table.value(0, 9).toString(), QStringLiteral("42"));

    // A statement that fails to read is told, and leaves the dataset closed.
    db.execute(QStringLiteral("ALTER TABLE TIPOS DROP GRANDE"));
    Dataset stale(QStringLiteral("stale"));
    stale.setConnectionName(tabelas.nomeDaConexao());
    stale.setTable(QStringLiteral("TIPOS"), fields);
    // The field list still names GRANDE, which the table no longer has, so open throws
    // DatasetError and the dataset stays closed.
    EXPECT_THROW(stale.open(), DatasetError);
    EXPECT_FALSE(stale.isActive());
}
