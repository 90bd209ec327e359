#include "datamoduletest.h"
#include "dataseterror.h"
#include "novacobranca.h"
#include "schema.h"

#include <QSignalSpy>

// The bills' datasets as the program opens them: TbCobranca, and TbPesqCobranca as a view
// over the same rows in an order of its own.
class TableStoreTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        bill(QStringLiteral("AAA"), QStringLiteral("Março"), QStringLiteral("2024"), {{"PAGINA", "000002"}});
        bill(QStringLiteral("BBB"), QStringLiteral("Março"), QStringLiteral("2024"), {{"PAGINA", "000001"}});
        bill(QStringLiteral("CCC"), QStringLiteral("Abril"), QStringLiteral("2024"), {{"PAGINA", "000003"}});
        tabelas.AbreTabelas();
        billing = tabelas.TbCobranca;
        search = tabelas.TbPesqCobranca;
        search->setIndexFieldNames(QStringLiteral("PAGINA"));
    }

    void newBill(Dataset *d, const QString &client, const QString &receipt)
    {
        d->append();
        d->setFieldValue(QStringLiteral("COD_CLI"), client);
        d->setFieldValue(QStringLiteral("MES"), QStringLiteral("Maio"));
        d->setFieldValue(QStringLiteral("ANO"), QStringLiteral("2024"));
        if (!receipt.isNull())
            d->setFieldValue(QStringLiteral("PAGINA"), receipt);
    }

    Dataset *billing = nullptr;
    Dataset *search = nullptr;
};

TEST_F(TableStoreTest, AWriteThroughEitherViewIsInTheOtherAtOnceInItsOwnOrder)
{
    const size_t held = billing->storeBytes();
    EXPECT_EQ(column(search, QStringLiteral("PAGINA")), (QStringList{"000001", "000002", "000003"}));

    // Posted in the search view (not yet written): the billing view shows it in its order.
    newBill(search, QStringLiteral("ABB"), QStringLiteral("000000"));
    search->post();
    EXPECT_EQ(column(billing, QStringLiteral("COD_CLI")), (QStringList{"AAA", "ABB", "BBB", "CCC"}));
    search->applyUpdates();
    search->commitUpdates();

    // An edit through the billing view moves the row in the search view's receipt order.
    ASSERT_TRUE(billing->locate(QStringLiteral("COD_CLI"), QStringLiteral("AAA")));
    billing->edit();
    billing->setFieldValue(QStringLiteral("PAGINA"), QStringLiteral("000009"));
    billing->postAndApply();
    EXPECT_EQ(column(search, QStringLiteral("PAGINA")), (QStringList{"000000", "000001", "000003", "000009"}));
    EXPECT_EQ(search->storeBytes(), billing->storeBytes());  // one store, not two copies
    EXPECT_GE(billing->storeBytes(), held);

    // A deletion, and a refused write: both views as the database has them.
    ASSERT_TRUE(search->locate(QStringLiteral("COD_CLI"), QStringLiteral("BBB")));
    search->removeAndApply();
    EXPECT_EQ(column(billing, QStringLiteral("COD_CLI")), (QStringList{"AAA", "ABB", "CCC"}));
    newBill(billing, QStringLiteral("CCC"), QStringLiteral("000004"));
    billing->setFieldValue(QStringLiteral("MES"), QStringLiteral("Abril"));  // CCC/Abril/2024 is stored
    EXPECT_THROW(billing->postAndApply(), DatasetError);
    billing->cancel();
    EXPECT_EQ(column(search, QStringLiteral("COD_CLI")), (QStringList{"ABB", "CCC", "AAA"}));
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT COD_CLI FROM COBRANCA ORDER BY PAGINA")),
              (QList<QVariantList>{{"ABB"}, {"CCC"}, {"AAA"}}));
}

