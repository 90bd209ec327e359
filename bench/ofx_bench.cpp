// A statement of 5,000 transactions read by the statement reader, beside Qt's QXmlStreamReader
// reading the same 2.x file into the same lines (a parser that does no more than the XML asks).
// The reader also reads the 1.x form of the statement (tags left open, Windows-1252), which
// the XML reader cannot; its time is shown beside. The sides run in turns, each turn starting
// with the other side; the first run of each is timed apart.
#include "leitorofx.h"

#include <QElapsedTimer>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Used both to build the statement and to check each reader's count.
constexpr int transacoes = 5000;

// The statement in 2.x XML (closed tags) or in 1.x SGML (leaves left open).
QByteArray extrato(bool xml)
{
    // XML closes each leaf as <TRNTYPE>CREDIT</TRNTYPE>, while SGML leaves it as <TRNTYPE>CREDIT.
    const auto folha = [xml](const char *tag, const QString &valor) {
        return xml ? QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), valor)
                   : QStringLiteral("<%1>%2").arg(QLatin1String(tag), valor);
    };
    // XML gets the declaration plus the OFX processing instruction. SGML gets colon-separated
    // header lines with CRLF, ended by a blank line.
    QString texto = xml ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n")
                        : QStringLiteral("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n");
    texto += QStringLiteral("<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>\n") + folha("CURDEF", QStringLiteral("BRL"))
             + QStringLiteral("<BANKACCTFROM>") + folha("BANKID", QStringLiteral("341"))
             + folha("BRANCHID", QStringLiteral("0457")) + folha("ACCTID", QStringLiteral("22334-5"))
             + QStringLiteral("</BANKACCTFROM><BANKTRANLIST>\n");
    for (int i = 0; i < transacoes; ++i) {
        // Every fourth transaction (i = 0, 4, 8, …) is a debit with a negative amount.
        const bool credito = i % 4 != 0;
        // For i = 5: DTPOSTED "20260106000005[-3:BRT]", TRNAMT "15.05" and FITID "202600000005".
        // For i = 4: TRNAMT "-14.04" and TRNTYPE DEBIT.
        texto += QStringLiteral("<STMTTRN>\n") + folha("TRNTYPE", credito ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT"))
                 + folha("DTPOSTED", QStringLiteral("202601%1%2[-3:BRT]").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                         .arg(i % 86400, 6, 10, QLatin1Char('0')))
                 + folha("TRNAMT", QStringLiteral("%1%2.%3").arg(credito ? "" : "-").arg(i % 9000 + 10)
                                       .arg(i % 100, 2, 10, QLatin1Char('0')))
                 + folha("FITID", QStringLiteral("2026%1").arg(i, 8, 10, QLatin1Char('0')))
                 + folha("NAME", QStringLiteral("Pix recebido"))
                 + folha("MEMO", QStringLiteral("Cliente Número %1 Comércio e Serviços Ltda").arg(i % 1000))
                 + QStringLiteral("</STMTTRN>\n");
    }
    texto += QStringLiteral("</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n");
    if (xml)
        return texto.toUtf8();
    // The encoding matches the CHARSET:1252 header written above.
    QStringEncoder windows1252("windows-1252");
    return windows1252.encode(texto);
}

// The plain side: the same lines taken from the XML by QXmlStreamReader.
QList<Lancamento> comQXmlStreamReader(const QByteArray &xml)
{
    QList<Lancamento> lancamentos;
    QXmlStreamReader leitor(xml);
    // Reused across transactions and reset at each STMTTRN start.
    Lancamento atual;
    while (!leitor.atEnd()) {
        const QXmlStreamReader::TokenType token = leitor.readNext();
        // Checked before the StartElement filter below, which would otherwise skip end tags.
        if (token == QXmlStreamReader::EndElement && leitor.name() == u"STMTTRN")
            lancamentos << atual;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = leitor.name();
        if (nome == u"STMTTRN") {
            atual = Lancamento();
        } else if (nome == u"TRNTYPE") {
            // readElementText consumes through the element's end tag, so the next readNext moves
            // past it.
            atual.tipo = leitor.readElementText();
        } else if (nome == u"DTPOSTED") {
            const QString data = leitor.readElementText();
            // Only yyyyMMdd is read, and the time and zone suffix are ignored.
            atual.data = QDate(data.left(4).toInt(), data.mid(4, 2).toInt(), data.mid(6, 2).toInt());
        } else if (nome == u"TRNAMT") {
            // The amount becomes cents by rounding: "-14.04" gives −1404.
            atual.centavos = std::llround(leitor.readElementText().toDouble() * 100);
        } else if (nome == u"NAME") {
            atual.nome = leitor.readElementText();
        } else if (nome == u"MEMO") {
            atual.memo = leitor.readElementText();
        } else if (nome == u"FITID") {
            atual.id = leitor.readElementText();
        }
    }
    return lancamentos;
}

void BM_Extrato_5000_QXmlStreamReaderVsLeitorOfx(benchmark::State &state)
{
    const QByteArray xml = extrato(true);
    const QByteArray sgml = extrato(false);
    auto plano = [&] { return comQXmlStreamReader(xml); };
    // The reader parses the same XML bytes as the baseline, so the two lists can be compared.
    auto zorv = [&] { return LeitorOfx::le(xml).lancamentos; };

    QElapsedTimer t;
    t.start();
    // Each side's first run is timed once, before the turns, so its start-up cost stays out of the
    // averages.
    const QList<Lancamento> doPlano = plano();
    state.counters["bare_first_ms"] = t.nsecsElapsed() / 1e6;
    t.start();
    const QList<Lancamento> doZorv = zorv();
    state.counters["zorv_first_ms"] = t.nsecsElapsed() / 1e6;
    // Both readers must find 5,000 lines, and the reader must give the same lines from SGML as
    // from XML. Otherwise the run is marked as failed.
    if (doZorv.size() != transacoes || doPlano.size() != transacoes || LeitorOfx::le(sgml).lancamentos != doZorv)
        state.SkipWithError("the readings differ");

    qint64 tempoPlano = 0, tempoZorv = 0, tempoSgml = 0;
    int turno = 0;
    for (auto _ : state) {
        for (int lado = 0; lado < 2; ++lado) {
            // Turn 0 runs the baseline first and turn 1 runs the reader first, alternating so
            // neither side always runs on a warmer cache.
            const bool baseline = (lado + turno) % 2 == 0;
            t.start();
            benchmark::DoNotOptimize(baseline ? plano() : zorv());
            (baseline ? tempoPlano : tempoZorv) += t.nsecsElapsed();
        }
        t.start();
        // The SGML reading is timed after both sides in every turn, outside the alternation.
        benchmark::DoNotOptimize(LeitorOfx::le(sgml));
        tempoSgml += t.nsecsElapsed();
        ++turno;
        // With UseManualTime a zero iteration time leaves the framework's own timing empty, so the
        // results are the counters.
        state.SetIterationTime(0);
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = tempoPlano / 1e6 / n;
    state.counters["zorv_ms"] = tempoZorv / 1e6 / n;
    state.counters["zorv_sgml_ms"] = tempoSgml / 1e6 / n;
    // Summed over all turns: above 1 means the reader took longer than QXmlStreamReader.
    state.counters["ratio"] = double(tempoZorv) / double(tempoPlano);
    state.counters["kB"] = xml.size() / 1024.0;
}

} // namespace

BENCHMARK(BM_Extrato_5000_QXmlStreamReaderVsLeitorOfx)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

BENCHMARK_MAIN();
