// The print window over a real database: the four reports laid out from the bills and
// clients it selects, their computed texts and totals, the selection, the marks and the
// filters, and a receipt written to a PDF and read back.
#include "programtest.h"

#include "dataset.h"
#include "fCobranca.h"
#include "desenho.h"
#include "fFunc.h"
#include "fImprimir.h"
#include "fTabelas.h"
#include "formatovalor.h"
#include "layouts.h"
#include "montagem.h"
#include "pdflido.h"
#include "previa.h"
#include "recordingplatform.h"
#include "saida.h"
#include "servicoderelatorios.h"

#include <QAction>
#include <QBuffer>
#include <QSqlQuery>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Relatorio;

namespace {

// Positions are sums of layout coordinates, so they are compared within 0.2 mm.
constexpr double tolerancia = 0.2;
const QString marco = QStringLiteral("Março");

// The fixture keeps a database and program from RegisterTest, and records every report sent to an
// output in saida.envios instead of showing or printing it.
class ImprimirTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The recorder is installed before any test opens the print window, so every preview and
        // print of the test lands in saida.
        Saida::instala(&saida);
    }

    void TearDown() override
    {
        // Uninstalled before the base teardown, so the output never keeps pointing at this
        // fixture's saida once it is destroyed.
        Saida::instala(nullptr);
        RegisterTest::TearDown();
    }

    void escritorio()
    {
        // The address and city keep their blanks on purpose, so the tests can tell the texts that
        // trim them from the texts that keep them.
        inserir(QStringLiteral("PARA_SIS"),
                {"K_PROPRIET", "K_ENDERECO", "K_CIDADE", "K_ESTADO", "K_CEP", "K_TEL", "K_CGC_CPF", "K_MOEDA"},
                {"Escritório Contábil Silva", "  Rua das Flores, 100  ", " Campinas ", "SP", "13000-000",
                 "(19) 3232-0000", "12.345.678/0001-90", "R$"});
    }

    void cliente(const QString &codigo, const QString &nome, const QString &tipo = {}, const QString &cgc = {})
    {
        // An empty type or CNPJ is stored as NULL, not as an empty string, which is what the
        // client list treats as having none.
        inserir(QStringLiteral("CLIENTES"), {"CODIGO", "RAZAOSOC", "TIPO_COBRANCA", "CGC"},
                {codigo, nome, tipo.isEmpty() ? QVariant() : QVariant(tipo),
                 cgc.isEmpty() ? QVariant() : QVariant(cgc)});
    }

    // A bill with the amounts given by column; the others are null.
    void cobranca(const QString &cliente, const QString &mes, const QString &ano, const QString &pagina,
                  const QVariantMap &outros = {})
    {
        QStringList colunas{"COD_CLI", "MES", "ANO", "NMES", "PAGINA"};
        // NMES is derived from the month name, so ordering by month number agrees with MES.
        QVariantList valores{cliente, mes, ano, RetornaNumeroMes(mes), pagina};
        // Extra columns and their values are appended together, so the order of the map's keys
        // does not matter.
        for (auto i = outros.cbegin(); i != outros.cend(); ++i) {
            colunas.append(i.key());
            valores.append(i.value());
        }
        inserir(QStringLiteral("COBRANCA"), colunas, valores);
    }

    // Opens the print window from the main menu after entra(); EXPECT rather than ASSERT because
    // gtest's ASSERT cannot return a value from this function.
    TF_Imprimir *abre()
    {
        entra();
        menu->Imprimir1Click();
        EXPECT_NE(F_Imprimir, nullptr);
        return F_Imprimir;
    }

    template <typename T = QWidget>
    T *w(const char *nome) { return controle<T>(F_Imprimir, nome); }
    Dataset *query() { return F_Imprimir->QrCobranca(); }
    FiltroDeCobrancas::Modo modo() { return F_Imprimir->Filtro().modo(); }

    // The values of a field, one a record, of the rows the window lists.
    QStringList coluna(Dataset *d, const char *campo)
    {
        // Reads row by row, so the list follows the dataset's current order, which the ordering
        // tests compare.
        QStringList valores;
        for (int r = 0; r < d->rowCount(); ++r)
            valores.append(d->record(r).value(QString::fromLatin1(campo)).toString());
        return valores;
    }

    static QStringList textosDe(const Documento &d, const char *nome)
    {
        QStringList t;
        // Texts of every item with that name, in document order across all pages.
        for (const Item &i : d.itens(QString::fromUtf8(nome)))
            t.append(i.texto);
        return t;
    }

    void clicaLinha(const char *grade, int linha)
    {
        auto *g = w<QTableView>(grade);
        // Scrolled first so the row's visualRect lies inside the viewport; otherwise the click
        // could miss a row that is off screen.
        g->scrollTo(g->model()->index(linha, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 0)).center());
    }

    // The month typed and left, then the year typed.
    void periodo(const QString &mes, const QString &ano)
    {
        // The combo must have the focus and then lose it to Tab, so its leave handling runs; the
        // year is written after that, so it overrides any year proposed on leaving.
        w<QComboBox>("ComboBoxMESRECIBO")->setFocus();
        w<QComboBox>("ComboBoxMESRECIBO")->setEditText(mes);
        tecla(Qt::Key_Tab);
        w<QLineEdit>("EditANORECIBO")->setText(ano);
    }

    // Clicks RadioGroupOPCAO followed by the item number.
    void opcao(int item) { clica(w(QStringLiteral("RadioGroupOPCAO%1").arg(item).toLatin1().constData())); }

    // The receipt numbers of the last run, in print order.
    QStringList ultimaExecucao()
    {
        // An empty output fails the test and yields an empty list instead of reading past the end.
        EXPECT_FALSE(saida.envios.isEmpty());
        return saida.envios.isEmpty() ? QStringList() : textosDe(saida.envios.last().documento, "PAGINA");
    }

    SaidaGravada saida;
};

// ---- the receipts ----

TEST_F(ImprimirTest, FourPerSheetFillsTheLeftColumnThenTheRightAndAFifthReceiptANewSheet)
{
    // Five bills numbered 000001 to 000005, with fees 10 to 50.
    escritorio();
    cliente("A01", "ALFA");
    for (int i = 1; i <= 5; ++i)
        cobranca("A01", NomeDoMes(i), "2024", QStringLiteral("00000%1").arg(i), {{"VR_HONO", 10.0 * i}});
    abre();
    clica(w("RadioGroupORDENACAO0"));  // by code, year and month: receipts 1 to 5 in order
    const Documento d = F_Imprimir->Paginas(0);
    EXPECT_EQ(d.nome, "Recibo de Honorários");
    EXPECT_FALSE(d.paisagem);
    ASSERT_EQ(d.paginas.size(), 2);
    const QList<Item> numeros = d.itens(QStringLiteral("PAGINA"));
    ASSERT_EQ(numeros.size(), 5);
    // Each receipt number sits 60.3 mm across and 31.5 mm down inside its slot; the slots start at
    // 6.35 or 105.039 across and at 6.35 or 6.35 + 115.623 down.
    const double esquerda = 6.35 + 60.3, direita = 105.039 + 60.3, alto = 6.35 + 31.5,
                 baixo = 6.35 + 115.623 + 31.5;
    // The fill goes down the left column, then down the right one, and the fifth receipt starts
    // the second sheet at the top left again.
    const struct { double x, y; } lugar[] = {{esquerda, alto}, {esquerda, baixo}, {direita, alto},
                                             {direita, baixo}, {esquerda, alto}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(numeros[i].texto, QStringLiteral("00000%1").arg(i + 1));
        EXPECT_NEAR(numeros[i].mm.x(), lugar[i].x, tolerancia) << i;
        EXPECT_NEAR(numeros[i].mm.y(), lugar[i].y, tolerancia) << i;
    }
    // The second sheet holds one receipt where the first holds four, so it has a quarter of the
    // first sheet's items.
    EXPECT_EQ(d.paginas[1].itens.count(), d.paginas[0].itens.count() / 4);
    // A few more elements of the first receipt where the layout puts them.
    const Item total = d.itens(QStringLiteral("VR_TOTAL")).first();
    EXPECT_NEAR(total.mm.x(), 6.35 + 75.4, tolerancia);
    EXPECT_NEAR(total.mm.y(), 6.35 + 81.5, tolerancia);
    EXPECT_TRUE(total.fonte.negrito);
    EXPECT_EQ(total.alinhamento, Alinhamento::Direita);
    const Item data = d.itens(QStringLiteral("ppLabelCIDADE_UF_DATA")).first();
    EXPECT_NEAR(data.mm.x(), 6.35 + 5.0, tolerancia);
    EXPECT_NEAR(data.mm.y(), 6.35 + 93.1, tolerancia);
}

