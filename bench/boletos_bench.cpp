// 1,000 boletos (one a page, five banks, each with its PIX code) written to a PDF through the
// report service, beside a bare QPainter loop on a QPdfWriter drawing the same elements at
// the same places: the boxes and their captions and values, the cut line, the instructions,
// the barcode's bars and the PIX code's squares (encoded by libqrencode on its side too),
// its texts computed boleto by boleto as well, with no pages kept as data. The sides run in
// turns, each turn starting with the other side; the first run of each is timed apart.
#include "bancodecobranca.h"
#include "boletos.h"
#include "brcode.h"
#include "codigodebarras.h"
#include "formatovalor.h"
#include "intercalado2de5.h"
#include "linhadigitavel.h"
#include "servicoderelatorios.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qrencode.h>

using namespace Relatorio;

namespace {

// Five accounts are dealt out in turn, so each bank gets 200 boletos; the check after the first
// runs expects this many pages and PIX codes.
constexpr int boletoCount = 1000;

// The strings are read as Latin-1, so the literal arguments must stay in that range. An empty
// digit is passed for banks whose agency or account has none. The fixed 2% fine and 1% monthly
// interest feed InstrucaoDeMultaEJuros in the baseline's instructions.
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
    c.instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento.")};
    return c;
}

QList<BoletoImpresso> boletos()
{
    // The extras set just below are picked by index, so this order must not change: index 0 gets
    // the wallet variation, index 2 the transmission code, and index 4 the post.
    QList<ContaDeCobranca> contas{conta("001", "4042", "8", "61900", "0", "17", "1238798"),
                                  conta("104", "1825", "", "0000528", "", "1", "245274"),
                                  conta("033", "0059", "", "013000123", "", "102", "1899775"),
                                  conta("756", "4327", "", "417270", "", "1", "229385"),
                                  conta("748", "0710", "", "61900", "", "1", "00129")};
    contas[0].variacaoCarteira = QStringLiteral("019");
    contas[2].codigoDeTransmissao = QStringLiteral("005900001300012");
    contas[4].posto = QStringLiteral("65");
    QList<BoletoImpresso> lista;
    // Worked case n = 7: account 7 % 5 = 2, nosso número 7 / 5 + 1 = 2, due 10 + 7 = 17 March,
    // amount 10000 + 7·3701 % 190000 = 35907 cents. Amounts stay within 10000..199999 cents, and
    // n·3701 stays far below int overflow.
    for (int n = 0; n < boletoCount; ++n) {
        BoletoImpresso b;
        b.conta = contas.at(n % contas.size());
        b.beneficiario = {QStringLiteral("Escritório Contábil Exemplo Ltda"), QStringLiteral("12345678000195"),
                          QStringLiteral("Rua das Flores, 250"), QStringLiteral("São Paulo"), QStringLiteral("SP")};
        b.boleto.numeroDocumento = QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'));
        // Every round of five consecutive boletos shares a number, one per bank, so each bank sees
        // numbers 1..200 exactly once.
        b.boleto.nossoNumero = n / 5 + 1;
        b.boleto.emissao = QDate(2026, 3, 2);
        b.boleto.vencimento = QDate(2026, 3, 10).addDays(n % 20);
        b.boleto.centavos = 10000 + (n * 3701 % 190000);
        // Odd n gets an 11-digit CPF and even n a 14-digit CNPJ, so the punctuation path runs for
        // both document kinds.
        b.boleto.pagador = {QStringLiteral("Cliente Número %1 Comércio Ltda").arg(n % 100),
                            n % 2 ? QStringLiteral("12345678909") : QStringLiteral("11222333000181"),
                            QStringLiteral("Avenida Brasil, %1").arg(n + 10), QStringLiteral("Centro"),
                            QStringLiteral("São Paulo"), QStringLiteral("SP"), QStringLiteral("01010000")};
        b.instrucoes = {QStringLiteral("Honorários de março de 2026.")};
        lista.append(b);
    }
    return lista;
}

// ---- the baseline ----

struct Caixa
{
    QRectF mm;
    const char *rotulo;
};