TEST_F(TableStoreTest, AViewsTextStaysReadableAfterManyTextsAreAddedThroughAnother)
{
    ASSERT_TRUE(search->locate(QStringLiteral("COD_CLI"), QStringLiteral("CCC")));
    const int field = search->fieldIndex(QStringLiteral("COD_CLI"));
    const QStringView held = search->record(search->currentRow()).text(field);
    const QChar *where = held.data();

    // 100,000 distinct texts into the shared rows through the billing view: edits of one
    // bill's remark, held.
    ASSERT_TRUE(billing->locate(QStringLiteral("COD_CLI"), QStringLiteral("AAA")));
    for (int i = 0; i < 100000; ++i) {
        billing->edit();
        billing->setFieldValue(QStringLiteral("OBS1"), QStringLiteral("Observação %1").arg(i));
        billing->post();
    }
    ASSERT_TRUE(search->locate(QStringLiteral("COD_CLI"), QStringLiteral("AAA")));
    EXPECT_EQ(search->fieldValue(QStringLiteral("OBS1")).toString(), QStringLiteral("Observação 99999"));
    ASSERT_TRUE(search->locate(QStringLiteral("COD_CLI"), QStringLiteral("CCC")));
    EXPECT_EQ(held, QStringLiteral("CCC"));
    EXPECT_EQ(search->record(search->currentRow()).text(field).data(), where);  // never moved
    billing->cancelUpdates();
}

TEST_F(TableStoreTest, ReReadsOfThePrintQueryDoNotGrowTheStores)
{
    Dataset *print = billQuery();
    const size_t printHeld = print->storeBytes();
    const size_t billsHeld = billing->storeBytes();
    // Between reads another user changes a bill: the query's rows differ from the bills'.
    for (int i = 0; i < 20; ++i) {
        db.execute(QStringLiteral("UPDATE COBRANCA SET VR_PAGO = ? WHERE COD_CLI = 'AAA'"), {double(i)});
        print->refresh();
        EXPECT_EQ(print->storeBytes(), printHeld) << "read " << i;
    }
    EXPECT_EQ(billing->storeBytes(), billsHeld);
    print->close();
}

TEST_F(TableStoreTest, ReadingAgainThroughOneViewKeepsTheOthersEntryAndPlace)
{
    ASSERT_TRUE(billing->locate(QStringLiteral("COD_CLI"), QStringLiteral("BBB")));
    billing->edit();
    billing->setFieldValue(QStringLiteral("OBS1"), QStringLiteral("digitado"));
    bill(QStringLiteral("AAB"), QStringLiteral("Março"), QStringLiteral("2024"), {{"PAGINA", "000000"}});

    QSignalSpy reset(billing, &QAbstractItemModel::modelReset);
    search->refresh();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(column(billing, QStringLiteral("COD_CLI")), (QStringList{"AAA", "AAB", "BBB", "CCC"}));
    EXPECT_EQ(billing->state(), Dataset::State::Edit);
    EXPECT_EQ(billing->fieldValue(QStringLiteral("OBS1")).toString(), QStringLiteral("digitado"));
    billing->postAndApply();
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT OBS1 FROM COBRANCA WHERE COD_CLI = 'BBB'")),
              QList<QVariantList>{{"digitado"}});
    ASSERT_TRUE(search->locate(QStringLiteral("COD_CLI"), QStringLiteral("BBB")));
    EXPECT_EQ(search->fieldValue(QStringLiteral("OBS1")).toString(), QStringLiteral("digitado"));
}

TEST_F(TableStoreTest, OnlyDatasetsOverTheSameTableShareRowsWhichLastWhileOneIsOpen)
{
    Dataset other(QStringLiteral("other"));
    other.setTable(QStringLiteral("CLIENTES"), Schema::fields(QStringLiteral("CLIENTES")));
    EXPECT_THROW(other.setSource(billing), DatasetError);
    // The rows stay while a view over them is open.
    billing->close();
    EXPECT_GT(search->storeBytes(), 0u);
    EXPECT_EQ(search->recordCount(), 3);
}