TEST_F(ImprimirTest, ComputedTextsOfBothReceiptsWithTheirSpacingAndThePrintingDate)
{
    escritorio();
    // The client's name is padded, so the sentence shows that it is trimmed.
    cliente("B01", "  BETA LTDA  ");
    // Partly paid: the sentence carries the total, not what is left to pay.
    cobranca("B01", marco, "2024", "000042",
             {{"VR_HONO", 1000.0}, {"VR_XEROXCO", 234.56}, {"XEROX_CO", "01"}, {"VR_PAGO", 500.0},
              {"EMISSAO", QDate(2024, 3, 1)}, {"OBS1", "Primeira"}, {"OBS2", "Segunda"}});
    abre();
    // The printing date is today's, read before the layout so the expected texts use the same day.
    const QDate hoje = QDate::currentDate();
    const Documento quatro = F_Imprimir->Paginas(0);
    // The city is trimmed here, while the four-per-sheet address below keeps its blanks.
    EXPECT_EQ(textosDe(quatro, "ppLabelCIDADE_UF1"), QStringList{"Campinas - SP"});
    EXPECT_EQ(textosDe(quatro, "ppLabelCIDADE_UF_DATA"),
              QStringList{QStringLiteral("Campinas-SP, ") + hoje.toString(QStringLiteral("dd/MM/yyyy")) + "."});
    EXPECT_EQ(textosDe(quatro, "K_ENDERECO"), QStringList{"  Rua das Flores, 100  "});

    const Documento dois = F_Imprimir->Paginas(1);
    // In the two-per-sheet heading the address is trimmed but the city keeps its blanks, hence the
    // doubled spaces around Campinas.
    EXPECT_EQ(textosDe(dois, "ppLabelEND_REC2"), QStringList{"Rua das Flores, 100 -  Campinas  - SP - CEP 13000-000"});
    EXPECT_EQ(textosDe(dois, "ppLabelCIDADE_UF2"), QStringList{" Fone(s): (19) 3232-0000 - CNPJ 12.345.678/0001-90"});
    // 1000 + 234.56 prints 1.234,56, with no deduction of the 500 already paid.
    EXPECT_EQ(textosDe(dois, "VR_TOTAL"), QStringList{"1.234,56"});
    EXPECT_EQ(textosDe(dois, "OBS2"), QStringList{"Segunda"});
    const QString frase =
        QStringLiteral("Recebi de BETA LTDA a importância de R$ 1.234,56 (Um Mil, Duzentos e Trinta Quatro Reais, "
                       "Cinquenta Seis Centavos.), referente a serviços prestados no mês de Março de 2024.");
    const QString local = QStringLiteral("Campinas-SP, ") + DataPorExtenso(hoje) + ".";
    // ValorExtenso gives the sentence, a newline, and then the city and the date in words.
    EXPECT_EQ(ValorExtenso(Escritorio::de(*F_Tabelas->TbParametros), query()->record(0), hoje),
              frase + "\n" + local);
    // In the memo, wrapped at blanks within 170.9 mm; nothing beyond its 15.3 mm.
    const QList<Item> memo = dois.itens(QStringLiteral("ppMemoVR_EXTENSO"));
    // The sentence needs at least two lines and the place and date one more.
    ASSERT_GE(memo.size(), 3);
    QStringList linhas;
    for (const Item &l : memo) {
        linhas.append(l.texto);
        // Each memo line starts 13.0 mm across and ends above the memo's bottom at 92.3 + 15.3 mm,
        // with 0.01 mm allowed for rounding.
        EXPECT_NEAR(l.mm.x(), 6.35 + 13.0, tolerancia);
        EXPECT_LE(l.mm.bottom(), 6.35 + 92.3 + 15.3 + 0.01);
    }
    EXPECT_NEAR(memo[0].mm.y(), 6.35 + 92.3, tolerancia);
    EXPECT_EQ(linhas.last(), local);
    // The lines joined with single blanks give back the whole sentence, so the wrap only turned
    // blanks into line breaks and dropped no word.
    EXPECT_EQ(linhas.mid(0, linhas.size() - 1).join(' '), frase);
}

// A logo smaller than its box prints at its own size; a larger one is scaled down into it,
// in its proportions, and prints whole (a red disc, not a red arc cut from its middle).
TEST_F(ImprimirTest, OfficeLogoPrintsWholeCentredInItsBoxScaledDownOnlyWhenLargerAndNoBitmapLeavesItEmpty)
{
    // Encodes an image in the given format into a byte array for the logo column.
    auto bytes = [](const QImage &figura, const char *formato) {
        QByteArray dados;
        QBuffer buffer(&dados);
        buffer.open(QIODevice::WriteOnly);
        figura.save(&buffer, formato);
        return dados;
    };
    auto logo = [](int largura, int altura) {  // a red disc on white, at 96 dpi
        QImage figura(largura, altura, QImage::Format_RGB32);
        figura.fill(Qt::white);
        // 3780 dots per metre is about 96 dpi, so a 40×30 logo at its own size prints 40/96 × 25.4
        // = 10.583 mm by 30/96 × 25.4 = 7.938 mm.
        figura.setDotsPerMeterX(3780);
        figura.setDotsPerMeterY(3780);
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(Qt::red);
        pintor.drawEllipse(QRectF(0, 0, largura, altura));
        return figura;
    };
    // The office row starts with empty logo bytes; each case below replaces them.
    inserir(QStringLiteral("PARA_SIS"), {"K_PROPRIET", "K_LOGOTIPO"}, {"Escritório", QByteArray()});
    cliente("L01", "LOGO");
    cobranca("L01", marco, "2024", "000001");
    abre();
    // The logo boxes of the four-per-sheet and the two-per-sheet receipts, in mm.
    const QRectF quatro(6.35 + 2.6, 6.35 + 14.6, 14.3, 11.6), dois(6.35 + 10.3, 6.35 + 10.8, 15.3, 15.1);
    // The 200×200 disc into the 14.3×11.6 box is held by the height, giving 11.6×11.6; 300×100 is
    // held by the width, giving 14.3 × 14.3/3 = 4.767 mm.
    const struct { const char *caso; QSize pixels; int relatorio; QRectF caixa; QSizeF impresso; } casos[] = {
        {"40x30 at its own size", {40, 30}, 0, quatro, {10.583, 7.938}},
        {"40x30 at its own size", {40, 30}, 1, dois, {10.583, 7.938}},
        {"200x200 scaled down", {200, 200}, 0, quatro, {11.6, 11.6}},
        {"200x200 scaled down", {200, 200}, 1, dois, {15.1, 15.1}},
        {"300x100 scaled down", {300, 100}, 0, quatro, {14.3, 4.767}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.caso) + (c.relatorio == 0 ? ", four a sheet" : ", two a sheet"));
        // The new bitmap is written and committed over a separate connection, then TbParametros is
        // refreshed so the layout reads these bytes.
        QSqlDatabase db = banco.open();
        QSqlQuery troca(db);
        ASSERT_TRUE(troca.prepare(QStringLiteral("UPDATE PARA_SIS SET K_LOGOTIPO = ?")));
        troca.addBindValue(bytes(logo(c.pixels.width(), c.pixels.height()), "BMP"));
        ASSERT_TRUE(troca.exec());
        db.commit();
        F_Tabelas->TbParametros->refresh();
        const Documento d = F_Imprimir->Paginas(c.relatorio);
        const QList<Item> itens = d.itens(QStringLiteral("K_LOGOTIPO"));
        ASSERT_EQ(itens.size(), 1);
        // The item keeps the box's place and width, and figuraMm carries the size the picture
        // prints at inside it.
        EXPECT_NEAR(itens[0].mm.x(), c.caixa.x(), tolerancia);
        EXPECT_NEAR(itens[0].mm.y(), c.caixa.y(), tolerancia);
        EXPECT_NEAR(itens[0].mm.width(), c.caixa.width(), tolerancia);
        EXPECT_NEAR(itens[0].figuraMm.width(), c.impresso.width(), 0.01);
        EXPECT_NEAR(itens[0].figuraMm.height(), c.impresso.height(), 0.01);

        // On paper: the disc's middle is red and the corners of its square are white, so
        // the whole disc is there.
        const QString pdf = pasta.filePath("logo.pdf");
        ASSERT_TRUE(gravaPdf(d, pdf));
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                                                     pasta.filePath("logo")});
        ASSERT_TRUE(pdftoppm.waitForFinished(60000) && pdftoppm.exitCode() == 0) << "pdftoppm (poppler-utils)";
        const QImage pagina(pasta.filePath("logo.png"));
        ASSERT_FALSE(pagina.isNull());
        const double px = 300 / 25.4;
        QRectF desenho(QPointF(), c.impresso);
        // The drawn figure is centred in its box, so its expected rectangle is centred on the
        // item.
        desenho.moveCenter(itens[0].mm.center());
        // Pixels are sampled at 300 dpi, so millimetres are multiplied by 300/25.4 to get pixel
        // positions.
        auto vermelho = [&pagina, px](QPointF mm) {
            const QColor c = pagina.pixelColor((mm * px).toPoint());
            return c.red() > 200 && c.green() < 80 && c.blue() < 80;
        };
        auto branco = [&pagina, px](QPointF mm) { return pagina.pixelColor((mm * px).toPoint()).lightness() > 230; };
        EXPECT_TRUE(vermelho(desenho.center()));
        // Points 0.3 mm inside each corner of the drawn square lie outside the disc: white there
        // and red in the middle mean the disc is whole, where a cropped, enlarged middle would be
        // red throughout.
        for (const QPointF canto : {QPointF(desenho.left() + 0.3, desenho.top() + 0.3),
                                    QPointF(desenho.right() - 0.3, desenho.top() + 0.3),
                                    QPointF(desenho.left() + 0.3, desenho.bottom() - 0.3),
                                    QPointF(desenho.right() - 0.3, desenho.bottom() - 0.3)})
            EXPECT_TRUE(branco(canto)) << canto.x() << "," << canto.y();
    }

    // A picture that is no bitmap leaves the box empty.
    QSqlDatabase db = banco.open();
    QSqlQuery troca(db);
    ASSERT_TRUE(troca.prepare(QStringLiteral("UPDATE PARA_SIS SET K_LOGOTIPO = ?")));
    // The same picture as PNG is not a bitmap, so no logo item is laid out, while the office name
    // still prints.
    troca.addBindValue(bytes(logo(40, 30), "PNG"));
    ASSERT_TRUE(troca.exec());
    db.commit();
    F_Tabelas->TbParametros->refresh();
    const Documento semLogo = F_Imprimir->Paginas(1);
    EXPECT_TRUE(semLogo.itens(QStringLiteral("K_LOGOTIPO")).isEmpty());
    EXPECT_EQ(textosDe(semLogo, "K_PROPRIET"), QStringList{"Escritório"});
}

