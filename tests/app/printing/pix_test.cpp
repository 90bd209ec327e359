// The PIX code on the receipts: the QR read back from the PDF as a phone would read it, the
// receipt's own elements untouched by it, and no code where there is nothing to pay, no key
// or no room.
#include "programtest.h"

#include "brcode.h"
#include "dataset.h"
#include "desenho.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "pdflido.h"
#include "servicoderelatorios.h"

#include <QProcess>

using namespace Relatorio;
using Tipo = ServicoDeRelatorios::Tipo;

namespace {

const QString chave = QStringLiteral("12345678909");

class PixTest : public RegisterTest
{
protected:
    void escritorio(const QVariant &chavePix)
    {
        inserir(QStringLiteral("PARA_SIS"),
                {"K_PROPRIET", "K_ENDERECO", "K_CIDADE", "K_ESTADO", "K_CEP", "K_TEL", "K_CGC_CPF", "K_MOEDA",
                 "K_CHAVE_PIX"},
                {"Escritório Contábil Silva", "Rua das Flores, 100", " Campinas ", "SP", "13000-000",
                 "(19) 3232-0000", "12.345.678/0001-90", "R$", chavePix});
        inserir(QStringLiteral("CLIENTES"), {"CODIGO", "RAZAOSOC"}, {"A01", "ALFA COMÉRCIO LTDA"});
    }

    void cobranca(const QString &mes, const QString &pagina, const QVariantMap &outros)
    {
        QStringList colunas{"COD_CLI", "MES", "ANO", "NMES", "PAGINA"};
        QVariantList valores{"A01", mes, "2024", RetornaNumeroMes(mes), pagina};
        for (auto i = outros.cbegin(); i != outros.cend(); ++i) {
            colunas.append(i.key());
            valores.append(i.value());
        }
        inserir(QStringLiteral("COBRANCA"), colunas, valores);
    }

    // Every bill, by receipt number, as the receipts print them.
    QList<Record> cobrancas()
    {
        Dataset *q = F_Tabelas->QrCobranca;
        q->close();
        q->setSql(QStringLiteral("SELECT * FROM COBRANCA ORDER BY PAGINA"));
        q->open();
        return ServicoDeRelatorios::linhas(*q);
    }

    Documento recibos(Tipo tipo, const QList<Record> &registros, bool semChave = false)
    {
        Escritorio e = Escritorio::de(*F_Tabelas->TbParametros);
        if (semChave)
            e.chavePix.clear();
        return ServicoDeRelatorios(e, QDate(2024, 3, 15)).paginas(tipo, registros);
    }

    // What a phone's camera finds on the first page of a PDF.
    static QString lidoDoPdf(const QString &pdf)
    {
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                                                     pdf + QStringLiteral(".pagina")});
        EXPECT_TRUE(pdftoppm.waitForFinished(60000) && pdftoppm.exitCode() == 0) << "pdftoppm (poppler-utils)";
        QProcess zbarimg;
        zbarimg.start(QStringLiteral("zbarimg"), {"--raw", "-q", pdf + QStringLiteral(".pagina.png")});
        EXPECT_TRUE(zbarimg.waitForFinished(60000)) << "zbarimg (zbar-tools) is missing";
        return QString::fromUtf8(zbarimg.readAllStandardOutput()).trimmed();
    }

    // Every item but the code and its caption, as the receipt had it without a key.
    static QList<Item> semPix(const Pagina &pagina)
    {
        QList<Item> itens;
        for (const Item &i : pagina.itens) {
            if (!i.nome.startsWith(QLatin1String("PIX")))
                itens.append(i);
        }
        return itens;
    }

    static void mesmosItens(const QList<Item> &a, const QList<Item> &b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].nome, b[i].nome) << i;
            EXPECT_EQ(a[i].texto, b[i].texto) << a[i].nome.toStdString();
            EXPECT_EQ(a[i].mm, b[i].mm) << a[i].nome.toStdString();
            EXPECT_EQ(a[i].fonte, b[i].fonte) << a[i].nome.toStdString();
        }
    }
};

