/*
 * Tests that FieldBinder ties line edits, combo boxes, check boxes and table views to fields of
 * the fixture's datasets. The tests cover amounts shown one way while browsing and another while
 * entering, edits begun by typing, masks on dates and tax numbers, and a grid kept in step with
 * the current row. Each test binds controls to a dataset opened in SetUp and drives them through
 * QTest or direct calls. It then checks the field values, the dataset state and, after
 * postAndApply, what the database holds.
 */
#include "datamoduletest.h"
#include "dataseterror.h"
#include "fieldbinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

class FieldBinderTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        // Bill A carries a fee and an issue date; bill B carries neither, so moving to it shows
        // empty controls. The client row and the PSWZORV row with FORM_MAX "N" feed the combo,
        // mask and check box tests. The tables are opened only after these inserts, so they read
        // these rows.
        bill(QStringLiteral("A"), QStringLiteral("Março"), QStringLiteral("2024"),
             {{"VR_HONO", 1234.56}, {"EMISSAO", QDate(2024, 3, 15)}});
        bill(QStringLiteral("B"), QStringLiteral("Março"), QStringLiteral("2024"));
        db.insert(QStringLiteral("CLIENTES"),
                  {{"CODIGO", "AAA"}, {"CGC", "12345678000190"}, {"ESTADO", "MG"}});
        db.insert(QStringLiteral("PSWZORV"), {{"SENHAUSUARIO", "X"}, {"FORM_MAX", "N"}});
        tabelas.AbreTabelas();
    }

    // Types into a control as a user does, replacing what it shows.
    static void type(QLineEdit *edit, const QString &text)
    {
        // Selecting all and pressing Delete empties the control as a user would, rather than
        // calling setText, which the binder treats differently.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // With the cursor back at the start, the typed keys fill a masked control from its first
        // position.
        edit->home(false);
        QTest::keyClicks(edit, text);
    }

    // Every bill test goes through TbCobranca.
    Dataset *bills() { return tabelas.TbCobranca; }
};

TEST_F(FieldBinderTest, AmountsShowTheDisplayFormatBrowsingAndTheEditFormatEntering)
{
    QLineEdit hono, paid, total;
    FieldBinder binder(bills());
    binder.bind(&hono, QStringLiteral("VR_HONO"));
    binder.bind(&paid, QStringLiteral("VR_PAGO"));
    binder.bind(&total, QStringLiteral("VR_TOTAL"));
    // Browsing shows the display format: thousands grouped with a dot and a comma before two
    // decimals. VR_TOTAL shows the same amount and cannot be typed into.
    EXPECT_EQ(hono.text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(total.text(), QStringLiteral("1.234,56"));
    EXPECT_TRUE(total.isReadOnly());

    bills()->edit();
    // Entering switches to the edit format, with no grouping but still with a decimal comma.
    EXPECT_EQ(hono.text(), QStringLiteral("1234,56"));
    type(&hono, QStringLiteral("10,5"));
    type(&paid, QStringLiteral("7,25"));
    EXPECT_DOUBLE_EQ(bills()->fieldValue(QStringLiteral("VR_HONO")).toDouble(), 10.5);
    // The typed "10,5" is already 10.5 in the field. The other control bound to a changed value is
    // reformatted at once, while the control being typed into keeps its text (the next line).
    EXPECT_EQ(total.text(), QStringLiteral("10,50"));  // follows while typing
    EXPECT_EQ(paid.text(), QStringLiteral("7,25"));    // what is typed stays as typed

    bills()->postAndApply();
    // After the post, every control returns to the display format, so "10,5" now reads "10,50".
    EXPECT_EQ(hono.text(), QStringLiteral("10,50"));
    EXPECT_EQ(paid.text(), QStringLiteral("7,25"));
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT VR_HONO, VR_PAGO FROM COBRANCA WHERE COD_CLI = 'A'")),
              (QList<QVariantList>{{10.5, 7.25}}));

    // A null amount shows as an empty text, not as zero.
    bills()->next();  // another bill, nothing in it
    EXPECT_EQ(hono.text(), QString());
}