TEST_F(ImprimirTest, FeeOnlyBillPrintsSevenEmptyLinesWithTheirCurrencyAndThreeBillsTwoUpTakeTwoSheets)
{
    escritorio();
    cliente("C01", "GAMA");
    // Three bills: a fee of 150, a fee of zero, and one with every amount null.
    cobranca("C01", marco, "2024", "000001", {{"VR_HONO", 150.0}});
    cobranca("C01", "Abril", "2024", "000002", {{"VR_HONO", 0.0}});
    cobranca("C01", "Maio", "2024", "000003");
    abre();
    clica(w("RadioGroupORDENACAO0"));
    // Two receipts fit on a sheet, so three bills take two sheets.
    const Documento d = F_Imprimir->Paginas(1);
    ASSERT_EQ(d.paginas.size(), 2);
    const Pagina &p = d.paginas[0];
    auto doRecibo = [&p](const QString &nome, int recibo) {
        QList<Item> itens;
        for (const Item &i : p.itens) {
            // Items above 132.027 mm below the offset belong to the sheet's first receipt; the
            // rest belong to the second.
            const bool noPrimeiro = i.mm.y() < 6.35 + 132.027;
            if (i.nome == nome && noPrimeiro == (recibo == 0))
                itens.append(i);
        }
        return itens;
    };
    // Eight charge lines and the total, each with its currency sign.
    const QList<Item> moedas = doRecibo(QStringLiteral("K_MOEDA"), 0);
    // Eight charge lines and the total each carry the currency sign, even where the amount is
    // null.
    ASSERT_EQ(moedas.size(), 9);
    const double topos[] = {43.1, 47.1, 51.1, 55.0, 59.0, 63.0, 66.9, 70.9, 75.7};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(moedas[i].texto, "R$");
        EXPECT_NEAR(moedas[i].mm.x(), 6.35 + 114.3, tolerancia);
        EXPECT_NEAR(moedas[i].mm.y(), 6.35 + topos[i], tolerancia) << i;
    }
    EXPECT_EQ(doRecibo(QStringLiteral("VR_HONO"), 0).first().texto, "150,00");
    // Null charges print no amount, only their sign.
    for (const char *vazio : {"VR_XEROXCO", "VR_XEROXAU", "VR_FIRMA", "VR_HISTO1", "VR_HISTO2", "VR_HISTO3", "VR_HISTO4"})
        EXPECT_TRUE(doRecibo(QString::fromLatin1(vazio), 0).isEmpty()) << vazio;
    EXPECT_EQ(doRecibo(QStringLiteral("VR_TOTAL"), 0).first().texto, "150,00");
    // A zero prints as 0,00; a bill with nothing billed still prints its total.
    EXPECT_EQ(doRecibo(QStringLiteral("VR_HONO"), 1).first().texto, "0,00");
    // The third bill has every amount null and still totals 0,00.
    EXPECT_EQ(textosDe(d, "VR_TOTAL"), QStringList({"150,00", "0,00", "0,00"}));
    // The signature line of the second receipt on the sheet.
    QList<Item> linhas;
    // Lines wider than 100 mm are the signature lines, one for each receipt on the sheet.
    for (const Item &i : p.itens) {
        if (i.tipo == Elemento::Tipo::Linha && i.mm.width() > 100)
            linhas.append(i);
    }
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_NEAR(linhas[1].mm.x(), 6.35 + 41.0, tolerancia);
    // The second signature line sits 118.0 mm into the second receipt, which starts 132.027 mm
    // down.
    EXPECT_NEAR(linhas[1].mm.y(), 6.35 + 132.027 + 118.0, tolerancia);
}

TEST_F(ImprimirTest, EmptySelectionGivesOneBlankPageForEveryReport)
{
    abre();
    // Reports 0 to 3 each give one page with no items when no row is selected.
    for (int r = 0; r < 4; ++r) {
        const Documento d = F_Imprimir->Paginas(r);
        ASSERT_EQ(d.paginas.size(), 1) << r;
        EXPECT_TRUE(d.paginas[0].itens.isEmpty()) << r;
    }
}