TEST_F(TableStoreTest, ANewBillFromAnyViewTakesTheNextReceiptNumberAtItsWrite)
{
    // Another user's bill, not yet read here, holds the highest number.
    bill(QStringLiteral("DDD"), QStringLiteral("Abril"), QStringLiteral("2024"), {{"PAGINA", "000007"}});
    newBill(search, QStringLiteral("EEE"), QString());  // no number: the next one
    search->postAndApply();
    EXPECT_EQ(search->fieldValue(QStringLiteral("PAGINA")).toString(), QStringLiteral("000008"));
    ASSERT_TRUE(billing->locate(QStringLiteral("COD_CLI"), QStringLiteral("EEE")));
    EXPECT_EQ(billing->fieldValue(QStringLiteral("PAGINA")).toString(), QStringLiteral("000008"));
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT PAGINA FROM COBRANCA WHERE COD_CLI = 'EEE'")),
              QList<QVariantList>{{"000008"}});
    EXPECT_FALSE(billing->hasPendingUpdates());

    // The bill of a key the database holds: told with its fee, nothing written or held.
    db.execute(QStringLiteral("UPDATE COBRANCA SET VR_HONO = 120.5 WHERE COD_CLI = 'DDD'"));
    newBill(billing, QStringLiteral("DDD"), QString());
    billing->setFieldValue(QStringLiteral("MES"), QStringLiteral("Abril"));
    try {
        billing->postAndApply();
        ADD_FAILURE() << "a second bill of DDD/Abril/2024 was written";
    } catch (const CobrancaExistente &existente) {
        EXPECT_EQ(existente.valor.toDouble(), 120.5);
    }
    EXPECT_EQ(billing->state(), Dataset::State::Insert);  // the entry stays as typed
    billing->cancel();
    EXPECT_EQ(column(search, QStringLiteral("COD_CLI")), (QStringList{"BBB", "AAA", "CCC", "EEE"}));
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT COUNT(*) FROM COBRANCA")), QList<QVariantList>{{5}});
}

// The store reads its table by itself, and a row of it again as another user left it: no
// view is needed for either.
TEST_F(TableStoreTest, TheStoreReadsItsTableAndARowAgainByItself)
{
    TableStore::Source source;
    source.table = QStringLiteral("COBRANCA");
    source.fields = Schema::plain(Schema::fields(QStringLiteral("COBRANCA")));
    ChangeLog::Target target;
    target.table = source.table;
    for (int f = 0; f < source.fields.size(); ++f) {
        target.columns.append(source.fields[f].name);
        if (source.fields[f].key)
            target.keyFields.append(f);
    }
    const int client = int(target.columns.indexOf(QStringLiteral("COD_CLI")));
    const int remark = int(target.columns.indexOf(QStringLiteral("OBS1")));

    const QSqlDatabase connection = QSqlDatabase::database(billing->connectionName());
    TableStore store;
    store.read(connection, source);
    ASSERT_TRUE(store.isLoaded());
    int row = -1;
    QStringList clients;
    for (int r = 0; r < store.rows().rowCount(); ++r) {
        clients.append(store.rows().value(store.rows().version(r), client).toString());
        if (clients.last() == QLatin1String("BBB"))
            row = r;
    }
    clients.sort();
    EXPECT_EQ(clients, (QStringList{"AAA", "BBB", "CCC"}));
    ASSERT_GE(row, 0);

    db.execute(QStringLiteral("UPDATE COBRANCA SET OBS1 = 'mudou' WHERE COD_CLI = 'BBB'"));
    const std::optional<QVariantList> again = store.readRow(connection, target, row);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->at(client).toString(), QStringLiteral("BBB"));
    EXPECT_EQ(again->at(remark).toString(), QStringLiteral("mudou"));
    db.execute(QStringLiteral("DELETE FROM COBRANCA WHERE COD_CLI = 'BBB'"));
    EXPECT_FALSE(store.readRow(connection, target, row).has_value());
}