TEST_F(PixTest, CodeOfTheAmountToPayReadBackFromThePdfOnBothLayoutsBesideEveryElementAsItWas)
{
    escritorio(chave);
    // Partly paid: the code asks for what is left; the receipt number is its reference.
    cobranca("Março", "000042",
             {{"VR_HONO", 1234.5}, {"VR_XEROXCO", 10.0}, {"VR_PAGO", 210.0}, {"OBS1", "Primeira"}, {"OBS2", "Segunda"}});
    entra();
    const QList<Record> registros = cobrancas();
    const QString esperado = BrCode::payload({chave, 1034.5, "Escritório Contábil Silva", "Campinas", "000042"});
    ASSERT_TRUE(esperado.contains("54071034.50"));

    for (const Tipo tipo : {Tipo::RECIBO2, Tipo::RECIBO}) {
        SCOPED_TRACE(tipo == Tipo::RECIBO2 ? "two a sheet" : "four a sheet");
        const Documento d = recibos(tipo, registros);
        const QList<Item> codigo = d.itens(QStringLiteral("PIX"));
        ASSERT_EQ(codigo.size(), 1);
        EXPECT_EQ(codigo[0].texto, esperado);
        const Qr &qr = codigo[0].qr;
        EXPECT_GE(qr.modulo, 0.35);
        // The quiet zone inside the code's own square, whatever the receipt draws around it.
        const QRectF silencio = qr.simbolo().adjusted(-2.0, -2.0, 2.0, 2.0);
        EXPECT_TRUE(codigo[0].mm.contains(silencio)) << codigo[0].mm.width();
        ASSERT_EQ(d.itens(QStringLiteral("PIX_LEGENDA")).size(), 1);
        EXPECT_EQ(d.itens(QStringLiteral("PIX_LEGENDA"))[0].texto, "Pague com PIX");

        // Every element of the receipt where it was, with what it had, as without a key.
        mesmosItens(semPix(d.paginas[0]), recibos(tipo, registros, true).paginas[0].itens);

        const QString pdf = pasta.filePath(tipo == Tipo::RECIBO2 ? "dois.pdf" : "quatro.pdf");
        ASSERT_TRUE(gravaPdf(d, pdf));
        EXPECT_EQ(lidoDoPdf(pdf), esperado);
        EXPECT_EQ(PdfLido::confere(d, pdf), QStringList());
        // No word a reader finds lies in the code's quiet zone, nor any box or rule.
        for (const PdfLido::Palavra &p : PdfLido::palavras(pdf).value(0)) {
            if (p.texto != "Pague" && p.texto != "com" && p.texto != "PIX") {
                EXPECT_FALSE(p.mm.intersects(silencio)) << p.texto.toStdString();
            }
        }
        for (const Item &i : d.paginas[0].itens) {
            if (i.tipo == Elemento::Tipo::Retangulo || i.tipo == Elemento::Tipo::Linha) {
                const QRectF contorno = i.mm.adjusted(-0.2, -0.2, 0.2, 0.2);
                EXPECT_FALSE(contorno.intersects(silencio) && !contorno.contains(silencio)) << i.mm.top();
            }
        }
    }
}

TEST_F(PixTest, NothingToPayOrNoKeyPrintsTheReceiptsAsBefore)
{
    escritorio(chave);
    cobranca("Janeiro", "000001", {{"VR_HONO", 100.0}, {"VR_PAGO", 100.0}});   // paid
    cobranca("Fevereiro", "000002", {{"VR_HONO", 100.0}, {"VR_PAGO", 150.0}}); // paid more
    cobranca("Março", "000003", {});                                           // no amount at all
    cobranca("Abril", "000004", {{"VR_HONO", 0.004}});                         // less than a cent
    entra();
    const QList<Record> registros = cobrancas();
    for (const Tipo tipo : {Tipo::RECIBO2, Tipo::RECIBO}) {
        const Documento d = recibos(tipo, registros);
        EXPECT_TRUE(d.itens(QStringLiteral("PIX")).isEmpty());
        EXPECT_TRUE(d.itens(QStringLiteral("PIX_LEGENDA")).isEmpty());
        const Documento semChave = recibos(tipo, registros, true);
        ASSERT_EQ(d.paginas.size(), semChave.paginas.size());
        for (qsizetype p = 0; p < d.paginas.size(); ++p)
            mesmosItens(d.paginas[p].itens, semChave.paginas[p].itens);
    }
}

TEST_F(PixTest, FourPerSheetLeavesTheCodeOutWhereTheRemarksReachItsRoom)
{
    escritorio(chave);
    cobranca("Janeiro", "000001", {{"VR_HONO", 100.0}, {"OBS2", "CONFORME CONTRATO DE PRESTACAO DE SERV"}});
    cobranca("Fevereiro", "000002", {{"VR_HONO", 100.0}, {"OBS1", "PAGAR ATE DIA 10"}});
    entra();
    const QList<Record> registros = cobrancas();
    QStringList referencias;
    for (const Item &i : recibos(Tipo::RECIBO, registros).itens(QStringLiteral("PIX")))
        referencias.append(i.texto.mid(i.texto.indexOf("0506") + 4, 6));
    EXPECT_EQ(referencias, QStringList{"000002"});
    // Two a sheet has room of its own for both.
    EXPECT_EQ(recibos(Tipo::RECIBO2, registros).itens(QStringLiteral("PIX")).size(), 2);
}

TEST_F(PixTest, DatabaseWithoutTheKeyColumnPrintsNoCode)
{
    const QString erro = banco.execute(QStringLiteral("ALTER TABLE PARA_SIS DROP K_CHAVE_PIX"));
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    inserir(QStringLiteral("PARA_SIS"), {"K_PROPRIET", "K_CIDADE"}, {"Escritório", "Campinas"});
    inserir(QStringLiteral("CLIENTES"), {"CODIGO", "RAZAOSOC"}, {"A01", "ALFA"});
    cobranca("Março", "000001", {{"VR_HONO", 100.0}});
    entra();
    EXPECT_FALSE(F_Tabelas->TemChavePix());
    EXPECT_EQ(F_Tabelas->TbParametros->fieldValue(QStringLiteral("K_PROPRIET")).toString(), "Escritório");
    for (const Tipo tipo : {Tipo::RECIBO2, Tipo::RECIBO})
        EXPECT_TRUE(recibos(tipo, cobrancas()).itens(QStringLiteral("PIX")).isEmpty());
}

} // namespace