// Month names and totals wider than the boxes the layouts give them print whole, condensed
// into their boxes, on the laid-out pages and in the PDF as a reader finds it.
TEST_F(ImprimirTest, LongMonthsAndAMillionPrintWholeInsideTheirBoxes)
{
    escritorio();
    cliente("M01", "MILHÃO COMÉRCIO LTDA");
    // Fees of a million and 999,000 + 1,000 both total 1.000.000,00.
    cobranca("M01", "Novembro", "2026", "000011", {{"VR_HONO", 1000000.0}});
    cobranca("M01", "Dezembro", "2026", "000012", {{"VR_HONO", 999000.0}, {"VR_XEROXCO", 1000.0}});
    abre();
    clica(w("RadioGroupORDENACAO0"));
    // The month boxes; how many times the PDF reads the million (fee, total, amount to pay,
    // the sentence of the two-per-sheet receipt).
    const struct { int relatorio; double largura; bool condensaMes; int milhoes; } casos[] = {
        {0, 14.8, true, 3}, {1, 17.7, false, 5}, {2, 12.4, true, 5}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.relatorio);
        const Documento d = F_Imprimir->Paginas(c.relatorio);
        EXPECT_EQ(textosDe(d, "MES"), QStringList({"Novembro", "Dezembro"}));
        EXPECT_EQ(textosDe(d, "VR_TOTAL"), QStringList({"1.000.000,00", "1.000.000,00"}));
        for (const Item &mes : d.itens(QStringLiteral("MES"))) {
            EXPECT_NEAR(mes.mm.width(), c.largura, 0.001);
            // A scale below 1 means the text is condensed horizontally to fit its box, and it
            // never goes below Medidas::escalaMinima.
            EXPECT_EQ(mes.escala < 1.0, c.condensaMes) << mes.escala;
            EXPECT_GE(mes.escala, Medidas::escalaMinima);
        }
        for (const Item &total : d.itens(QStringLiteral("VR_TOTAL"))) {
            EXPECT_LT(total.escala, 1.0);
            // Totals keep their font size, 8 points on the list and 10 on the receipts, and fit
            // only through the scale.
            EXPECT_EQ(total.fonte.pontos, c.relatorio == 2 ? 8 : 10);  // narrowed, not made smaller
        }

        const QString arquivo = pasta.filePath(QStringLiteral("relatorio%1.pdf").arg(c.relatorio));
        ASSERT_TRUE(gravaPdf(d, arquivo));
        // confere compares the written PDF with the laid-out document and returns the differences
        // it finds.
        const QStringList erros = PdfLido::confere(d, arquivo);
        EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
        const QStringList lidas = PdfLido::textos(arquivo);
        const QString texto = lidas.join(' ');
        EXPECT_TRUE(texto.contains(QStringLiteral("Dezembro"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Novembro"))) << texto.toStdString();
        EXPECT_EQ(lidas.count(QStringLiteral("1.000.000,00")), c.milhoes) << texto.toStdString();
    }
    // The list's grand total is 1,000,000 + 999,000 + 1,000 = 2,000,000.
    EXPECT_EQ(textosDe(F_Imprimir->Paginas(2), "TOT_TOTAL"), QStringList{"2.000.000,00"});
    // A million is beyond the amount in words: the sentence says so, once for each receipt.
    EXPECT_EQ(caixas().size(), 2);
}

// ---- the lists ----

TEST_F(ImprimirTest, BillingListStatusOtherChargesTotalsAndCount)
{
    escritorio();
    cliente("D01", "DELTA");
    // Each case gives a month's amounts and the other charges, total, amount to pay and status the
    // list must print for it.
    struct Caso {
        const char *mes;
        QVariantMap valores;
        const char *outros, *total, *pagar, *situacao;
    } casos[] = {
        {"Janeiro", {{"VR_HONO", 100.0}, {"VR_XEROXCO", 20.0}, {"VR_PAGO", 120.0}}, "20,00", "120,00", "0,00", "PAGO"},
        {"Fevereiro", {{"VR_HONO", 100.0}, {"VR_XEROXCO", 20.0}}, "20,00", "120,00", "120,00", "    "},
        {"Março", {}, "0,00", "0,00", "0,00", "PAGO"},                                    // all empty
        {"Abril", {{"VR_HONO", 50.0}, {"VR_PAGO", 80.0}}, "0,00", "50,00", "-30,00", "PAGO"},  // overpaid
        {"Maio", {{"VR_HONO", 100.0}, {"VR_PAGO", 99.99}}, "0,00", "100,00", "0,01", "    "},
        // Paid to the cent: 0,10 + 0,20 paid with 0,30; 36,663 paid with the 36,66 shown.
        {"Junho", {{"VR_HONO", 0.1}, {"VR_XEROXCO", 0.2}, {"VR_PAGO", 0.3}}, "0,20", "0,30", "0,00", "PAGO"},
        {"Julho", {{"VR_HONO", 36.663}, {"VR_PAGO", 36.66}}, "0,00", "36,66", "0,00", "PAGO"},
    };
    // n numbers the bills in insertion order as six-digit strings, such as 1 giving 000001.
    int n = 0;
    for (const Caso &c : casos)
        cobranca("D01", QString::fromUtf8(c.mes), "2024", QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0')), c.valores);
    abre();
    // Ordering by code, year and month keeps the list in the order of the cases.
    clica(w("RadioGroupORDENACAO0"));
    const Documento d = F_Imprimir->Paginas(2);
    EXPECT_EQ(d.nome, "Listagem de Cobrança");
    ASSERT_EQ(d.paginas.size(), 1);
    const QStringList outros = textosDe(d, "ppVariableVR_OUTR"), totais = textosDe(d, "VR_TOTAL"),
                      pagar = textosDe(d, "VR_PAGAR"), situacao = textosDe(d, "ppLabelSTATUS");
    ASSERT_EQ(situacao.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(outros[i], casos[i].outros) << casos[i].mes;
        EXPECT_EQ(totais[i], casos[i].total) << casos[i].mes;
        EXPECT_EQ(pagar[i], casos[i].pagar) << casos[i].mes;
        EXPECT_EQ(situacao[i], casos[i].situacao) << casos[i].mes;
    }
    EXPECT_EQ(textosDe(d, "VR_HONO").first(), "100,00");
    // March's null fee prints nothing, so six fees print and the first is January's 100,00.
    EXPECT_EQ(textosDe(d, "VR_HONO").size(), 6);  // the empty fee prints nothing
    EXPECT_EQ(textosDe(d, "Listados"), QStringList{"7"});
    // The totals add the amounts as printed: fees 100 + 100 + 50 + 100 + 0,10 + 36,66 = 386,76;
    // amounts to pay 0 + 120 + 0 − 30 + 0,01 + 0 + 0 = 90,01.
    EXPECT_EQ(textosDe(d, "TOT_HONO"), QStringList{"386,76"});
    EXPECT_EQ(textosDe(d, "ppVariableTOT_OUTROS"), QStringList{"40,20"});
    EXPECT_EQ(textosDe(d, "TOT_TOTAL"), QStringList{"426,96"});
    EXPECT_EQ(textosDe(d, "TOT_PAGAR"), QStringList{"90,01"});
    // Header and the first line where the layout puts them.
    const Item escritorioNome = d.itens(QStringLiteral("K_PROPRIET")).first();
    EXPECT_NEAR(escritorioNome.mm.x(), 6.35 + 5.0, tolerancia);
    EXPECT_NEAR(escritorioNome.mm.y(), 6.35 + 3.2, tolerancia);
    const QList<Item> honorarios = d.itens(QStringLiteral("VR_HONO"));
    EXPECT_NEAR(honorarios[0].mm.x(), 6.35 + 110.3, tolerancia);
    EXPECT_NEAR(honorarios[0].mm.y(), 6.35 + 19.844 + 0.3, tolerancia);
    EXPECT_NEAR(honorarios[1].mm.y() - honorarios[0].mm.y(), 4.233, 0.01);
    EXPECT_EQ(textosDe(d, "Data"), QStringList{QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});

    // With marks, only the marked bills are listed and counted.
    clica(w("RadioGroupOPCAO2"));
    clicaLinha("DBGridCOBRANCA", 1);
    clicaLinha("DBGridCOBRANCA", 3);
    const Documento marcados = F_Imprimir->Paginas(2);
    EXPECT_EQ(textosDe(marcados, "Listados"), QStringList{"2"});
    EXPECT_EQ(textosDe(marcados, "TOT_TOTAL"), QStringList{"170,00"});
    EXPECT_EQ(textosDe(marcados, "ppVariableTOT_OUTROS"), QStringList{"20,00"});
}

// Bills readjusted before amounts were kept in cents hold fractions of a cent: each column's
// total is the sum of its lines as they print.
TEST_F(ImprimirTest, BillingListTotalsAreTheSumsOfTheAmountsAsPrinted)
{
    escritorio();
    cliente("F01", "FRAÇÕES");
    // 394.625 prints as 394,63, so three of them total 3 × 394,63 = 1.183,89 rather than the
    // rounded 1.183,875.
    cobranca("F01", "Janeiro", "2024", "000001", {{"VR_HONO", 394.625}});
    cobranca("F01", "Fevereiro", "2024", "000002", {{"VR_HONO", 394.625}, {"VR_XEROXCO", 0.005}});
    // The amount to pay is 394.625 − 100.005 = 294.62, which prints 294,62.
    cobranca("F01", marco, "2024", "000003", {{"VR_HONO", 394.625}, {"VR_PAGO", 100.005}});
    abre();
    clica(w("RadioGroupORDENACAO0"));
    const Documento d = F_Imprimir->Paginas(2);
    const struct { const char *coluna, *total; QStringList linhas; } casos[] = {
        {"VR_HONO", "TOT_HONO", {"394,63", "394,63", "394,63"}},
        {"ppVariableVR_OUTR", "ppVariableTOT_OUTROS", {"0,00", "0,01", "0,00"}},
        {"VR_TOTAL", "TOT_TOTAL", {"394,63", "394,64", "394,63"}},
        {"VR_PAGAR", "TOT_PAGAR", {"394,63", "394,64", "294,62"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna);
        EXPECT_EQ(textosDe(d, c.coluna), c.linhas);
        // The expected total is the sum of the printed line texts, read back with LeValor and
        // formatted the way the list formats amounts.
        double soma = 0.0;
        for (const QString &linha : c.linhas)
            soma += LeValor(linha);
        EXPECT_EQ(textosDe(d, c.total), QStringList{FormataValor(soma, QStringLiteral("#,###,##0.00"))});
    }
    EXPECT_EQ(textosDe(d, "TOT_HONO"), QStringList{"1.183,89"});
}

TEST_F(ImprimirTest, BillingListRepeatsItsHeaderWithThePageNumber)
{
    escritorio();
    cliente("E01", "EPSILON");
    // Five years of twelve months make 60 bills, one more than a page holds.
    for (int ano = 2000; ano < 2005; ++ano) {
        for (int mes = 1; mes <= 12; ++mes)
            cobranca("E01", NomeDoMes(mes), QString::number(ano), QStringLiteral("%1").arg(ano * 100 + mes),
                     {{"VR_HONO", 1.0}});
    }
    abre();
    const Documento d = F_Imprimir->Paginas(2);
    ASSERT_EQ(d.paginas.size(), 2);  // 59 lines fit on a page
    // Each page repeats the header with its own sheet number, so the second page has one bill line
    // and the count says 60.
    EXPECT_EQ(textosDe(d, "Folha"), QStringList({"1", "2"}));
    EXPECT_EQ(textosDe(d, "K_PROPRIET").size(), 2);
    EXPECT_EQ(textosDe(d, "PAGINA").size(), 60);
    int naSegunda = 0;
    for (const Item &i : d.paginas[1].itens)
        naSegunda += i.nome == QLatin1String("PAGINA");
    EXPECT_EQ(naSegunda, 1);
    EXPECT_EQ(textosDe(d, "Listados"), QStringList{"60"});
}

TEST_F(ImprimirTest, ClientListIsLandscapeInTheChosenOrderWithTheCnpjPunctuated)
{
    escritorio();
    // A CNPJ with letters is punctuated in the same positions as a numeric one.
    cliente("Z01", "AAA ÚLTIMO CÓDIGO", "Mensal", "12ABC34501DE35");
    cliente("A01", "ZZZ PRIMEIRO CÓDIGO", "Anual", "12345678000190");
    // A client with no CNPJ prints no CGC item, so only two appear.
    cliente("M01", "MMM SEM CNPJ", "Mensal");
    abre();
    w<QTabWidget>("PageControlIMPRIMIR")->setCurrentWidget(w("TabSheetCLIENTES"));
    Documento d = F_Imprimir->Paginas(3);
    EXPECT_EQ(d.nome, "Listagem de Clientes");
    EXPECT_TRUE(d.paisagem);
    // By default the clients are listed by code.
    EXPECT_EQ(textosDe(d, "CODIGO"), QStringList({"A01", "M01", "Z01"}));
    EXPECT_EQ(textosDe(d, "CGC"), QStringList({"12.345.678/0001-90", "12.ABC.345/01DE-35"}));
    const Item cgc = d.itens(QStringLiteral("CGC")).first();
    EXPECT_NEAR(cgc.mm.x(), 6.35 + 180.4, tolerancia);
    EXPECT_NEAR(cgc.mm.y(), 6.35 + 18.521, tolerancia);
    EXPECT_EQ(textosDe(d, "Listados"), QStringList{"3"});

    // The second order lists them by name: AAA, MMM, ZZZ, which are codes Z01, M01, A01.
    clica(w("RadioGroupORDEM1"));
    d = F_Imprimir->Paginas(3);
    EXPECT_EQ(textosDe(d, "CODIGO"), QStringList({"Z01", "M01", "A01"}));
}

// ---- the window ----

TEST_F(ImprimirTest, OpensOnTheReceiptPageWithBillsOfExistingClientsByNameAndItsControls)
{
    cliente("B02", "BRAVO");
    cliente("A02", "CHARLIE");
    cobranca("A02", marco, "2024", "000001", {{"VR_HONO", 1234.5}});
    cobranca("B02", marco, "2024", "000002", {{"VR_HONO", 10.0}});
    // A bill whose client does not exist is left out of the list.
    cobranca("X99", marco, "2024", "000003");  // no such client
    abre();
    EXPECT_EQ(F_Imprimir->windowTitle(), "Imprimir");
    EXPECT_EQ(w<QTabWidget>("PageControlIMPRIMIR")->currentWidget(), w("TabSheetRECIBO"));
    EXPECT_TRUE(w<QRadioButton>("RadioGroupOPCAO1")->isChecked());
    EXPECT_TRUE(w<QRadioButton>("RadioGroupORDENACAO1")->isChecked());
    // The default order is by client name, so BRAVO (B02) comes before CHARLIE (A02).
    EXPECT_EQ(coluna(query(), "COD_CLI"), QStringList({"B02", "A02"}));  // by name
    // The grid shows the fee with thousands and decimal separators.
    EXPECT_EQ(query()->displayText(1, query()->fieldIndex(QStringLiteral("VR_HONO"))), "1.234,50");
    EXPECT_EQ(w<QPushButton>("ButFiltrar")->toolTip(), "Filtra os registros de acordo com o mês e o ano informado");
    EXPECT_EQ(w<QComboBox>("ComboBoxMESRECIBO")->count(), 12);
    EXPECT_EQ(w<QComboBox>("ComboBoxMESRECIBO")->currentText(), "");
    auto *grade = w<QTableView>("DBGridCOBRANCA");
    QStringList titulos;
    // Headers are read in visual order, skipping hidden columns, so the list is what the user
    // sees.
    for (int v = 0; v < grade->model()->columnCount(); ++v) {
        const int l = grade->horizontalHeader()->logicalIndex(v);
        if (!grade->isColumnHidden(l))
            titulos.append(grade->horizontalHeader()->model()->headerData(l, Qt::Horizontal).toString());
    }
    EXPECT_EQ(titulos, QStringList({"Cód.", "Nome do Cliente", "Mês", "Ano", "Data Pag.", "Vr. Honorário",
                                    "Vr. Total", "Vr. Pagar", "Nº Recibo"}));
    // Ordering by code puts A02 first.
    clica(w("RadioGroupORDENACAO0"));
    EXPECT_EQ(coluna(query(), "COD_CLI"), QStringList({"A02", "B02"}));
}

TEST_F(ImprimirTest, MonthBoxTakesTheNameInAnyCaseAndProposesTheYearOnlyIntoAnEmptyField)
{
    cliente("A01", "UM");
    cobranca("A01", "Dezembro", "2025", "000001", {{"VR_HONO", 100.0}});
    cobranca("A01", "Novembro", "2025", "000002", {{"VR_HONO", 100.0}});
    abre();
    auto *mes = w<QComboBox>("ComboBoxMESRECIBO");
    auto *ano = w<QLineEdit>("EditANORECIBO");
    // Month names are accepted in any case and shown capitalised; the name without its cedilla is
    // rejected.
    const struct { QString digitado, mostrado; bool aceito; } casos[] = {
        {marco, marco, true},
        {QStringLiteral("dezembro"), QStringLiteral("Dezembro"), true},
        {QStringLiteral("MARÇO"), marco, true},
        {QStringLiteral("Marco"), QStringLiteral("Marco"), false},
        {QString(), QString(), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        // The year is set before each case, to show that leaving the month never overwrites a year
        // already typed.
        ano->setText(QStringLiteral("1999"));
        mes->setFocus();
        // Selecting all and deleting empties the box before the typing.
        mes->lineEdit()->selectAll();
        tecla(Qt::Key_Delete);
        digita(c.digitado);
        tecla(Qt::Key_Tab);
        EXPECT_EQ(mes->currentText(), c.mostrado);
        EXPECT_EQ(ano->text(), QStringLiteral("1999"));  // the year typed stays
        // An accepted month passes the focus to the year; a rejected one shows the message and
        // keeps the focus in the combo or its line edit.
        if (c.aceito) {
            EXPECT_TRUE(caixas().isEmpty());
            EXPECT_EQ(foco(), ano);
        } else {
            EXPECT_EQ(textos(), QStringList{"Mês incorreto!"});
            EXPECT_TRUE(mes->isAncestorOf(foco()) || foco() == mes);
        }
    }
    // An empty year is proposed the current one.
    ano->clear();
    mes->setFocus();
    tecla(Qt::Key_Tab);
    EXPECT_EQ(ano->text(), QString::number(QDate::currentDate().year()));

    // The month typed in small letters filters its bills.
    ano->setText(QStringLiteral("2025"));
    mes->setFocus();
    mes->lineEdit()->selectAll();
    digita(QStringLiteral("dezembro"));
    // Answering no to the question lists paid and unpaid bills of the month, so only the December
    // 2025 bill remains.
    ScriptedDialogs::instance().answerQuestion(false);
    clica(w("ButFiltrar"));
    EXPECT_EQ(caixas().size(), 1);
    EXPECT_EQ(coluna(query(), "PAGINA"), QStringList({"000001"}));
}

TEST_F(ImprimirTest, FilterAsksForUnpaidOnlyOrAllOfTheMonthAndCancelShowsEveryBillAgain)
{
    cliente("A03", "UM");
    cliente("B03", "DOIS");
    cobranca("A03", marco, "2024", "000001", {{"VR_HONO", 100.0}});
    cobranca("B03", marco, "2024", "000002", {{"VR_HONO", 100.0}, {"VR_PAGO", 100.0}});
    cobranca("A03", marco, "2023", "000003", {{"VR_HONO", 100.0}});
    cobranca("B03", "Abril", "2024", "000004", {{"VR_HONO", 100.0}});
    // Paid with the amount shown: not unpaid.
    cobranca("A03", "Abril", "2024", "000005", {{"VR_HONO", 36.663}, {"VR_PAGO", 36.66}});
    abre();
    // Filtering without a month and a year only shows the message.
    clica(w("ButFiltrar"));
    EXPECT_EQ(textos(), QStringList{"Necessário informar o Mês e o Ano para filtrar!"});

    periodo(marco, QStringLiteral("2024"));
    // Yes keeps the unpaid bills of March 2024: 000002 is paid and 000003 is of 2023.
    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButFiltrar"));
    const auto perguntas = caixas();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0].text, "Filtrar somente os não pagos? Caso deseje pagos e não pagos clique em Não.");
    EXPECT_TRUE(perguntas[0].defaultYes);
    EXPECT_EQ(modo(), FiltroDeCobrancas::Modo::NaoPagasDoMes);
    EXPECT_EQ(coluna(query(), "PAGINA"), QStringList({"000001"}));

    // No lists all of March 2024 in name order, DOIS before UM.
    ScriptedDialogs::instance().answerQuestion(false);
    clica(w("ButFiltrar"));
    caixas();
    EXPECT_EQ(modo(), FiltroDeCobrancas::Modo::TodasDoMes);
    EXPECT_EQ(coluna(query(), "PAGINA"), QStringList({"000002", "000001"}));

    periodo(QStringLiteral("Abril"), QStringLiteral("2024"));
    ScriptedDialogs::instance().answerQuestion(true);
    // Of April's bills, 000005 counts as paid because 36,66 was paid against the 36,66 shown for
    // 36.663.
    clica(w("ButFiltrar"));
    caixas();
    EXPECT_EQ(coluna(query(), "PAGINA"), QStringList({"000004"}));

    // Cancel clears the filter mode, the month and the year, and lists all five bills again.
    clica(w("ButCancelarRECIBO"));
    EXPECT_EQ(modo(), FiltroDeCobrancas::Modo::Todas);
    EXPECT_EQ(w<QComboBox>("ComboBoxMESRECIBO")->currentText(), "");
    EXPECT_EQ(w<QLineEdit>("EditANORECIBO")->text(), "");
    EXPECT_EQ(query()->rowCount(), 5);
}

TEST_F(ImprimirTest, MarksPrintInClickOrderOnceEachClickAndAreClearedAfterTheRun)
{
    escritorio();
    cliente("A04", "ANA");
    for (int i = 1; i <= 4; ++i)
        cobranca("A04", NomeDoMes(i), "2024", QStringLiteral("00000%1").arg(i));
    abre();
    clica(w("RadioGroupORDENACAO0"));
    // Rows 2, 0 and 2 again make three marks, so a bill clicked twice prints twice, in click
    // order.
    clicaLinha("DBGridCOBRANCA", 2);
    clicaLinha("DBGridCOBRANCA", 0);
    clicaLinha("DBGridCOBRANCA", 2);
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 3);
    clica(w("ButVisualizarRECIBO"));
    ASSERT_EQ(saida.envios.size(), 1);
    EXPECT_EQ(saida.envios[0].dispositivo, Dispositivo::Tela);
    EXPECT_EQ(ultimaExecucao(), QStringList({"000003", "000001", "000003"}));
    // The next run, without new marks, covers the whole list.
    clica(w("ButImprimirRECIBO"));
    EXPECT_EQ(saida.envios.last().dispositivo, Dispositivo::Impressora);
    EXPECT_EQ(ultimaExecucao(), QStringList({"000001", "000002", "000003", "000004"}));

    // Receipt marks wait while the billing list prints everything; a print dialog cancelled
    // printed nothing and keeps the marks.
    clicaLinha("DBGridCOBRANCA", 1);
    // The billing list ignores the receipt mark and lists all four bills, and the mark survives
    // for the receipt run.
    opcao(2);
    clica(w("ButVisualizarRECIBO"));
    EXPECT_EQ(saida.envios.last().documento.nome, "Listagem de Cobrança");
    EXPECT_EQ(textosDe(saida.envios.last().documento, "Listados"), QStringList{"4"});
    opcao(0);
    // A cancelled print dialog keeps the mark; the next print uses it and clears it.
    saida.cancelaImpressora = true;
    clica(w("ButImprimirRECIBO"));
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 1);
    saida.cancelaImpressora = false;
    clica(w("ButImprimirRECIBO"));
    EXPECT_EQ(ultimaExecucao(), QStringList({"000002"}));
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 0);

    // Marks made before the bills are read again are dropped, never moved to other bills.
    clicaLinha("DBGridCOBRANCA", 3);
    // Reordering reads the bills again and drops the mark.
    clica(w("RadioGroupORDENACAO1"));
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 0);
    clicaLinha("DBGridCOBRANCA", 3);
    // Cancel also reads the bills again and drops the mark, so the preview covers all four bills.
    clica(w("ButCancelarRECIBO"));
    clica(w("ButVisualizarRECIBO"));
    EXPECT_EQ(ultimaExecucao().size(), 4);
}

