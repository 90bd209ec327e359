// The boleto on paper: a PDF of boletos of two banks written through the report service, read
// back as a bank's scanner and a reader read it (the barcode and the PIX code from the page
// rendered at 300 dpi, the texts with their places), and the barcode measured on that render.
#include "bancodecobranca.h"
#include "boletos.h"
#include "brcode.h"
#include "codigodebarras.h"
#include "linhadigitavel.h"
#include "pdflido.h"
#include "saida.h"
#include "scripteddialogs.h"
#include "servicoderelatorios.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << texto.toStdString();
}

using namespace Relatorio;

namespace {

ContaDeCobranca conta(const char *banco, const char *agencia, const char *digitoAgencia, const char *numero,
                      const char *digitoConta, const char *carteira, const char *convenio)
{
    ContaDeCobranca c;
    c.banco = QString::fromLatin1(banco);
    c.agencia = QString::fromLatin1(agencia);
    c.digitoAgencia = QString::fromLatin1(digitoAgencia);
    c.conta = QString::fromLatin1(numero);
    c.digitoConta = QString::fromLatin1(digitoConta);
    c.carteira = QString::fromLatin1(carteira);
    c.convenio = QString::fromLatin1(convenio);
    c.multaPercentual = 2.0;
    c.jurosPercentualAoMes = 1.0;
    return c;
}

// Published example accounts of Banco do Brasil and Sicredi.
ContaDeCobranca bancoDoBrasil()
{
    ContaDeCobranca c = conta("001", "4042", "8", "61900", "0", "17", "1238798");
    c.variacaoCarteira = QStringLiteral("019");
    c.instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento.")};
    return c;
}

ContaDeCobranca sicredi()
{
    ContaDeCobranca c = conta("748", "0710", "", "61900", "", "1", "00129");
    c.posto = QStringLiteral("65");
    return c;
}

BoletoImpresso boleto(const ContaDeCobranca &c, const char *documento, qint64 nossoNumero, qint64 centavos,
                      const Pagador &pagador)
{
    BoletoImpresso b;
    b.conta = c;
    b.beneficiario = {QStringLiteral("Escritório Contábil Silva"), QStringLiteral("12345678000190"),
                      QStringLiteral("Rua das Flores, 100"), QStringLiteral("Campinas"), QStringLiteral("SP")};
    b.boleto.codCli = QStringLiteral("A01");
    b.boleto.mes = QStringLiteral("Março");
    b.boleto.ano = QStringLiteral("2026");
    b.boleto.numeroDocumento = QString::fromLatin1(documento);
    b.boleto.nossoNumero = nossoNumero;
    b.boleto.emissao = QDate(2026, 3, 2);
    b.boleto.vencimento = QDate(2026, 3, 10);
    b.boleto.centavos = centavos;
    b.boleto.pagador = pagador;
    b.instrucoes = {QStringLiteral("Honorários de março de 2026.")};
    return b;
}

const Pagador alfa{QStringLiteral("ALFA COMÉRCIO LTDA"), QStringLiteral("11222333000181"),
                   QStringLiteral("Avenida Brasil, 1500, sala 3"), QStringLiteral("Centro"),
                   QStringLiteral("Campinas"), QStringLiteral("SP"), QStringLiteral("13010000")};
const Pagador jose{QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("12345678909"), QStringLiteral("Rua Sete, 7"),
                   QStringLiteral("Vila Nova"), QStringLiteral("Valinhos"), QStringLiteral("SP"),
                   QStringLiteral("13270000")};

Escritorio escritorio(const QString &chavePix)
{
    Escritorio e;
    e.proprietario = QStringLiteral("Escritório Contábil Silva");
    e.cidade = QStringLiteral("Campinas");
    e.estado = QStringLiteral("SP");
    e.cnpj = QStringLiteral("12.345.678/0001-90");
    e.chavePix = chavePix;
    return e;
}

const QDate hoje(2026, 3, 2);
constexpr double pixelsPorMm = 300.0 / 25.4;

QString roda(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString() << " (poppler-utils, zbar-tools) is missing";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A page of the PDF at 300 dpi, as the bank's scanner sees it.
QString renderiza(const QString &pdf, int pagina)
{
    const QString base = pdf + QStringLiteral(".p%1").arg(pagina);
    roda(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                      QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                      QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return base + QStringLiteral(".png");
}

QString le(const QString &png, const char *simbologia)
{
    return roda(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                            QStringLiteral("-Sdisable"), QStringLiteral("-S%1.enable").arg(QLatin1String(simbologia)),
                                            png});
}

// The words of the page whose centres fall in a box (mm), joined in reading order.
QString palavrasEm(const QList<PdfLido::Palavra> &pagina, const QRectF &caixa)
{
    QStringList t;
    for (const PdfLido::Palavra &p : pagina) {
        if (caixa.contains(p.mm.center()))
            t.append(p.texto);
    }
    return t.join(QLatin1Char(' '));
}

// The dark pixels' extent in a band of the page (mm), in pixels.
QRect escurosEm(const QImage &imagem, const QRectF &mm)
{
    const QRect area(int(mm.left() * pixelsPorMm), int(mm.top() * pixelsPorMm), int(mm.width() * pixelsPorMm),
                     int(mm.height() * pixelsPorMm));
    QRect extensao;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(imagem.pixel(x, y)) < 128)
                extensao |= QRect(x, y, 1, 1);
        }
    }
    return extensao;
}

} // namespace

