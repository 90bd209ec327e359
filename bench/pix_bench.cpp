// 1,000 two-per-sheet receipts, each with its PIX QR code, written to a PDF through the
// report service, beside a bare QPainter loop on a QPdfWriter drawing the same elements and
// the same QR squares (encoded by libqrencode on its side too). The sides run in turns,
// each turn starting with the other side; the first run of each is timed apart.
#include "ambientefirebird.h"
#include "dataset.h"
#include "desenhodireto.h"
#include "escritorio.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "layouts.h"
#include "servicoderelatorios.h"
#include "testdatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Two receipts a page, so the check below expects 500 pages and 1,000 codes.
constexpr int billCount = 1000;

// 100 clients with ten months of bills each, none paid: every receipt carries a code.
struct Base
{
    // Fills a test database once: a parameter row that includes a PIX key, 100 clients and 1,000
    // bills. It then opens the program's tables and turns the bills query into records.
    Base()
    {
        QSqlDatabase db = database.open(QStringLiteral("bench-pix"));
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO PARA_SIS (K_PROPRIET, K_ENDERECO, K_CIDADE, K_ESTADO, K_CEP, K_TEL, "
                                 "K_CGC_CPF, K_MOEDA, K_CHAVE_PIX) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const char *v : {"Escritório Contábil Exemplo Ltda", "Rua das Flores, 250 - Centro", "São Paulo", "SP",
                              "01010-000", "(11) 3106-0000", "12.345.678/0001-95", "R$", "12345678909"})
            q.addBindValue(QString::fromUtf8(v));
        q.exec();
        q.prepare(QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC) VALUES (?, ?)"));
        for (int c = 0; c < 100; ++c) {
            // Client codes run "000" to "099".
            q.addBindValue(QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')));
            // The name is cut to 29 characters.
            q.addBindValue(QStringLiteral("Cliente Número %1 Comércio Ltda").arg(c).left(29));
            q.exec();
        }
        q.prepare(QStringLiteral("INSERT INTO COBRANCA (COD_CLI, MES, ANO, NMES, PAGINA, VR_HONO, XEROX_CO, VR_XEROXCO, "
                                 "OBS1, VR_PAGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QVariant none;
        for (int n = 0; n < billCount; ++n) {
            // Bills 0–99 fall in month 1 and bills 900–999 in month 10. The client is n % 100, so
            // each client gets one bill per month.
            const int mes = n / 100;
            // For n = 5: 100 + (185 % 1900) + 0.05 = 285.05.
            const double fee = 100.0 + (n * 37 % 1900) + (n % 100) / 100.0;
            q.addBindValue(QStringLiteral("%1").arg(n % 100, 3, 10, QLatin1Char('0')));
            q.addBindValue(NomeDoMes(mes + 1));
            q.addBindValue(QStringLiteral("2024"));
            q.addBindValue(QStringLiteral("%1").arg(mes + 1, 2, 10, QLatin1Char('0')));
            // A six-digit sequence from "000001" to "001000", which the query below orders by.
            q.addBindValue(QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0')));
            q.addBindValue(fee);
            // Copies on every third bill, with the code and its value bound together.
            q.addBindValue(n % 3 == 0 ? QVariant(QStringLiteral("10")) : none);
            q.addBindValue(n % 3 == 0 ? QVariant(12.5) : none);
            q.addBindValue(n % 10 == 0 ? QVariant(QStringLiteral("Cobrar com o mês seguinte")) : none);
            q.addBindValue(n % 5 == 0 ? QVariant(fee / 2) : none);  // a fifth partly paid
            // A failed insert stops the process rather than leaving fewer receipts than the checks
            // expect.
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        db.commit();
        tabelas.setParametros(database.settings());
        tabelas.Conecta();
        tabelas.AbreTabelas();
        // The bills query as the program builds it, reordered by PAGINA and read whole into
        // records.
        Dataset *cobrancas = tabelas.ConsultaDeCobrancas(QStringLiteral("QrCobranca"), &tabelas);
        cobrancas->setSql(QStringLiteral("SELECT * FROM COBRANCA ORDER BY PAGINA"));
        cobrancas->open();
        registros = ServicoDeRelatorios::linhas(*cobrancas);
    }

    TestDatabase database;
    TF_Tabelas tabelas;
    QList<Record> registros;
};

Base &base()
{
    // Built on first use and shared by every run, so the database is filled only once.
    static Base instance;
    return instance;
}

void BM_Recibos2ComPix_1000_BarePainterVsServiceToPdf(benchmark::State &state)
{
    using namespace Relatorio;
    Base &b = base();
    const Escritorio escritorio = Escritorio::de(*b.tabelas.TbParametros);
    const QDate hoje = QDate::currentDate();
    const ServicoDeRelatorios servico(escritorio, hoje);
    QTemporaryDir pasta;
    const QString a = pasta.filePath(QStringLiteral("bare.pdf"));
    const QString z = pasta.filePath(QStringLiteral("zorv.pdf"));
    const auto recibo2 = ServicoDeRelatorios::Tipo::RECIBO2;
    // The bare side rebuilds the template on every call, so its time includes building the
    // template.
    auto direto = [&] { DesenhoDireto::desenha(ppReportRECIBO2(escritorio, b.registros, hoje), int(b.registros.size()), a); };
    auto zorv = [&] { servico.imprime(recibo2, b.registros, ServicoDeRelatorios::Destino::pdf(z)); };

    QElapsedTimer t;
    t.start();
    direto();
    state.counters["bare_first_ms"] = t.nsecsElapsed() / 1e6;
    t.start();
    zorv();
    state.counters["zorv_first_ms"] = t.nsecsElapsed() / 1e6;
    // A separate layout confirms 500 pages and a PIX item for every bill before timing starts.
    // Otherwise the run is marked as failed.
    const Documento d = servico.paginas(recibo2, b.registros);
    if (d.paginas.size() != billCount / 2 || d.itens(QStringLiteral("PIX")).size() != billCount)
        state.SkipWithError("receipts or codes missing");

    qint64 tempoDireto = 0, tempoZorv = 0;
    int turno = 0;
    for (auto _ : state) {
        for (int lado = 0; lado < 2; ++lado) {
            // Turn 0 runs the bare painter first and turn 1 runs the service first, alternating
            // each turn.
            const bool baseline = (lado + turno) % 2 == 0;
            t.start();
            baseline ? direto() : zorv();
            (baseline ? tempoDireto : tempoZorv) += t.nsecsElapsed();
        }
        ++turno;
        // Manual time is zeroed, so the results are the counters below.
        state.SetIterationTime(0);
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = tempoDireto / 1e6 / n;
    state.counters["zorv_ms"] = tempoZorv / 1e6 / n;
    // Above 1 means the service took longer than the bare painter.
    state.counters["ratio"] = double(tempoZorv) / double(tempoDireto);
    // Sizes of the last PDFs each side wrote.
    state.counters["bare_kB"] = QFile(a).size() / 1024.0;
    state.counters["zorv_kB"] = QFile(z).size() / 1024.0;
}

} // namespace

BENCHMARK(BM_Recibos2ComPix_1000_BarePainterVsServiceToPdf)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

int main(int argc, char **argv)
{
    // Set before QApplication is built, so fonts and painting work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The engine's settings are prepared before any benchmark builds the database.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