// Each window prints from what it holds: a receipt printed from the billing window leaves
// the print window's list and its marks as they were.
TEST_F(ImprimirTest, TheBillingWindowsReceiptLeavesThePrintWindowsListAndMarks)
{
    escritorio();
    cliente("A12", "ANA");
    cliente("B12", "BIA");
    for (int i = 1; i <= 3; ++i)
        cobranca("A12", NomeDoMes(i), "2024", QStringLiteral("00000%1").arg(i));
    cobranca("B12", marco, "2024", "000009");
    TF_Imprimir *janela = abre();
    clica(w("RadioGroupORDENACAO0"));
    // Marks on rows 3 and 0 are 000009 and 000001, in that click order.
    clicaLinha("DBGridCOBRANCA", 3);
    clicaLinha("DBGridCOBRANCA", 0);
    const QStringList lista = coluna(query(), "PAGINA");
    ASSERT_EQ(lista, QStringList({"000001", "000002", "000003", "000009"}));

    menu->Cobrana1Click();
    ASSERT_NE(F_Cobranca, nullptr);
    // The billing window's receipt asks a question first; answering yes prints.
    ScriptedDialogs::instance().answerQuestion(true);
    clica(controle(F_Cobranca, "ButImprimir"));
    EXPECT_EQ(caixas().size(), 1);
    // The billing window's first bill in its key order: Fevereiro sorts before Janeiro.
    EXPECT_EQ(ultimaExecucao(), QStringList{"000002"});

    // The print window is the same one, still holding its list and both marks, which it prints in
    // click order.
    ASSERT_EQ(F_Imprimir, janela);
    EXPECT_EQ(coluna(query(), "PAGINA"), lista);
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 2);
    clica(w("ButVisualizarRECIBO"));
    EXPECT_EQ(ultimaExecucao(), QStringList({"000009", "000001"}));
}