// The boxes of both parts at the layout's places.
const Caixa caixas[] = {
    {{10, 20, 100, 9}, "Beneficiário"}, {{110, 20, 42, 9}, "Agência/Código do beneficiário"},
    {{152, 20, 48, 9}, "Vencimento"}, {{10, 29, 100, 9}, "Pagador"}, {{110, 29, 42, 9}, "Nosso número"},
    {{152, 29, 48, 9}, "(=) Valor do documento"}, {{10, 38, 40, 9}, "Nº do documento"},
    {{50, 38, 30, 9}, "Data do documento"}, {{80, 38, 30, 9}, "Data do processamento"},
    {{110, 38, 42, 9}, "Carteira"}, {{152, 38, 48, 9}, "Espécie"},
    {{10, 80, 142, 9}, "Local de pagamento"}, {{152, 80, 48, 9}, "Vencimento"},
    {{10, 89, 142, 9}, "Beneficiário"}, {{152, 89, 48, 9}, "Agência/Código do beneficiário"},
    {{10, 98, 30, 9}, "Data do documento"}, {{40, 98, 35, 9}, "Nº do documento"}, {{75, 98, 20, 9}, "Espécie doc."},
    {{95, 98, 15, 9}, "Aceite"}, {{110, 98, 42, 9}, "Data do processamento"}, {{152, 98, 48, 9}, "Nosso número"},
    {{10, 107, 30, 9}, "Uso do banco"}, {{40, 107, 35, 9}, "Carteira"}, {{75, 107, 20, 9}, "Espécie"},
    {{95, 107, 15, 9}, "Quantidade"}, {{110, 107, 42, 9}, "Valor"}, {{152, 107, 48, 9}, "(=) Valor do documento"},
    {{10, 116, 142, 40}, "Instruções (texto de responsabilidade do beneficiário)"},
    {{152, 116, 48, 8}, "(-) Desconto / Abatimento"}, {{152, 124, 48, 8}, "(-) Outras deduções"},
    {{152, 132, 48, 8}, "(+) Mora / Multa"}, {{152, 140, 48, 8}, "(+) Outros acréscimos"},
    {{152, 148, 48, 8}, "(=) Valor cobrado"}, {{10, 156, 190, 18}, "Pagador"},
};

