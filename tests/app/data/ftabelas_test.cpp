/*
 * Tests the data module's tables against a real database. Each test seeds rows through db (plain
 * inserts, or bill() for bills) and then opens the module's datasets with AbreTabelas. It checks
 * computed bill amounts, filtering by mode and month, next-code generation, referential-integrity
 * checks, lookups that follow other datasets, open and close order, write-through from the billing
 * dataset, and progress reporting while opening. The DataModuleTest fixture supplies tabelas, db,
 * bill, billQuery and column. Rows are seeded before AbreTabelas, and tests that change the
 * database after opening call refresh before checking.
 */
#include "datamoduletest.h"
#include "dataseterror.h"
#include "fFunc.h"
#include "filtrodecobrancas.h"
#include "firebirderror.h"
#include "scripteddialogs.h"

#include <QTemporaryDir>

namespace {

// Builds a column-to-value map from literal pairs for insert or bill; if a column appears twice,
// the later value replaces the earlier one.
QVariantMap amounts(std::initializer_list<std::pair<const char *, double>> values)
{
    QVariantMap map;
    for (const auto &[column, value] : values)
        map.insert(QString::fromLatin1(column), value);
    return map;
}

// Takes the list by value and returns it sorted, so a filtered view can be compared whatever its
// row order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST_F(DataModuleTest, BillAmountsAddTheEightItemsWithNullsAsZero)
{
    struct Case {
        const char *client;
        QVariantMap columns;
        double total;
        double toPay;
    };
    // VR_TOTAL adds the eight items, counting missing ones as zero, and VR_PAGAR is total minus
    // VR_PAGO. For C, 10+1+2+3+4+5+6+7 = 38 and 38-38 = 0. For D, 20-25 = -5. For E, which has
    // only a payment, 0-1 = -1.
    const Case cases[] = {
        {"A", {}, 0.0, 0.0},
        {"B", amounts({{"VR_HONO", 100.0}, {"VR_HISTO4", 0.5}}), 100.5, 100.5},
        {"C", amounts({{"VR_HONO", 10}, {"VR_XEROXCO", 1}, {"VR_XEROXAU", 2}, {"VR_FIRMA", 3},
                       {"VR_HISTO1", 4}, {"VR_HISTO2", 5}, {"VR_HISTO3", 6}, {"VR_HISTO4", 7},
                       {"VR_PAGO", 38}}),
         38.0, 0.0},
        {"D", amounts({{"VR_FIRMA", 20.0}, {"VR_PAGO", 25.0}}), 20.0, -5.0},
        {"E", amounts({{"VR_PAGO", 1.0}}), 0.0, -1.0},
    };
    for (const Case &c : cases)
        bill(QString::fromLatin1(c.client), QStringLiteral("Março"), QStringLiteral("2024"), c.columns);
    tabelas.AbreTabelas();

    // The same expectations hold for the billing table and for the bill query, so both compute the
    // amounts.
    for (Dataset *d : {tabelas.TbCobranca, billQuery()}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(d->name().toStdString() + " " + c.client);
            ASSERT_TRUE(d->locate(QStringLiteral("COD_CLI"), QString::fromLatin1(c.client)));
            EXPECT_DOUBLE_EQ(d->fieldValue(QStringLiteral("VR_TOTAL")).toDouble(), c.total);
            EXPECT_DOUBLE_EQ(d->fieldValue(QStringLiteral("VR_PAGAR")).toDouble(), c.toPay);
        }
    }
    ASSERT_TRUE(tabelas.TbCobranca->locate(QStringLiteral("COD_CLI"), QStringLiteral("D")));
    // The shown text uses a comma as decimal separator and two decimal places.
    EXPECT_EQ(tabelas.TbCobranca->displayText(QStringLiteral("VR_PAGAR")), QStringLiteral("-5,00"));
}