TEST_F(ImprimirTest, BillingTypeFilterNarrowsClientsUntilEmptiedOrTheWindowCloses)
{
    // The billing types come from this text file in the test folder; one type carries an
    // apostrophe.
    QFile lista(pasta.filePath(QStringLiteral("tabelatipocobranca.txt")));
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
    lista.write("Mensal\nO'Brien\n");
    lista.close();
    cliente("A05", "UM", "Mensal");
    cliente("B05", "DOIS", "O'Brien");
    cliente("C05", "TRES", "Anual");
    abre();
    w<QTabWidget>("PageControlIMPRIMIR")->setCurrentWidget(w("TabSheetCLIENTES"));
    auto *tipo = w<QComboBox>("ComboBoxTIPO_COBRANCA");
    // Opening the popup fills the list with the file's two types.
    tipo->showPopup();
    EXPECT_EQ(tipo->count(), 2);
    // Filling the list chooses nothing: the field stays empty and every client listed.
    EXPECT_EQ(tipo->currentText(), QString());
    EXPECT_EQ(F_Tabelas->TbClientes->rowCount(), 3);
    tipo->hidePopup();
    // A quote in the chosen type is a value like any other.
    tipo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted as a user's choice would
    // emit it.
    emit tipo->activated(1);
    EXPECT_EQ(coluna(F_Tabelas->TbClientes, "CODIGO"), QStringList{"B05"});
    EXPECT_EQ(textosDe(F_Imprimir->Paginas(3), "CODIGO"), QStringList{"B05"});

    tipo->setCurrentIndex(0);
    emit tipo->activated(0);
    EXPECT_EQ(coluna(F_Tabelas->TbClientes, "CODIGO"), QStringList{"A05"});
    // Emptied and left with Enter: every client again.
    tipo->setFocus();
    tipo->setEditText(QString());
    tecla(Qt::Key_Return);
    EXPECT_NE(foco(), tipo);
    EXPECT_EQ(F_Tabelas->TbClientes->rowCount(), 3);

    tipo->setCurrentIndex(0);
    emit tipo->activated(0);
    EXPECT_EQ(F_Tabelas->TbClientes->rowCount(), 1);
    // Closing the window and running the deferred deletions destroys it and lifts the type filter
    // on TbClientes.
    clica(w("BitBtn1"));
    processaExclusoes();
    EXPECT_EQ(F_Imprimir, nullptr);
    EXPECT_EQ(F_Tabelas->TbClientes->rowCount(), 3);
}

