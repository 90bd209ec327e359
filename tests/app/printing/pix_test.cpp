// The PIX code on the receipts: the QR read back from the PDF as a phone would read it, the
// receipt's own elements untouched by it, and no code where there is nothing to pay, no key
// or no room.
#include "programtest.h"

#include "brcode.h"
#include "dataset.h"
#include "desenho.h"
#include "fFunc.h"
#include "fImprimir.h"
#include "fTabelas.h"
#include "pdflido.h"
#include "saida.h"
#include "servicoderelatorios.h"

#include <QProcess>
#include <QScopeGuard>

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
        Dataset *q = F_Tabelas->ConsultaDeCobrancas(QStringLiteral("QrCobranca"), F_Tabelas);
        q->setSql(QStringLiteral("SELECT * FROM COBRANCA ORDER BY PAGINA"));
        q->open();
        return ServicoDeRelatorios::linhas(*q);
    }

    Documento recibos(Tipo tipo, const QList<Record> &registros, bool semChave = false)
    {
        return recibos(tipo, registros, semChave ? QString() : Escritorio::de(*F_Tabelas->TbParametros).chavePix);
    }
    Documento recibos(Tipo tipo, const QList<Record> &registros, const QString &chavePix)
    {
        Escritorio e = Escritorio::de(*F_Tabelas->TbParametros);
        e.chavePix = chavePix;
        return ServicoDeRelatorios(e, QDate(2024, 3, 15)).paginas(tipo, registros);
    }

    // What a phone's camera finds on the first page of a PDF, a line for each code.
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

    static QStringList textosDe(const Documento &d, const char *nome)
    {
        QStringList t;
        for (const Item &i : d.itens(QString::fromLatin1(nome)))
            t.append(i.texto);
        return t;
    }

    // The items of a and b the same; those named in estreitos may only end sooner in a, at
    // ate at the most.
    static void mesmosItens(const QList<Item> &a, const QList<Item> &b, const QStringList &estreitos = {},
                            double ate = 0.0)
    {
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].nome, b[i].nome) << i;
            EXPECT_EQ(a[i].texto, b[i].texto) << a[i].nome.toStdString();
            EXPECT_EQ(a[i].fonte, b[i].fonte) << a[i].nome.toStdString();
            if (estreitos.contains(a[i].nome)) {
                EXPECT_EQ(a[i].mm.topLeft(), b[i].mm.topLeft()) << a[i].nome.toStdString();
                EXPECT_LE(a[i].mm.right(), ate) << a[i].nome.toStdString();
            } else {
                EXPECT_EQ(a[i].mm, b[i].mm) << a[i].nome.toStdString();
            }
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

        // Every element of the receipt where it was, with what it had, as without a key; on
        // four a sheet the texts of the remarks box end before the code's square.
        mesmosItens(semPix(d.paginas[0]), recibos(tipo, registros, true).paginas[0].itens,
                    tipo == Tipo::RECIBO ? QStringList{"ppLabelCIDADE_UF_DATA", "OBS1", "OBS2"} : QStringList(),
                    codigo[0].mm.left());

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