TEST_F(DataModuleTest, ABillFilterKeepsTheRowsOfItsModeInItsOwnViewAlone)
{
    const QString march = QStringLiteral("Março");
    // Only A and G still owe money in March 2024. A paid 99.99 of 100, B paid exactly 60+40, D
    // overpaid, and C has nothing billed. E and F differ from the rest in month or year.
    bill(QStringLiteral("A"), march, QStringLiteral("2024"), amounts({{"VR_HONO", 100.0}, {"VR_PAGO", 99.99}}));
    bill(QStringLiteral("B"), march, QStringLiteral("2024"),
         amounts({{"VR_HONO", 60.0}, {"VR_XEROXCO", 40.0}, {"VR_PAGO", 100.0}}));
    bill(QStringLiteral("C"), march, QStringLiteral("2024"));  // nothing billed
    bill(QStringLiteral("D"), march, QStringLiteral("2024"), amounts({{"VR_HONO", 50.0}, {"VR_PAGO", 80.0}}));
    bill(QStringLiteral("E"), QStringLiteral("Abril"), QStringLiteral("2024"), amounts({{"VR_HONO", 50.0}}));
    bill(QStringLiteral("F"), march, QStringLiteral("2023"), amounts({{"VR_HONO", 50.0}}));
    bill(QStringLiteral("G"), march, QStringLiteral("2024"), amounts({{"VR_HONO", 10.0}}));
    tabelas.AbreTabelas();

    // Two windows' lists, each with its own filter reading its own month and year.
    QString month, year;
    // This filter reads month and year through lambdas that capture the locals, so changing the
    // locals changes what the next refilter keeps.
    FiltroDeCobrancas filter([&] { return month; }, [&] { return year; });
    FiltroDeCobrancas otherFilter([] { return QStringLiteral("Abril"); }, [] { return QStringLiteral("2024"); });
    otherFilter.defineModo(FiltroDeCobrancas::Modo::TodasDoMes);
    Dataset *list = billQuery();
    Dataset *otherList = billQuery();
    filter.aplicaEm(*list);
    otherFilter.aplicaEm(*otherList);

    using Modo = FiltroDeCobrancas::Modo;
    const QStringList all = {"A", "B", "C", "D", "E", "F", "G"};
    struct Case {
        Modo mode;
        QString month, year;
        QStringList kept;
    };
    // Month and year must match exactly: lower-case 'março', or a trailing space in '2024 ', keeps
    // nothing. Empty texts keep nothing in TodasDoMes, while Todas ignores the texts altogether.
    const Case cases[] = {
        {Modo::NaoPagasDoMes, march, "2024", {"A", "G"}},
        {Modo::TodasDoMes, march, "2024", {"A", "B", "C", "D", "G"}},
        {Modo::TodasDoMes, QStringLiteral("março"), "2024", {}},
        {Modo::NaoPagasDoMes, march, "2024 ", {}},
        {Modo::NaoPagasDoMes, QStringLiteral("Abril"), "2024", {"E"}},
        {Modo::TodasDoMes, {}, {}, {}},
        {Modo::Todas, march, "2024", all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        SCOPED_TRACE(c.month.toStdString() + " " + c.year.toStdString());
        filter.defineModo(c.mode);
        month = c.month;
        year = c.year;
        list->refilter();
        EXPECT_EQ(sorted(column(list, QStringLiteral("COD_CLI"))), c.kept);
        // The query's record count is its whole result, whatever the filter keeps.
        EXPECT_EQ(list->recordCount(), all.size());
        // No other view follows it: the billing table and another window's list keep theirs.
        tabelas.TbCobranca->refilter();
        // The billing table and the other list are refiltered after every case, which checks that
        // the first filter's mode and texts never reach them.
        otherList->refilter();
        EXPECT_EQ(column(tabelas.TbCobranca, QStringLiteral("COD_CLI")), all);
        EXPECT_EQ(column(otherList, QStringLiteral("COD_CLI")), QStringList{"E"});
    }

    // The texts are read when the view is filtered, not when the mode is chosen.
    filter.defineModo(Modo::TodasDoMes);
    month = QStringLiteral("Abril");
    year = QStringLiteral("2024");
    // Month and year were changed after defineModo, so getting E here shows the texts are read
    // when the view is rebuilt.
    list->refresh();
    EXPECT_EQ(column(list, QStringLiteral("COD_CLI")), QStringList{"E"});
}

TEST_F(DataModuleTest, BuscaCodigoIsOneMoreThanTheLastCodeInOrder)
{
    tabelas.AbreTabelas();
    struct Case {
        Dataset *table;
        const char *field;
        int width;
        QStringList codes;
        const char *expected;
    };
    // The new code is the last code in index order plus one, zero-padded to the width. For {07,
    // 01} the order ends at 07, giving 08. 9999+1 gives 10000, which is wider than 4 digits. An
    // empty table, or an empty last code, gives 1.
    const Case cases[] = {
        {tabelas.TbValores, "CODIGO_HO", 4, {}, "0001"},
        {tabelas.TbValores, "CODIGO_HO", 4, {"0001", "0009"}, "0010"},
        {tabelas.TbValores, "CODIGO_HO", 4, {"0002", "9999"}, "10000"},
        {tabelas.TbValores, "CODIGO_HO", 4, {""}, "0001"},
        {tabelas.TbHistoric, "CODIGO_HIS", 2, {"07", "01"}, "08"},
        {tabelas.TbCobranca, "PAGINA", 6, {"000123", "", "000007"}, "000124"},
        {tabelas.TbPesqCobranca, "PAGINA", 6, {"000009", "000010"}, "000011"},
        {tabelas.TbCobranca, "PAGINA", 6, {}, "000001"},
    };
    for (const Case &c : cases) {
        const QString field = QString::fromLatin1(c.field);
        SCOPED_TRACE(c.table->name().toStdString() + " " + c.codes.join(',').toStdString());
        db.execute(QStringLiteral("DELETE FROM ") + c.table->table());
        for (int i = 0; i < c.codes.size(); ++i) {
            // Bills go through bill(), and each one gets its own client C0, C1 and so on, so no
            // two rows share a client, month and year.
            if (c.table->table() == QLatin1String("COBRANCA"))
                bill(QStringLiteral("C%1").arg(i), QStringLiteral("Maio"), QStringLiteral("2024"),
                     {{field, c.codes[i]}});
            else
                db.insert(c.table->table(), {{field, c.codes[i]}});
        }
        c.table->refresh();
        c.table->setIndexFieldNames(field);
        // CodigoNovo is cleared so a value left by the previous case cannot pass the check.
        CodigoNovo.clear();
        tabelas.BuscaCodigo(c.table, field, c.width);
        EXPECT_EQ(CodigoNovo, QString::fromLatin1(c.expected));
    }

    // A last code that is not a whole number reaches the caller.
    db.insert(QStringLiteral("HISTORIC"), {{QStringLiteral("CODIGO_HIS"), QStringLiteral("1A")}});
    tabelas.TbHistoric->refresh();
    try {
        tabelas.BuscaCodigo(tabelas.TbHistoric, QStringLiteral("CODIGO_HIS"), 2);
        ADD_FAILURE() << "no error";
    } catch (const DatasetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1A' não é um valor inteiro válido"));
    }
}

TEST_F(DataModuleTest, IntegrityTestCountsEveryRowOfTheStatement)
{
    bill(QStringLiteral("AAA"), QStringLiteral("Março"), QStringLiteral("2024"),
         amounts({{"VR_HONO", 10.0}, {"VR_PAGO", 10.0}}));
    bill(QStringLiteral("D'A"), QStringLiteral("Março"), QStringLiteral("2024"));
    tabelas.AbreTabelas();

    const QString sql = QStringLiteral("SELECT * FROM COBRANCA WHERE COD_CLI = :COD_CLI");
    // A client that has bills makes the check return false, and one with none returns true. The
    // quote in D'A, and the lone quote, are passed as a bound parameter value.
    const std::pair<const char *, bool> cases[] = {{"AAA", false}, {"D'A", false}, {"BBB", true},
                                                   {"'", true}};
    for (const auto &[client, free] : cases) {
        SCOPED_TRACE(client);
        EXPECT_EQ(tabelas.VerificaIntegridadeRef(sql, {{QStringLiteral("COD_CLI"), QString::fromUtf8(client)}}),
                  free);
    }
    // The successful checks show no dialog.
    EXPECT_TRUE(ScriptedDialogs::instance().takeTexts().isEmpty());
    // A statement of its own: no dataset of the data module was given it.
    for (const Dataset *d : tabelas.findChildren<Dataset *>())
        EXPECT_TRUE(d->sql().isEmpty()) << d->name().toStdString();

    // A statement on a table that does not exist makes the check return false and show exactly one
    // message through the scripted dialogs.
    EXPECT_FALSE(tabelas.VerificaIntegridadeRef(QStringLiteral("SELECT * FROM COBRANCAS")));
    EXPECT_EQ(ScriptedDialogs::instance().takeTexts(),
              QStringList{QStringLiteral("Verificação de integridade referencial indisponível no momento!")});
}

TEST_F(DataModuleTest, LookupsFollowTheLookedUpDatasets)
{
    db.insert(QStringLiteral("VALORES"), {{"CODIGO_HO", "0001"}, {"VR_HONORA", 150.5}});
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "AAA"}, {"RAZAOSOC", "Alfa Ltda"}, {"ALUGUEL", "0001"}});
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "BBB"}, {"RAZAOSOC", "Beta"}, {"ALUGUEL", "0009"}});
    bill(QStringLiteral("AAA"), QStringLiteral("Março"), QStringLiteral("2024"));
    // ZZZ has no client, so its looked-up name stays empty until a client with that code is added
    // below.
    bill(QStringLiteral("ZZZ"), QStringLiteral("Março"), QStringLiteral("2024"));  // no such client
    tabelas.AbreTabelas();

    for (Dataset *d : {tabelas.TbCobranca, billQuery()})
        EXPECT_EQ(column(d, QStringLiteral("RAZAOSOC")), (QStringList{"Alfa Ltda", ""})) << d->name().toStdString();
    // Each client looks up the fee for its ALUGUEL code in VALORES. BBB's code 0009 has no row
    // there, so its fee shows empty.
    EXPECT_EQ(column(tabelas.TbClientes, QStringLiteral("VR_HONORA")), (QStringList{"150,50", ""}));
    EXPECT_EQ(tabelas.TbClientes->headerData(tabelas.TbClientes->fieldIndex(QStringLiteral("VR_HONORA")), Qt::Horizontal)
                  .toString(),
              QStringLiteral("Vlr.Honorário"));

    // Changes saved in the looked-up datasets show at once.
    ASSERT_TRUE(tabelas.TbClientes->locate(QStringLiteral("CODIGO"), QStringLiteral("AAA")));
    tabelas.TbClientes->edit();
    tabelas.TbClientes->setFieldValue(QStringLiteral("RAZAOSOC"), QStringLiteral("Alfa & Ômega"));
    tabelas.TbClientes->postAndApply();
    // TbValores holds only row 0001, so this changes the fee that AAA looks up.
    tabelas.TbValores->edit();
    tabelas.TbValores->setFieldValue(QStringLiteral("VR_HONORA"), 200.0);
    tabelas.TbValores->postAndApply();
    EXPECT_EQ(column(tabelas.TbCobranca, QStringLiteral("RAZAOSOC")), (QStringList{"Alfa & Ômega", ""}));
    EXPECT_EQ(column(tabelas.TbClientes, QStringLiteral("VR_HONORA")), (QStringList{"200,00", ""}));

    // So do clients added, given another code and deleted: the bills find their client by
    // the code each holds now.
    Dataset *clientes = tabelas.TbClientes;
    clientes->append();
    clientes->setFieldValue(QStringLiteral("CODIGO"), QStringLiteral("ZZZ"));
    clientes->setFieldValue(QStringLiteral("RAZAOSOC"), QStringLiteral("Zeta"));
    clientes->postAndApply();
    EXPECT_EQ(column(tabelas.TbCobranca, QStringLiteral("RAZAOSOC")), (QStringList{"Alfa & Ômega", "Zeta"}));
    ASSERT_TRUE(clientes->locate(QStringLiteral("CODIGO"), QStringLiteral("AAA")));
    clientes->edit();
    clientes->setFieldValue(QStringLiteral("CODIGO"), QStringLiteral("AAB"));
    clientes->postAndApply();
    // Renaming AAA to AAB leaves the AAA bill with no client, because bills match on the code a
    // client holds now.
    EXPECT_EQ(column(tabelas.TbCobranca, QStringLiteral("RAZAOSOC")), (QStringList{"", "Zeta"}));
    ASSERT_TRUE(clientes->locate(QStringLiteral("CODIGO"), QStringLiteral("ZZZ")));
    clientes->removeAndApply();
    EXPECT_EQ(column(tabelas.TbCobranca, QStringLiteral("RAZAOSOC")), (QStringList{"", ""}));
    // The renamed row keeps its name under its new code.
    EXPECT_EQ(clientes->lookup(QStringLiteral("CODIGO"), QStringLiteral("AAB"), QStringLiteral("RAZAOSOC")).toString(),
              QStringLiteral("Alfa & Ômega"));
}