TEST_F(ImprimirTest, ClosingClearsTheFilterModeAndRereadsEveryBillKeysActOnThePageShowing)
{
    cliente("A06", "UM");
    cobranca("A06", marco, "2024", "000001", {{"VR_HONO", 5.0}});
    cobranca("A06", "Abril", "2024", "000002", {{"VR_HONO", 5.0}});
    abre();
    periodo(marco, QStringLiteral("2024"));
    ScriptedDialogs::instance().answerQuestion(false);
    // Filtering March 2024 for all bills leaves one row.
    clica(w("ButFiltrar"));
    caixas();
    ASSERT_EQ(query()->rowCount(), 1);

    w<QTableView>("DBGridCOBRANCA")->setFocus();
    // Escape in the bills grid previews the receipt.
    tecla(Qt::Key_Escape);
    ASSERT_EQ(saida.envios.size(), 1);
    EXPECT_EQ(saida.envios[0].dispositivo, Dispositivo::Tela);
    EXPECT_EQ(saida.envios[0].documento.nome, "Recibo de Honorários");
    // F1 calls help for topic 15 through the platform, which records the call.
    tecla(Qt::Key_F1);
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList{"help 15"});
    w<QTabWidget>("PageControlIMPRIMIR")->setCurrentWidget(w("TabSheetCLIENTES"));
    w<QTableView>("DBGridCLIENTES")->setFocus();
    // On the clients page Escape previews the client list.
    tecla(Qt::Key_Escape);
    EXPECT_EQ(saida.envios.last().documento.nome, "Listagem de Clientes");

    clica(w("BitBtn1"));
    processaExclusoes();
    EXPECT_EQ(F_Imprimir, nullptr);
    // The filter went with the window: opened again, it lists every bill.
    menu->Imprimir1Click();
    ASSERT_NE(F_Imprimir, nullptr);
    EXPECT_EQ(modo(), FiltroDeCobrancas::Modo::Todas);
    EXPECT_EQ(query()->rowCount(), 2);
}