TEST_F(FieldBinderTest, TypingPutsTheRowIntoEditAndCancelRestoresIt)
{
    QLineEdit obs;
    FieldBinder binder(bills());
    binder.bind(&obs, QStringLiteral("OBS1"));
    // The control's maximum length comes from the size of the OBS1 field.
    EXPECT_EQ(obs.maxLength(), 26);
    ASSERT_EQ(bills()->state(), Dataset::State::Browse);

    // Keys typed while browsing put the row into edit and write each character into the field.
    QTest::keyClicks(&obs, QStringLiteral("Pago em dinheiro"));
    EXPECT_EQ(bills()->state(), Dataset::State::Edit);
    EXPECT_EQ(bills()->fieldValue(QStringLiteral("OBS1")).toString(), QStringLiteral("Pago em dinheiro"));
    bills()->cancel();
    // Cancel drops the typed text and shows the row's null again; nothing reaches the database.
    EXPECT_EQ(obs.text(), QString());
    EXPECT_TRUE(db.freshRows(QStringLiteral("SELECT OBS1 FROM COBRANCA WHERE OBS1 IS NOT NULL")).isEmpty());
}

TEST_F(FieldBinderTest, ATextTheProgramPutsIntoAControlIsInTheRowOnlyWhileItIsEntered)
{
    QLineEdit page;
    FieldBinder binder(bills());
    binder.bind(&page, QStringLiteral("PAGINA"));
    // Text set by the program while browsing neither starts an edit nor reaches the row.
    page.setText(QStringLiteral("000050"));  // browsing: nothing is begun
    EXPECT_EQ(bills()->state(), Dataset::State::Browse);

    bills()->edit();
    // edit() shows the row again, so the earlier programmatic text is gone.
    EXPECT_EQ(page.text(), QString());  // the row shown again
    // While the row is entered, text set by the program is written to the field and posted like
    // typed text.
    page.setText(QStringLiteral("000050"));  // a proposal, never typed
    EXPECT_EQ(bills()->fieldValue(QStringLiteral("PAGINA")).toString(), QStringLiteral("000050"));
    bills()->postAndApply();
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT PAGINA FROM COBRANCA WHERE COD_CLI = 'A'")),
              (QList<QVariantList>{{QStringLiteral("000050")}}));
}

TEST_F(FieldBinderTest, MasksShapeDatesAndTheTaxNumber)
{
    QLineEdit issued;
    FieldBinder binder(bills());
    binder.bind(&issued, QStringLiteral("EMISSAO"));
    // The date mask takes only digits and shows blanks as underscores.
    EXPECT_EQ(issued.inputMask(), QStringLiteral("00/00/0000;_"));
    EXPECT_EQ(issued.text(), QStringLiteral("15/03/2024"));

    bills()->edit();
    // "0102" fills the day and the month but leaves the year blank. The post throws, and the row
    // stays in edit so the year can still be typed.
    type(&issued, QStringLiteral("0102"));  // an incomplete date stops the post
    try {
        bills()->postAndApply();
        ADD_FAILURE() << "no error";
    } catch (const DatasetError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("não é uma data válida"))) << e.what();
    }
    EXPECT_EQ(bills()->state(), Dataset::State::Edit);
    // The keys continue after the month, giving 01/02/2025, that is 1 February 2025.
    QTest::keyClicks(&issued, QStringLiteral("2025"));
    bills()->postAndApply();
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT EMISSAO FROM COBRANCA WHERE COD_CLI = 'A'")),
              (QList<QVariantList>{{QDate(2025, 2, 1)}}));

    bills()->edit();
    // An emptied mask is stored as a null date, not refused as an invalid one.
    type(&issued, QString());  // emptied: no date
    bills()->postAndApply();
    EXPECT_TRUE(bills()->fieldValue(QStringLiteral("EMISSAO")).isNull());

    QLineEdit cnpj;
    FieldBinder clients(tabelas.TbClientes);
    clients.bind(&cnpj, QStringLiteral("CGC"));
    // The tax number is stored as 14 bare digits and shown through its mask; typing digits
    // reformats the text, but only the digits reach the field.
    EXPECT_EQ(cnpj.text(), QStringLiteral("12.345.678/0001-90"));
    type(&cnpj, QStringLiteral("98765432000110"));
    EXPECT_EQ(cnpj.text(), QStringLiteral("98.765.432/0001-10"));
    EXPECT_EQ(tabelas.TbClientes->fieldValue(QStringLiteral("CGC")).toString(),
              QStringLiteral("98765432000110"));  // the digits alone
}