TEST_F(DataModuleTest, ClientsFilterByBillingType)
{
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "AAA"}, {"TIPO_COBRANCA", "Mensal"}});
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "BBB"}, {"TIPO_COBRANCA", "Anual"}});
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "CCC"}});
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "DDD"}, {"TIPO_COBRANCA", "Mensal"}});
    tabelas.AbreTabelas();

    const std::pair<const char *, QStringList> cases[] = {
        {"Mensal", {"AAA", "DDD"}}, {"mensal", {}}, {"Anual", {"BBB"}}, {"", {"AAA", "BBB", "CCC", "DDD"}}};
    for (const auto &[type, clients] : cases) {
        tabelas.FiltraTipoCobranca(QString::fromLatin1(type));
        EXPECT_EQ(column(tabelas.TbClientes, QStringLiteral("CODIGO")), clients) << type;
    }
}

TEST_F(DataModuleTest, TablesOpenAndCloseInTheirOrder)
{
    // The test reconnects from settings written to an ini file, so CarregaParametros and Conecta
    // run before any state changes are recorded.
    tabelas.Desconecta();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kelvanor.ini"));
    db.settings().write(file);
    tabelas.CarregaParametros(file);
    tabelas.Conecta();

    QStringList opened;
    QStringList closed;
    QObject listening;
    for (Dataset *d : tabelas.findChildren<Dataset *>()) {
        // Each state change of a dataset is logged by name: into closed when it becomes Inactive,
        // otherwise into opened. The listening object is the connection context, so these
        // connections end with the test.
        QObject::connect(d, &Dataset::stateChanged, &listening, [&, d](Dataset::State state) {
            (state == Dataset::State::Inactive ? closed : opened).append(d->name());
        });
    }
    const QStringList order = {"TbClientes", "TbCobranca", "TbPesqCobranca", "TbHistoric",
                               "TbUsuarios", "TbValores", "TbParametros"};
    tabelas.AbreTabelas();
    EXPECT_EQ(opened, order);
    // A second AbreTabelas makes no state change, so opened still holds the same seven names.
    tabelas.AbreTabelas();  // again: they stay open, nothing is read twice
    EXPECT_EQ(opened, order);

    tabelas.FechaTabelas();
    EXPECT_EQ(closed, order);
    tabelas.Desconecta();
    EXPECT_FALSE(tabelas.Conectado());
    // Opening tables without a connection throws DatasetError. Below, a database path that does
    // not exist makes Conecta throw FirebirdError.
    EXPECT_THROW(tabelas.AbreTabelas(), DatasetError);

    ConnectionSettings wrong = db.settings();
    wrong.database += QStringLiteral(".nao-existe");
    tabelas.setParametros(wrong);
    EXPECT_THROW(tabelas.Conecta(), FirebirdError);
}