// "&Filtrar" and "&Fechar" share their letter: each Alt+F takes the focus to the next of
// them, neither is pressed (nor the main menu opened) until Enter presses the one focused.
TEST_F(ImprimirTest, AltLetterOfFiltrarAndFecharMovesTheFocusAndEnterPressesTheOneFocused)
{
    abre();
    QSignalSpy filtrou(w<QPushButton>("ButFiltrar"), &QPushButton::clicked);
    QSignalSpy fechou(w<QPushButton>("BitBtn4"), &QPushButton::clicked);
    w("EditANORECIBO")->setFocus();
    // With the focus in the year field, each Alt+F moves it to the next button sharing the letter,
    // pressing neither and opening no menu.
    for (const char *proximo : {"ButFiltrar", "BitBtn4", "ButFiltrar"}) {
        QTest::keyClick(foco(), Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(foco(), w(proximo));
    }
    EXPECT_EQ(filtrou.count(), 0);
    EXPECT_EQ(fechou.count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Enter presses the focused Filtrar, which, with no month or year, only shows its message.
    tecla(Qt::Key_Return);
    EXPECT_EQ(filtrou.count(), 1);
    EXPECT_EQ(textos(), QStringList{"Necessário informar o Mês e o Ano para filtrar!"});
    // Two more Alt+F presses leave the focus on the close button without pressing it, and Enter
    // closes the window.
    QTest::keyClick(foco(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(foco(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(fechou.count(), 0);
    tecla(Qt::Key_Return);
    EXPECT_EQ(fechou.count(), 1);
    processaExclusoes();
    EXPECT_EQ(F_Imprimir, nullptr);
}

TEST_F(ImprimirTest, BillsChangedByAnotherUserShowTheirNewValuesThoughTheBillingTableHoldsTheOld)
{
    cliente("A09", "UM");
    cobranca("A09", marco, "2024", "000001", {{"VR_HONO", 5.0}});
    cobranca("A09", "Abril", "2024", "000002", {{"VR_HONO", 7.0}});
    abre();
    QSqlDatabase db = banco.open();
    // A separate connection changes bill 000002 to 9 and commits, as another user would.
    QSqlQuery outro(db);
    ASSERT_TRUE(outro.exec(QStringLiteral("UPDATE COBRANCA SET VR_HONO = 9 WHERE PAGINA = '000002'")));
    db.commit();
    // Cancel reads the bills again, so the print window sees 9.
    clica(w("ButCancelarRECIBO"));  // reads the bills again
    EXPECT_EQ(coluna(query(), "VR_HONO"), QStringList({"5", "9"}));
    // TbCobranca is not refreshed and keeps 7, and in month-name order April comes before March.
    EXPECT_EQ(coluna(F_Tabelas->TbCobranca, "VR_HONO"), QStringList({"7", "5"}));  // by month name
}

// The billing window's way to a receipt: the bill it selected into the query, laid out by
// the report service with no print window made for it.
TEST_F(ImprimirTest, ReceiptOfOneBillThroughTheServiceMakesNoPrintWindow)
{
    escritorio();
    cliente("A07", "UM");
    cobranca("A07", marco, "2024", "000001", {{"VR_HONO", 5.0}});
    cobranca("A07", "Abril", "2024", "000002", {{"VR_HONO", 7.0}});
    entra();
    // A dataset of F_Tabelas, not the print window's, holds the one bill to print.
    Dataset *conta = F_Tabelas->ConsultaDeCobrancas(QStringLiteral("QrRecibo"), F_Tabelas);
    // The parameters select April 2024 of A07, bill 000002.
    conta->setSql(QStringLiteral("SELECT * FROM COBRANCA WHERE ANO = :ANO AND MES = :MES AND COD_CLI = :COD_CLI"),
                  {{"ANO", "2024"}, {"MES", "Abril"}, {"COD_CLI", "A07"}});
    conta->open();
    const ServicoDeRelatorios servico = ServicoDeRelatorios::doEscritorio(*F_Tabelas->TbParametros);
    // The four-per-sheet and the two-per-sheet receipts both come from the service.
    for (const bool dois : {false, true}) {
        const Resultado r = servico.imprime(ServicoDeRelatorios::recibo(dois), ServicoDeRelatorios::linhas(*conta),
                                            Dispositivo::Tela);
        EXPECT_EQ(r.estado, Resultado::Enviado);
        EXPECT_EQ(ultimaExecucao(), QStringList{"000002"});
        EXPECT_EQ(saida.envios.last().dispositivo, Dispositivo::Tela);
        EXPECT_EQ(textosDe(saida.envios.last().documento, "K_PROPRIET"), QStringList{"Escritório Contábil Silva"});
        // Only two a sheet carries the amount in words.
        EXPECT_EQ(saida.envios.last().documento.itens(QStringLiteral("ppMemoVR_EXTENSO")).isEmpty(), !dois);
    }
    EXPECT_EQ(saida.envios.size(), 2);
    EXPECT_EQ(F_Imprimir, nullptr);
    // Printing leaves the dataset's single row in place.
    EXPECT_EQ(conta->rowCount(), 1);
}

// A report sent to a PDF file goes straight into it (no preview, no print dialog); a record
// given twice prints twice; a file that cannot be written is told and returned as failed.
TEST_F(ImprimirTest, TheServiceWritesAReportIntoAPdfAndTellsAFileItCannotWrite)
{
    escritorio();
    cliente("A11", "CLIENTE NO ARQUIVO");
    cobranca("A11", marco, "2024", "000021", {{"VR_HONO", 100.0}, {"VR_XEROXCO", 20.0}, {"VR_PAGO", 120.0}});
    cobranca("A11", "Abril", "2024", "000022", {{"VR_HONO", 50.0}});
    abre();
    clica(w("RadioGroupORDENACAO0"));
    const ServicoDeRelatorios servico = ServicoDeRelatorios::doEscritorio(*F_Tabelas->TbParametros);
    const QList<Record> linhas = ServicoDeRelatorios::linhas(*query());
    ASSERT_EQ(linhas.size(), 2);
    const QString arquivo = pasta.filePath(QStringLiteral("cobranca.pdf"));
    // The records are passed in this order, with April's given twice.
    const QList<Record> duasVezes{linhas[1], linhas[0], linhas[1]};
    EXPECT_EQ(servico.imprime(ServicoDeRelatorios::Tipo::COBRANCA, duasVezes, ServicoDeRelatorios::Destino::pdf(arquivo))
                  .estado,
              Resultado::Enviado);
    // A PDF destination bypasses the installed output and opens no dialog.
    EXPECT_TRUE(saida.envios.isEmpty());
    EXPECT_TRUE(caixas().isEmpty());
    const Documento esperado = servico.paginas(ServicoDeRelatorios::Tipo::COBRANCA, duasVezes);
    EXPECT_EQ(textosDe(esperado, "PAGINA"), QStringList({"000022", "000021", "000022"}));
    EXPECT_EQ(textosDe(esperado, "Listados"), QStringList{"3"});
    EXPECT_EQ(PdfLido::confere(esperado, arquivo), QStringList());
    const QStringList lidas = PdfLido::textos(arquivo);
    // The twice-given bill appears twice in the PDF's text.
    EXPECT_EQ(lidas.count(QStringLiteral("000022")), 2) << lidas.join(' ').toStdString();
    // March is fully paid (120 against 100 + 20), so its status reads PAGO.
    EXPECT_TRUE(lidas.join(' ').contains(QStringLiteral("PAGO")));

    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/cobranca.pdf"));
    // A path in a folder that does not exist fails, shows one error with falhaAoGravar's text, and
    // leaves no file.
    EXPECT_EQ(servico.imprime(ServicoDeRelatorios::Tipo::CLIENTES, {}, ServicoDeRelatorios::Destino::pdf(semPasta))
                  .estado,
              Resultado::Falhou);
    const QList<ScriptedDialogs::Box> b = caixas();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(b[0].text, falhaAoGravar(semPasta));
    EXPECT_FALSE(QFile::exists(semPasta));
}

// Printing through the print dialog and the program's own printer: a printer that refuses
// the report (here a file in a folder that does not exist) is told, a cancel is not, and
// both keep the marks for the next try; a report printed clears them.
TEST_F(ImprimirTest, PrintThatFailsIsToldACancelIsNotAndBothKeepTheMarks)
{
    escritorio();
    cliente("A10", "CLIENTE IMPRESSO");
    cobranca("A10", marco, "2024", "000010", {{"VR_HONO", 10.0}});
    cobranca("A10", "Abril", "2024", "000011", {{"VR_HONO", 20.0}});
    abre();
    // With no recorder installed, printing goes through the scripted print dialog, whose answer is
    // the file the printer writes.
    Saida::instala(nullptr);
    clica(w("RadioGroupORDENACAO0"));
    // The mark is on April's bill, 000011.
    clicaLinha("DBGridCOBRANCA", 1);
    auto &dialogos = ScriptedDialogs::instance();

    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/recibos.pdf"));
    dialogos.answerFile(semPasta);
    // The print dialog comes first, then the error about the file, and the mark stays.
    clica(w("ButImprimirRECIBO"));
    QList<ScriptedDialogs::Box> b = caixas();
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].kind, ScriptedDialogs::Kind::Print);
    EXPECT_EQ(b[0].title, "Imprimir Recibo de Honorários");
    EXPECT_EQ(b[1].kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(b[1].icon, Dialogs::Icon::Error);
    EXPECT_EQ(b[1].text, QStringLiteral("Não foi possível gravar o arquivo \"%1\" e nada foi gravado. Verifique se a "
                                        "pasta existe e se você pode gravar nela, ou escolha outro local, e tente de novo.")
                             .arg(semPasta));
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 1);

    // An empty answer cancels the dialog: no error message, and the mark stays.
    dialogos.answerFile(QString());  // Cancelar
    clica(w("ButImprimirRECIBO"));
    b = caixas();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].kind, ScriptedDialogs::Kind::Print);
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 1);

    const QString arquivo = pasta.filePath(QStringLiteral("recibos.pdf"));
    dialogos.answerFile(arquivo);
    // A printed report clears the mark, and the PDF holds only the marked bill.
    clica(w("ButImprimirRECIBO"));
    b = caixas();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].kind, ScriptedDialogs::Kind::Print);
    EXPECT_EQ(F_Imprimir->Marcados(TF_Imprimir::Pipeline::Recibo), 0);
    const QStringList lidas = PdfLido::textos(arquivo);
    EXPECT_TRUE(lidas.contains(QStringLiteral("000011"))) << lidas.join(' ').toStdString();
    EXPECT_FALSE(lidas.contains(QStringLiteral("000010")));
}

TEST_F(ImprimirTest, PreviewOpensMaximisedAtActualSizeAndSavesTheReceiptAsAPdfWithTheAmountInWords)
{
    escritorio();
    cliente("A08", "CLIENTE DO PDF");
    cobranca("A08", marco, "2024", "000008", {{"VR_HONO", 1000.0}, {"VR_FIRMA", 234.56}});
    abre();
    // The preview gets the two-per-sheet receipt, the one that carries the amount in words.
    Previa previa(F_Imprimir->Paginas(1));
    EXPECT_TRUE(previa.windowState() & Qt::WindowMaximized);
    ASSERT_NE(previa.visao(), nullptr);
    EXPECT_EQ(previa.visao()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(previa.visao()->zoomFactor(), 1.0);
    EXPECT_EQ(previa.printer()->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(previa.printer()->docName(), "Recibo de Honorários");

    // The name is given without an extension, and the saved file gets .pdf appended.
    const QString arquivo = pasta.filePath(QStringLiteral("recibo"));
    ScriptedDialogs::instance().answerFile(arquivo);
    previa.acaoSalvarPdf()->trigger();
    caixas();
    ASSERT_TRUE(QFile::exists(arquivo + ".pdf"));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {arquivo + ".pdf", QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished()) << "pdftotext (poppler-utils) is missing";
    const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    // 1000 + 234.56 gives 1.234,56, and pdftotext's output is simplified so the sentence can be
    // matched across line breaks.
    EXPECT_TRUE(texto.contains(QStringLiteral("(Um Mil, Duzentos e Trinta Quatro Reais, Cinquenta Seis Centavos.)")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Recebi de CLIENTE DO PDF a importância de R$ 1.234,56")));

    // A file that cannot be written is told to the user.
    ScriptedDialogs::instance().answerFile(pasta.filePath(QStringLiteral("nao/existe.pdf")));
    // A path in a missing folder shows the save dialog and then the error message.
    previa.acaoSalvarPdf()->trigger();
    const auto erro = caixas();
    ASSERT_EQ(erro.size(), 2);
    EXPECT_EQ(erro[0].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(erro[1].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(erro[1].text.startsWith(QStringLiteral("Não foi possível gravar o arquivo "))) << erro[1].text.toStdString();
}

} // namespace