TEST(Boletos, BankCodeAndInstructionTexts)
{
    // The codes with their digits as each bank prints them on its boletos.
    const struct {
        const char *banco, *impresso;
    } bancos[] = {{"001", "001-9"}, {"104", "104-0"}, {"033", "033-7"}, {"756", "756-0"}, {"748", "748-X"}};
    for (const auto &b : bancos)
        EXPECT_EQ(CodigoDoBancoComDigito(QString::fromLatin1(b.banco)), QString::fromLatin1(b.impresso)) << b.banco;

    const struct {
        double multa, juros;
        const char *texto;
    } casos[] = {
        {2.0, 1.0, "Após o vencimento, multa de 2,00% e juros de 1,00% ao mês."},
        {0.0, 0.033, "Após o vencimento, juros de 0,03% ao mês."},
        {10.0, 0.0, "Após o vencimento, multa de 10,00%."},
        {0.0, 0.0, ""},
        {0.004, 0.0, ""},  // less than a hundredth prints as none
    };
    for (const auto &c : casos) {
        ContaDeCobranca conta;
        conta.multaPercentual = c.multa;
        conta.jurosPercentualAoMes = c.juros;
        EXPECT_EQ(InstrucaoDeMultaEJuros(conta), QString::fromUtf8(c.texto)) << c.multa << " " << c.juros;
    }

    EXPECT_EQ(CpfCnpjPontuado(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(CpfCnpjPontuado(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
}

// Two boletos of two banks into one PDF: each page's barcode and PIX code read back as the
// scanner and a phone read them, its texts in their boxes of the slip, the barcode at the
// banks' sizes; and the same pages to the preview.
TEST(Boletos, PdfOfTwoBanksReadBack)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("boletos.pdf"));
    const Escritorio e = escritorio(QStringLiteral("12345678909"));
    const QList<BoletoImpresso> boletos{boleto(bancoDoBrasil(), "000123", 1, 135000, alfa),
                                        boleto(sicredi(), "000124", 2, 98765, jose)};
    const ServicoDeRelatorios servico(e, hoje);
    ASSERT_EQ(servico.imprimeBoletos(boletos, ServicoDeRelatorios::Destino::pdf(arquivo)).estado, Resultado::Enviado);
    EXPECT_TRUE(ScriptedDialogs::instance().takeBoxes().isEmpty());

    const Documento documento = servico.paginasDeBoletos(boletos);
    ASSERT_EQ(documento.paginas.size(), 2);
    const QStringList erros = PdfLido::confere(documento, arquivo);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    const QList<QList<PdfLido::Palavra>> palavras = PdfLido::palavras(arquivo);
    ASSERT_EQ(palavras.size(), 2);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const BoletoImpresso &b = boletos.at(i);
        const QString codigo = CodigoDeBarras::doBoleto(b.conta, b.boleto);
        ASSERT_EQ(codigo.size(), 44);
        const QString png = renderiza(arquivo, i + 1);
        EXPECT_EQ(le(png, "i25"), codigo);
        const QString pix = BrCode::payload({e.chavePix, double(b.boleto.centavos) / 100.0, e.proprietario, e.cidade,
                                             b.boleto.numeroDocumento});
        ASSERT_FALSE(pix.isEmpty());
        EXPECT_EQ(le(png, "qrcode"), pix);

        // The texts where the slip's boxes are (the slip lies below the cut line at 64 mm).
        const QList<PdfLido::Palavra> &pagina = palavras.at(i);
        const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(b.conta.banco);
        const QString nossoNumero = banco->nossoNumero(b.conta, b.boleto.nossoNumero, 2026).impresso;
        const auto naFicha = [&](const char *nome) {
            const QList<Item> itens = documento.itens(QString::fromLatin1(nome));
            for (const Item &item : itens) {
                if (item.registro == i && item.mm.top() > 64.0)
                    return palavrasEm(pagina, item.mm.adjusted(-0.5, -0.5, 0.5, 0.5));
            }
            return QStringLiteral("(no item %1)").arg(QLatin1String(nome));
        };
        EXPECT_EQ(naFicha("LINHA_DIGITAVEL"), LinhaDigitavel::formatada(codigo));
        EXPECT_EQ(naFicha("CODIGO_BANCO"), CodigoDoBancoComDigito(b.conta.banco));
        EXPECT_EQ(naFicha("VENCIMENTO"), QStringLiteral("10/03/2026"));
        EXPECT_EQ(naFicha("VALOR"), i == 0 ? QStringLiteral("1.350,00") : QStringLiteral("987,65"));
        EXPECT_EQ(naFicha("NOSSO_NUMERO"), nossoNumero);
        EXPECT_EQ(naFicha("NUMERO_DOCUMENTO"), b.boleto.numeroDocumento);
        EXPECT_EQ(naFicha("PAGADOR"), i == 0 ? QStringLiteral("ALFA COMÉRCIO LTDA - CNPJ: 11.222.333/0001-81")
                                             : QStringLiteral("JOSÉ DA SILVA - CPF: 123.456.789-09"));
        EXPECT_EQ(naFicha("PAGADOR_CIDADE"), i == 0 ? QStringLiteral("Centro - Campinas/SP - CEP 13010-000")
                                                    : QStringLiteral("Vila Nova - Valinhos/SP - CEP 13270-000"));
        const QString instrucoes = palavrasEm(pagina, QRectF(10, 116, 142, 40));
        EXPECT_TRUE(instrucoes.contains(InstrucaoDeMultaEJuros(b.conta))) << instrucoes.toStdString();
        EXPECT_TRUE(instrucoes.contains(QStringLiteral("Honorários de março de 2026."))) << instrucoes.toStdString();

        // The barcode on the render: its extent, blank on either side, and its wide elements
        // against the narrow.
        const QList<Item> barras = documento.itens(QStringLiteral("BARRAS"));
        QRectF lugar;
        for (const Item &barra : barras)
            lugar |= barra.mm;
        const QImage imagem(png);
        ASSERT_FALSE(imagem.isNull());
        const QRect medida = escurosEm(imagem, lugar.adjusted(-6.0, -2.0, 6.0, 2.0));
        EXPECT_NEAR(medida.width() / pixelsPorMm, 103.0, 1.0);
        EXPECT_NEAR(medida.height() / pixelsPorMm, 13.0, 0.3);
        const double silencio = 5.0 * pixelsPorMm;
        EXPECT_TRUE(escurosEm(imagem, QRectF((medida.left() - silencio) / pixelsPorMm, medida.top() / pixelsPorMm,
                                              silencio / pixelsPorMm - 0.1, medida.height() / pixelsPorMm))
                        .isEmpty());
        EXPECT_TRUE(escurosEm(imagem, QRectF((medida.right() + 1) / pixelsPorMm + 0.1, medida.top() / pixelsPorMm,
                                              silencio / pixelsPorMm - 0.1, medida.height() / pixelsPorMm))
                        .isEmpty());
        QList<int> corridas;  // the widths of the bars and spaces along the middle row
        const int meio = medida.center().y();
        int inicio = medida.left();
        for (int x = medida.left() + 1; x <= medida.right() + 1; ++x) {
            if (x > medida.right() || (qGray(imagem.pixel(x, meio)) < 128) != (qGray(imagem.pixel(x - 1, meio)) < 128)) {
                corridas.append(x - inicio);
                inicio = x;
            }
        }
        // Rendered widths stray by a pixel either way: the means of each kind are compared.
        double estreitas = 0, largas = 0;
        int nEstreitas = 0, nLargas = 0;
        for (int c : corridas) {
            if (c <= 6) {
                estreitas += c;
                ++nEstreitas;
            } else {
                largas += c;
                ++nLargas;
            }
        }
        ASSERT_GT(nEstreitas, 0);
        ASSERT_GT(nLargas, 0);
        const double razao = (largas / nLargas) / (estreitas / nEstreitas);
        EXPECT_GE(razao, 2.5);
        EXPECT_LE(razao, 3.05);
    }

    pasta.setAutoRemove(!HasFailure());  // what failed kept for a look
    if (HasFailure())
        ADD_FAILURE() << "the PDF and its pages: " << pasta.path().toStdString();

    // The preview gets the same pages.
    SaidaGravada saida;
    Saida::instala(&saida);
    EXPECT_EQ(servico.imprimeBoletos(boletos, Dispositivo::Tela).estado, Resultado::Enviado);
    Saida::instala(nullptr);
    ASSERT_EQ(saida.envios.size(), 1);
    EXPECT_EQ(saida.envios[0].dispositivo, Dispositivo::Tela);
    EXPECT_EQ(saida.envios[0].documento.paginas.size(), 2);
}

// Without a PIX key the page has no QR code and its caption; a boleto without a barcode (an
// account that fails the bank's checks) stops the run before anything is written, named.
TEST(Boletos, NoKeyNoPixAndABoletoWithoutBarcodeStopsTheRun)
{
    const QList<BoletoImpresso> umBoleto{boleto(sicredi(), "000124", 2, 98765, jose)};
    const Documento semChave = ServicoDeRelatorios(escritorio(QString()), hoje).paginasDeBoletos(umBoleto);
    ASSERT_EQ(semChave.paginas.size(), 1);
    EXPECT_TRUE(semChave.itens(QStringLiteral("PIX")).isEmpty());
    EXPECT_TRUE(semChave.itens(QStringLiteral("PIX_LEGENDA")).isEmpty());
    EXPECT_FALSE(semChave.itens(QStringLiteral("BARRAS")).isEmpty());

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("boletos.pdf"));
    BoletoImpresso errado = boleto(sicredi(), "000125", 3, 1000, alfa);
    errado.conta.posto.clear();
    const QList<BoletoImpresso> boletos{umBoleto.first(), errado};
    const ServicoDeRelatorios servico(escritorio(QStringLiteral("12345678909")), hoje);
    EXPECT_EQ(servico.imprimeBoletos(boletos, ServicoDeRelatorios::Destino::pdf(arquivo)).estado, Resultado::Falhou);
    EXPECT_FALSE(QFile::exists(arquivo));
    const QList<ScriptedDialogs::Box> caixas = ScriptedDialogs::instance().takeBoxes();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(caixas[0].text.contains(QStringLiteral("Nº 000125 - ALFA COMÉRCIO LTDA")));
    EXPECT_FALSE(caixas[0].text.contains(QStringLiteral("000124")));
}