TEST_F(DataModuleTest, BillsWrittenByTheBillingDatasetAreInTheSearchViewAndTheDatabase)
{
    bill(QStringLiteral("AAA"), QStringLiteral("Março"), QStringLiteral("2024"), {{"PAGINA", "000001"}});
    tabelas.AbreTabelas();
    Dataset *billing = tabelas.TbCobranca;
    Dataset *search = tabelas.TbPesqCobranca;
    EXPECT_EQ(column(search, QStringLiteral("PAGINA")), QStringList{"000001"});
    const QStringList key = {"COD_CLI", "MES", "ANO"};
    const QVariantList april = {"BBB", "Abril", "2024"};

    billing->append();
    for (int i = 0; i < key.size(); ++i)
        billing->setFieldValue(key[i], april[i]);
    billing->setFieldValue(QStringLiteral("PAGINA"), QStringLiteral("000002"));
    billing->postAndApply();
    // The search view finds the new row right after postAndApply, and a fresh connection confirms
    // it reached the database.
    EXPECT_TRUE(search->locate(key, april));
    EXPECT_EQ(search->fieldValue(QStringLiteral("PAGINA")).toString(), QStringLiteral("000002"));
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT PAGINA FROM COBRANCA WHERE COD_CLI = 'BBB'")).size(), 1);

    billing->edit();
    billing->setFieldValue(QStringLiteral("PAGINA"), QStringLiteral("000003"));
    // An edit that has not been posted does not reach the search view.
    EXPECT_EQ(search->fieldValue(QStringLiteral("PAGINA")).toString(), QStringLiteral("000002"));
    billing->postAndApply();
    ASSERT_TRUE(search->locate(key, april));
    EXPECT_EQ(search->fieldValue(QStringLiteral("PAGINA")).toString(), QStringLiteral("000003"));

    billing->removeAndApply();
    EXPECT_FALSE(search->locate(key, april));
    // Only the first bill, page 000001, remains.
    EXPECT_EQ(search->recordCount(), 1);
    EXPECT_TRUE(db.freshRows(QStringLiteral("SELECT * FROM COBRANCA WHERE COD_CLI = 'BBB'")).isEmpty());
}