// Each boleto is painted straight onto the writer with no page model in between. A boleto with no
// barcode or an unknown bank is skipped without using a page. newPage runs only before the second
// and later drawn boletos, so no blank page appears at the start or end.
void desenhaDireto(const Escritorio &e, const QList<BoletoImpresso> &lista, const QDate &hoje, const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    // k turns millimetres into device units. For example, at 1200 dpi k ≈ 47.24, so the 10 mm left
    // margin becomes about 472 units.
    const double k = pdf.logicalDpiX() / 25.4;
    auto r = [k](const QRectF &mm) { return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k); };
    QFont rotulo(QStringLiteral("Arial"));
    rotulo.setPointSizeF(5.5);
    QFont valor(QStringLiteral("Arial"));
    valor.setPointSizeF(9);
    QFont negrito(valor);
    negrito.setBold(true);
    // Text is kept to one line and never clipped, so a value longer than its box still draws past
    // the box edge.
    const int linha = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    bool primeira = true;
    for (const BoletoImpresso &b : lista) {
        const QString codigo = CodigoDeBarras::doBoleto(b.conta, b.boleto);
        const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(b.conta.banco);
        if (codigo.isEmpty() || !banco)
            continue;
        if (!primeira)
            pdf.newPage();
        primeira = false;
        const QString nosso = banco->nossoNumero(b.conta, b.boleto.nossoNumero, b.boleto.emissao.year()).impresso;
        const QString vencimento = b.boleto.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
        const QString emissao = b.boleto.emissao.toString(QStringLiteral("dd/MM/yyyy"));
        const QString quanto = FormataValor(b.boleto.centavos / 100.0, QStringLiteral("#,###,##0.00"));
        const QString agencia = b.conta.agencia + QStringLiteral(" / ") + b.conta.convenio;
        const QString beneficiario = b.beneficiario.nome + QStringLiteral(" - CNPJ: ") + CpfCnpjPontuado(b.beneficiario.cnpj);
        const QString pagador = b.boleto.pagador.nome + QStringLiteral(" - CNPJ: ") + CpfCnpjPontuado(b.boleto.pagador.cnpjCpf);
        // This array runs parallel to caixas: entry i fills box i. It has 27 entries for 34 boxes,
        // so boxes 27–33 (instructions, the deductions column and the payer) get only their
        // captions. An empty QString leaves a box blank.
        const QString valores[] = {beneficiario, agencia, vencimento, pagador, nosso, quanto, b.boleto.numeroDocumento,
                                   emissao, hoje.toString(QStringLiteral("dd/MM/yyyy")), b.conta.carteira,
                                   QStringLiteral("R$"), QStringLiteral("Pagável em qualquer banco até o vencimento."),
                                   vencimento, beneficiario, agencia, emissao, b.boleto.numeroDocumento,
                                   QStringLiteral("DS"), QStringLiteral("N"), hoje.toString(QStringLiteral("dd/MM/yyyy")),
                                   nosso, QString(), b.conta.carteira, QStringLiteral("R$"), QString(), QString(), quanto};
        // The heads of both parts.
        for (double y : {10.0, 70.0}) {
            // Head for y = 10 is the payer's receipt, head for y = 70 is the compensation slip.
            // The y < 50 test picks the receipt caption for the first head and the formatted
            // digitable line for the second.
            p.setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
            p.drawText(r({10, y + 3, 58, 5}), linha, banco->nome);
            p.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
            p.drawText(r({70, y + 2.5, 22, 6}), linha, CodigoDoBancoComDigito(b.conta.banco));
            p.setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
            p.drawText(r({94, y + 3.5, 106, 5}), Qt::AlignRight | Qt::AlignTop,
                       y < 50 ? QStringLiteral("Recibo do Pagador") : LinhaDigitavel::formatada(codigo));
            // The width is 1.5 points converted to device units by dividing by 72 and multiplying
            // by the dpi. The same conversion sets the thinner 0.5-point pen for the boxes.
            p.setPen(QPen(Qt::black, 1.5 / 72.0 * pdf.logicalDpiX()));
            p.drawLine(r({10, y + 10, 190, 0}).topLeft(), r({10, y + 10, 190, 0}).topRight());
        }
        p.setPen(QPen(Qt::black, 0.5 / 72.0 * pdf.logicalDpiX()));
        // Box index i also selects valores[i]. The bound check below keeps the boxes past the
        // array's end from reading out of range.
        for (qsizetype i = 0; i < std::size(caixas); ++i) {
            const QRectF &mm = caixas[i].mm;
            p.drawRect(r(mm));
            p.setFont(rotulo);
            p.drawText(r({mm.left() + 1, mm.top() + 0.4, mm.width() - 2, 2.4}), linha, QString::fromUtf8(caixas[i].rotulo));
            if (i < qsizetype(std::size(valores)) && !valores[i].isEmpty()) {
                p.setFont(valor);
                p.drawText(r({mm.left() + 1, mm.top() + 3.6, mm.width() - 2, 4.2}), linha, valores[i]);
            }
        }
        p.setFont(valor);
        // The fine-and-interest sentence comes first, then the account's instructions, then the
        // boleto's. Lines step down 4 mm from 119.6 mm, so about nine of them fit inside the box's
        // 40 mm.
        QStringList instrucoes{InstrucaoDeMultaEJuros(b.conta)};
        instrucoes += b.conta.instrucoes + b.instrucoes;
        for (qsizetype i = 0; i < instrucoes.size(); ++i)
            p.drawText(r({11, 119.6 + i * 4.0, 140, 4}), linha, instrucoes.at(i));
        p.drawText(r({11, 156 + 7.8, 188, 4.2}), linha, b.boleto.pagador.endereco);
        p.drawText(r({11, 156 + 12, 188, 4.2}), linha, QStringLiteral("Centro - São Paulo/SP - CEP 01010-000"));
        p.setFont(QFont(QStringLiteral("Arial"), 7));
        p.drawText(r({110, 47.8, 90, 3}), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Autenticação mecânica"));
        p.drawText(r({100, 174.8, 100, 3}), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("Autenticação mecânica - Ficha de Compensação"));
        p.setFont(QFont(QStringLiteral("Arial"), 6));
        p.drawText(r({110, 60.5, 90, 3}), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Corte na linha pontilhada"));
        // One dash of 1.5 mm is drawn every 3 mm from x = 10 through x = 199, which gives 64
        // dashes at y = 64 mm.
        for (double x = 10; x < 200; x += 3)
            p.drawLine(r({x, 64, 1.5, 0}).topLeft(), r({x, 64, 1.5, 0}).topRight());
        // The bars.
        double x = 15;
        // Widths alternate bar, gap, bar and so on, starting with a bar. Each width unit is 0.254
        // mm. Gaps only move x forward, and the code starts 15 mm from the left edge.
        bool barra = true;
        for (int w : Intercalado2de5::larguras(codigo, 3)) {
            if (barra)
                p.fillRect(r({x, 179, w * 0.254, 13}), Qt::black);
            x += w * 0.254;
            barra = !barra;
        }
        // The PIX code's squares.
        const QString pix = BrCode::payload({e.chavePix, b.boleto.centavos / 100.0, e.proprietario, e.cidade,
                                             b.boleto.numeroDocumento});
        p.setFont(negrito);
        p.drawText(r({160, 179, 36, 4.2}), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Pague com PIX"));
        const QByteArray utf8 = pix.toUtf8();
        // Version 0 lets libqrencode pick the smallest symbol that fits, at level M in 8-bit
        // case-sensitive mode. On a null result no squares are drawn, though the caption above is
        // already on the page.
        if (QRcode *qr = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1)) {
            const int n = qr->width;
            // The module size m fits n modules plus a four-module quiet zone on each side into 36
            // mm. For example, n = 33 gives m = 36/41 ≈ 0.878 mm, a code about 29 mm wide centred
            // on (178, 201) mm.
            const double m = 36.0 / (n + 8);
            const QPointF origem(178 - n * m / 2, 201 - n * m / 2);
            QPainterPath caminho;
            // Winding fill keeps any spot where two squares overlap filled, which odd-even filling
            // would leave empty.
            caminho.setFillRule(Qt::WindingFill);
            for (int y = 0; y < n; ++y) {
                for (int c = 0; c < n; ++c) {
                    // The low bit of each libqrencode byte marks a dark module. The other bits
                    // carry data the drawing does not need.
                    if (qr->data[y * n + c] & 1)
                        caminho.addRect((origem.x() + c * m) * k, (origem.y() + y * m) * k, m * k, m * k);
                }
            }
            // The path already holds the squares' geometry, so the code can be freed before the
            // single fill call.
            QRcode_free(qr);
            p.fillPath(caminho, Qt::black);
        }
    }
}

// Both sides write into one temporary folder. The first run of each is timed on its own, so
// one-time costs such as font loading stay out of the averages.
void BM_Boletos_1000_BarePainterVsServiceToPdf(benchmark::State &state)
{
    Escritorio e;
    e.proprietario = QStringLiteral("Escritório Contábil Exemplo Ltda");
    e.cidade = QStringLiteral("São Paulo");
    e.chavePix = QStringLiteral("12345678909");
    const QDate hoje(2026, 3, 2);
    const QList<BoletoImpresso> lista = boletos();
    const ServicoDeRelatorios servico(e, hoje);
    QTemporaryDir pasta;
    const QString a = pasta.filePath(QStringLiteral("bare.pdf"));
    const QString z = pasta.filePath(QStringLiteral("zorv.pdf"));
    auto direto = [&] { desenhaDireto(e, lista, hoje, a); };
    auto zorv = [&] { servico.imprimeBoletos(lista, ServicoDeRelatorios::Destino::pdf(z)); };

    QElapsedTimer t;
    t.start();
    direto();
    state.counters["bare_first_ms"] = t.nsecsElapsed() / 1e6;
    t.start();
    zorv();
    state.counters["zorv_first_ms"] = t.nsecsElapsed() / 1e6;
    // The page model is built separately only for the check. If it lacks 1000 pages or 1000 PIX
    // items, the benchmark is marked as failed.
    const Documento d = servico.paginasDeBoletos(lista);
    if (d.paginas.size() != boletoCount || d.itens(QStringLiteral("PIX")).size() != boletoCount)
        state.SkipWithError("boletos or codes missing");

    qint64 tempoDireto = 0, tempoZorv = 0;
    int turno = 0;
    // Each iteration runs both sides, and turno flips which one goes first: turn 0 starts with the
    // baseline, turn 1 with the service. Over 4 iterations each side leads twice.
    for (auto _ : state) {
        for (int lado = 0; lado < 2; ++lado) {
            const bool baseline = (lado + turno) % 2 == 0;
            t.start();
            baseline ? direto() : zorv();
            (baseline ? tempoDireto : tempoZorv) += t.nsecsElapsed();
        }
        ++turno;
        // The framework's manual time is set to zero, so the real measurements are only the
        // counters below.
        state.SetIterationTime(0);
    }
    const double n = double(state.iterations());
    // These are per-iteration averages. A ratio above 1 means the service was slower than the bare
    // painter.
    state.counters["bare_ms"] = tempoDireto / 1e6 / n;
    state.counters["zorv_ms"] = tempoZorv / 1e6 / n;
    state.counters["ratio"] = double(tempoZorv) / double(tempoDireto);
    // The sizes are read from the files the last runs left behind.
    state.counters["bare_kB"] = QFile(a).size() / 1024.0;
    state.counters["zorv_kB"] = QFile(z).size() / 1024.0;
}

} // namespace

BENCHMARK(BM_Boletos_1000_BarePainterVsServiceToPdf)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

int main(int argc, char **argv)
{
    // The offscreen platform must be set before QApplication is built so the benchmark runs
    // without a display. A GUI application object is still needed for fonts and painting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