TEST_F(FieldBinderTest, ComboAndCheckBoxesWriteTheirFields)
{
    QComboBox state;
    // The combo is editable so it has a line edit, and that edit takes the 2-character length of
    // ESTADO.
    state.setEditable(true);
    state.addItems({QStringLiteral("SP"), QStringLiteral("RJ")});
    FieldBinder clients(tabelas.TbClientes);
    clients.bind(&state, QStringLiteral("ESTADO"));
    EXPECT_EQ(state.currentText(), QStringLiteral("MG"));
    EXPECT_EQ(state.lineEdit()->maxLength(), 2);
    state.setCurrentIndex(1);
    // In Qt, activated is emitted only on a user's choice, never by setCurrentIndex, so the test
    // emits it here; that signal is what writes the field.
    emit state.activated(1);  // what choosing the item does
    tabelas.TbClientes->postAndApply();

    QCheckBox maximized;
    FieldBinder users(tabelas.TbUsuarios);
    users.bind(&maximized, QStringLiteral("FORM_MAX"));
    EXPECT_FALSE(maximized.isChecked());
    // The click toggles the box and starts an edit; checked is stored as "S".
    maximized.click();  // as a mouse click does
    EXPECT_EQ(tabelas.TbUsuarios->state(), Dataset::State::Edit);
    tabelas.TbUsuarios->postAndApply();

    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT ESTADO FROM CLIENTES")), (QList<QVariantList>{{"RJ"}}));
    EXPECT_EQ(db.freshRows(QStringLiteral("SELECT FORM_MAX FROM PSWZORV")), (QList<QVariantList>{{"S"}}));
}

TEST_F(FieldBinderTest, AGridAndTheCurrentRowFollowEachOther)
{
    QTableView grid;
    FieldBinder binder(bills());
    binder.bind(&grid);
    // Headers show the fields' display labels, and the cells show values in their display formats.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mês"));
    EXPECT_EQ(grid.model()->index(0, 6).data().toString(), QStringLiteral("1.234,56"));

    grid.setCurrentIndex(grid.model()->index(1, 0));
    EXPECT_EQ(bills()->currentRow(), 1);
    bills()->first();
    EXPECT_EQ(grid.currentIndex().row(), 0);

    bills()->edit();
    // A grid move is refused while a row is entered, and the grid's current index is set back to
    // row 0.
    grid.setCurrentIndex(grid.model()->index(1, 0));  // no move while a row is entered
    EXPECT_EQ(bills()->currentRow(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    bills()->cancel();
}

TEST_F(FieldBinderTest, GridColumnsTakeTheFieldWidthsAndShowValuesAsTheFieldsDo)
{
    // BBB has a long name and a tax number with letters; CCC has a tax number too short for the
    // mask. refresh() reads both into the dataset.
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "BBB"},
                                           {"RAZAOSOC", "ALFA COMÉRCIO DE TECIDOS LTDA"},
                                           {"CIDADE", "RIO DE JANEIRO"},
                                           {"CGC", "12ABC34501DE35"}});
    db.insert(QStringLiteral("CLIENTES"), {{"CODIGO", "CCC"}, {"CGC", "1234"}});
    Dataset *clients = tabelas.TbClientes;
    clients->refresh();
    QTableView grid;
    FieldBinder binder(clients);
    binder.bind(&grid);

    // The tax number through its mask, digits or letters; one that does not fill the mask
    // is shown as stored.
    EXPECT_EQ(column(clients, QStringLiteral("CGC")),
              QStringList({"12.345.678/0001-90", "12.ABC.345/01DE-35", "1234"}));
    EXPECT_EQ(grid.model()->index(1, clients->fieldIndex(QStringLiteral("CGC"))).data().toString(),
              QStringLiteral("12.ABC.345/01DE-35"));

    // Each column fits a full value of its field and its whole title, one line per row.
    EXPECT_FALSE(grid.wordWrap());
    QHeaderView *header = grid.horizontalHeader();
    const QFontMetrics cells = grid.fontMetrics();
    const QFontMetrics titles = header->fontMetrics();
    // Each column must be strictly wider than the listed text drawn in the cell font, and wider
    // than its title drawn in the header font.
    const struct { const char *field; QString widest; } cases[] = {
        {"CODIGO", "BBB"},
        {"RAZAOSOC", "ALFA COMÉRCIO DE TECIDOS LTDA"},
        {"CIDADE", "RIO DE JANEIRO"},
        {"CGC", "12.345.678/0001-90"},
        {"ESTADO", "MG"},
        {"ALUGUEL", "0001"},
        {"VR_HONORA", "1.234.567,89"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        const int section = clients->fieldIndex(QString::fromLatin1(c.field));
        const int width = header->sectionSize(section);
        EXPECT_GT(width, cells.horizontalAdvance(c.widest));
        EXPECT_GT(width, titles.horizontalAdvance(clients->field(section).displayLabel()));
    }
    // Not one width for all: the name's column is many times the state's.
    EXPECT_GT(header->sectionSize(clients->fieldIndex(QStringLiteral("RAZAOSOC"))),
              4 * header->sectionSize(clients->fieldIndex(QStringLiteral("ESTADO"))));
}