// Remarks of any length leave the code its room: on the four-per-sheet receipt they end
// before its square, condensed when they must, and the longest key fits there too.
TEST_F(PixTest, EveryUnpaidReceiptCarriesItsCodeOnBothLayoutsWhateverItsRemarks)
{
    escritorio(chave);
    cobranca("Janeiro", "000001",
             {{"VR_HONO", 100.0}, {"OBS1", "PAGAR ATE O DIA 10 DO MES."}, {"OBS2", "CONFORME CONTRATO DE PRESTACAO DE SERV"}});
    cobranca("Fevereiro", "000002", {{"VR_HONO", 100.0}, {"OBS2", "REFERENTE A FOLHA E GUIAS DO MES"}});
    cobranca("Março", "000003", {{"VR_HONO", 100.0}});
    entra();
    const QList<Record> registros = cobrancas();
    const QString longa = QStringLiteral("contato.financeiro.escritorio.contabil.silva.associados@provedor-exemplos.com");
    ASSERT_EQ(longa.size(), 77);
    for (const QString &chaveUsada : {chave, longa}) {
        for (const Tipo tipo : {Tipo::RECIBO, Tipo::RECIBO2}) {
            SCOPED_TRACE((tipo == Tipo::RECIBO2 ? "two a sheet, key " : "four a sheet, key ") + chaveUsada.toStdString());
            const Documento d = recibos(tipo, registros, chaveUsada);
            QStringList esperados;
            for (const char *pagina : {"000001", "000002", "000003"})
                esperados.append(BrCode::payload({chaveUsada, 100.0, "Escritório Contábil Silva", "Campinas", pagina}));
            const QList<Item> codigos = d.itens(QStringLiteral("PIX"));
            QStringList impressos;
            for (const Item &c : codigos)
                impressos.append(c.texto);
            ASSERT_EQ(impressos, esperados);
            EXPECT_EQ(d.itens(QStringLiteral("PIX_LEGENDA")).size(), 3);
            // Each remark whole, and every text of the receipt clear of its code's square.
            for (const Item &c : codigos) {
                for (const Item &i : d.paginas[0].itens) {
                    if (i.registro == c.registro && i.tipo == Elemento::Tipo::Texto) {
                        EXPECT_FALSE(i.mm.intersects(c.mm)) << i.nome.toStdString();
                    }
                }
            }
            EXPECT_EQ(textosDe(d, "OBS1"), QStringList{"PAGAR ATE O DIA 10 DO MES."});
            EXPECT_EQ(textosDe(d, "OBS2"),
                      QStringList({"CONFORME CONTRATO DE PRESTACAO DE SERV", "REFERENTE A FOLHA E GUIAS DO MES"}));

            const QString pdf = pasta.filePath("recibos.pdf");
            ASSERT_TRUE(gravaPdf(d, pdf));
            EXPECT_EQ(PdfLido::confere(d, pdf), QStringList());
            QStringList lidos = lidoDoPdf(pdf).split('\n');
            lidos.sort();
            EXPECT_EQ(lidos, esperados.mid(0, tipo == Tipo::RECIBO ? 3 : 2));
        }
    }
}

TEST_F(PixTest, PrintWindowSaysWhichReceiptsGoWithoutTheirCodeBeforePrinting)
{
    // A key but no city: the code, which carries the office's city, cannot be made.
    inserir(QStringLiteral("PARA_SIS"), {"K_PROPRIET", "K_CHAVE_PIX"}, {"Escritório", chave});
    inserir(QStringLiteral("CLIENTES"), {"CODIGO", "RAZAOSOC"}, {"A01", "ALFA COMÉRCIO LTDA"});
    cobranca("Março", "000001", {{"VR_HONO", 100.0}});
    cobranca("Abril", "000002", {{"VR_HONO", 100.0}, {"VR_PAGO", 100.0}});  // paid: owes no code
    SaidaGravada saida;
    Saida::instala(&saida);
    const auto desinstala = qScopeGuard([] { Saida::instala(nullptr); });
    entra();
    menu->Imprimir1Click();
    ASSERT_NE(F_Imprimir, nullptr);
    clica(controle(F_Imprimir, "RadioGroupOPCAO0"));
    clica(controle(F_Imprimir, "ButVisualizarRECIBO"));
    const auto aviso = caixas();
    ASSERT_EQ(aviso.size(), 1);
    EXPECT_EQ(aviso[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(aviso[0].text, "Estes recibos sairão sem o código PIX:\nNº 000001 - ALFA COMÉRCIO LTDA - Março/2024\n\n"
                             "O código PIX leva a razão social e o município do escritório: informe-os em "
                             "Parâmetros do Sistema.");
    // Told, and then printed as asked.
    ASSERT_EQ(saida.envios.size(), 1);
    EXPECT_EQ(saida.envios[0].documento.itens(QStringLiteral("PAGINA")).size(), 2);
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