TEST_F(DataModuleTest, OpeningTellsEachTableAndEveryThousandRowsRead)
{
    // 2,500 bills: 25 clients with 100 years each.
    db.execute(QStringLiteral("INSERT INTO COBRANCA (COD_CLI, MES, ANO, VR_HONO) WITH RECURSIVE "
                              "R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 99) "
                              "SELECT A.N, 'Janeiro', 1900 + B.N, 1 FROM R A CROSS JOIN R B WHERE A.N < 25"));

    QStringList heard;
    // The recursive CTE yields N = 0..99. Crossing it with itself and keeping A.N < 25 gives 25 ×
    // 100 = 2500 rows. Each table is reported with 0 when it starts and again at every full
    // thousand rows, so cobranças reports 0, 1000 and 2000.
    tabelas.AbreTabelas([&heard](const QString &tabela, int linhas) {
        heard.append(tabela + QLatin1Char(' ') + QString::number(linhas));
    });
    // The search view of the bills takes the rows already read and is not announced.
    EXPECT_EQ(heard, QStringList({"clientes 0", "cobranças 0", "cobranças 1000", "cobranças 2000",
                                  "históricos 0", "usuários 0", "valores de honorários 0",
                                  "parâmetros do sistema 0"}));
    // The search view holds all 2500 rows, even though its read was not reported.
    EXPECT_EQ(tabelas.TbPesqCobranca->resultCount(), 2500);

    // The reporting ends with the opening: a later read tells nobody.
    heard.clear();
    tabelas.FechaTabelas();
    // Reopening the billing table after closing reads 2500 rows again without calling the
    // callback, so the callback given to AbreTabelas applies only to that call.
    tabelas.TbCobranca->open();
    EXPECT_EQ(billQuery()->resultCount(), 2500);
    EXPECT_TRUE(heard.isEmpty());
}
