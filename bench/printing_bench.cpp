// Printing over a database of 100,000 bills, each measure beside a plain baseline of the
// same work in the same run: 1,000 two-per-sheet receipts laid out by the report service
// and written to a PDF against a bare QPdfWriter/QPainter loop drawing the same things; the
// billing list laid out over 10,000 and 100,000 bills; and the print window opened against a
// forward read of the same join, with the memory the billing query then holds.
#include "ambientefirebird.h"
#include "dataset.h"
#include "desenho.h"
#include "desenhodireto.h"
#include "escritorio.h"
#include "fFunc.h"
#include "fImprimir.h"
#include "fTabelas.h"
#include "layouts.h"
#include "servicoderelatorios.h"
#include "testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int clientCount = 1000;
constexpr int billCount = 100000;
const QString joinText = QStringLiteral(
    "SELECT * FROM COBRANCA INNER JOIN CLIENTES ON COBRANCA.COD_CLI = CLIENTES.CODIGO"
    " ORDER BY CLIENTES.RAZAOSOC, COBRANCA.ANO, COBRANCA.NMES");

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    return statm.readAll().split(' ').value(1).toLong() * ::sysconf(_SC_PAGESIZE);
}

// 1,000 clients with 100 months of bills each: a fee, copies on a third, a history item on
// a quarter, a remark on a tenth, four fifths paid.
struct Base
{
    explicit Base(int bills = billCount)
    {
        QSqlDatabase db = database.open(QStringLiteral("bench-printing"));
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO PARA_SIS (K_PROPRIET, K_ENDERECO, K_CIDADE, K_ESTADO, K_CEP, K_TEL, "
                                 "K_CGC_CPF, K_MOEDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const char *v : {"Escritório Contábil Exemplo Ltda", "Rua das Flores, 250 - Centro", "São Paulo", "SP",
                              "01010-000", "(11) 3106-0000", "12.345.678/0001-95", "R$"})
            q.addBindValue(QString::fromUtf8(v));
        q.exec();
        q.prepare(QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC, CIDADE, ESTADO) VALUES (?, ?, ?, ?)"));
        for (int c = 0; c < clientCount; ++c) {
            q.addBindValue(QStringLiteral("%1").arg(c, 3, 36, QLatin1Char('0')).toUpper());
            q.addBindValue(QStringLiteral("Cliente Número %1 Comércio Ltda").arg(c).left(29));
            q.addBindValue(QStringLiteral("São Paulo"));
            q.addBindValue(QStringLiteral("SP"));
            q.exec();
        }
        q.prepare(QStringLiteral("INSERT INTO COBRANCA (COD_CLI, MES, ANO, NMES, PAGINA, VR_HONO, XEROX_CO, VR_XEROXCO, "
                                 "HISTORICO1, HISTORICO5, VR_HISTO1, OBS1, VR_PAGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QVariant none;
        for (int n = 0; n < bills; ++n) {
            const int mes = n / clientCount;
            const double fee = 100.0 + (n * 37 % 1900) + (n % 100) / 100.0;
            q.addBindValue(QStringLiteral("%1").arg(n % clientCount, 3, 36, QLatin1Char('0')).toUpper());
            q.addBindValue(NomeDoMes(mes % 12 + 1));
            q.addBindValue(QString::number(2016 + mes / 12));
            q.addBindValue(QStringLiteral("%1").arg(mes % 12 + 1, 2, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0')));
            q.addBindValue(fee);
            q.addBindValue(n % 3 == 0 ? QVariant(QStringLiteral("10")) : none);
            q.addBindValue(n % 3 == 0 ? QVariant(12.5) : none);
            q.addBindValue(n % 4 == 0 ? QVariant(QStringLiteral("01")) : none);
            q.addBindValue(n % 4 == 0 ? QVariant(QStringLiteral("Certidão negativa")) : none);
            q.addBindValue(n % 4 == 0 ? QVariant(35.0) : none);
            q.addBindValue(n % 10 == 0 ? QVariant(QStringLiteral("Cobrar com o mês seguinte")) : none);
            q.addBindValue(n % 5 != 0 ? QVariant(fee) : none);
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        db.commit();
        tabelas.setParametros(database.settings());
        tabelas.Conecta();
        tabelas.AbreTabelas();
        cobrancas = tabelas.ConsultaDeCobrancas(QStringLiteral("QrCobranca"), &tabelas);
        cobrancas->setSql(joinText);
        cobrancas->open();
    }

    QList<Record> registros(int n) const
    {
        QList<Record> r;
        for (int i = 0; i < n; ++i)
            r.append(cobrancas->record(i));
        return r;
    }

    TestDatabase database;
    TF_Tabelas tabelas;
    Dataset *cobrancas = nullptr;  // every bill of the join, as the print window lists them
};

Base &base()
{
    static Base instance;
    return instance;
}

// The first 1,000 receipts of a process, one side alone: what the first print of a session
// pays, the font caches filled on the way. Run in a process of its own for each side
// (ZORV_BENCH_PRIMEIRA=bare or zorv), over a base of 1,000 bills; prints the milliseconds.
int primeiraImpressao(const QByteArray &lado)
{
    using namespace Relatorio;
    Base b(1000);
    const QList<Record> registros = b.registros(1000);
    const Escritorio escritorio = Escritorio::de(*b.tabelas.TbParametros);
    const QDate hoje = QDate::currentDate();
    QTemporaryDir pasta;
    const ServicoDeRelatorios servico(escritorio, hoje);
    QElapsedTimer t;
    t.start();
    if (lado == "bare")
        DesenhoDireto::desenha(ppReportRECIBO2(escritorio, registros, hoje), 1000, pasta.filePath(QStringLiteral("a.pdf")));
    else
        servico.imprime(ServicoDeRelatorios::Tipo::RECIBO2, registros,
                        ServicoDeRelatorios::Destino::pdf(pasta.filePath(QStringLiteral("b.pdf"))));
    std::printf("primeira %.3f\n", t.nsecsElapsed() / 1e6);
    return 0;
}

// The milliseconds of a first run of one side, in a fresh process of this program.
double primeiraEmOutroProcesso(const char *lado)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ZORV_BENCH_PRIMEIRA"), QLatin1String(lado));
    processo.setProcessEnvironment(ambiente);
    processo.start(QCoreApplication::applicationFilePath(), {});
    processo.waitForFinished(-1);
    const QList<QByteArray> linha = processo.readAllStandardOutput().trimmed().split(' ');
    if (linha.value(0) != "primeira")
        qFatal("the first print's process gave no figure");
    return linha.value(1).toDouble();
}

// 1,000 two-per-sheet receipts: the bare painter against the report service's layout and
// PDF, in turns, the one that goes first changing each turn. The first run of each side
// (fonts not yet loaded) is timed in a fresh process of its own, two of each, in turns.
void BM_Recibos2_1000_BarePainterVsLayoutAndPdf(benchmark::State &state)
{
    using namespace Relatorio;
    double bareFirst = 0, zorvFirst = 0;
    for (int vez = 0; vez < 2; ++vez) {
        const bool bareAntes = vez == 0;
        bareFirst += bareAntes ? primeiraEmOutroProcesso("bare") : 0;
        zorvFirst += primeiraEmOutroProcesso("zorv");
        bareFirst += bareAntes ? 0 : primeiraEmOutroProcesso("bare");
    }
    state.counters["bare_first_ms"] = bareFirst / 2;
    state.counters["zorv_first_ms"] = zorvFirst / 2;
    state.counters["first_ratio"] = zorvFirst / bareFirst;

    Base &b = base();
    const QList<Record> registros = b.registros(1000);
    const Escritorio escritorio = Escritorio::de(*b.tabelas.TbParametros);
    const QDate hoje = QDate::currentDate();
    QTemporaryDir pasta;
    // Zorv's side goes through the report service, as the windows do.
    const ServicoDeRelatorios servico(escritorio, hoje);
    const auto recibo2 = ServicoDeRelatorios::Tipo::RECIBO2;
    // One untimed run of each: the turns below measure a print after the first.
    DesenhoDireto::desenha(ppReportRECIBO2(escritorio, registros, hoje), 1000, pasta.filePath(QStringLiteral("a.pdf")));
    servico.imprime(recibo2, registros, ServicoDeRelatorios::Destino::pdf(pasta.filePath(QStringLiteral("b.pdf"))));
    QElapsedTimer t;
    qint64 direto = 0, montagem = 0, pdf = 0;
    int vez = 0;
    for (auto _ : state) {
        const auto bare = [&] {
            t.start();
            DesenhoDireto::desenha(ppReportRECIBO2(escritorio, registros, hoje), int(registros.size()),
                          pasta.filePath(QStringLiteral("a.pdf")));
            direto += t.nsecsElapsed();
        };
        const auto zorv = [&] {
            t.start();
            const Documento d = servico.paginas(recibo2, registros);
            montagem += t.nsecsElapsed();
            t.start();
            gravaPdf(d, pasta.filePath(QStringLiteral("b.pdf")));
            pdf += t.nsecsElapsed();
            if (d.paginas.size() != 500)
                state.SkipWithError("wrong page count");
        };
        if (vez++ % 2 == 0) {
            bare();
            zorv();
        } else {
            zorv();
            bare();
        }
        state.SetIterationTime(0);
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = direto / 1e6 / n;
    state.counters["layout_ms"] = montagem / 1e6 / n;
    state.counters["pdf_ms"] = pdf / 1e6 / n;
    state.counters["ratio"] = double(montagem + pdf) / double(direto);
    state.counters["bare_kB"] = QFile(pasta.filePath(QStringLiteral("a.pdf"))).size() / 1024.0;
    state.counters["zorv_kB"] = QFile(pasta.filePath(QStringLiteral("b.pdf"))).size() / 1024.0;
}

// The billing list laid out over the first n bills of the query: time per row.
void BM_ListagemCobranca_Layout(benchmark::State &state)
{
    using namespace Relatorio;
    Base &b = base();
    const QList<Record> registros = b.registros(int(state.range(0)));
    const ServicoDeRelatorios servico = ServicoDeRelatorios::doEscritorio(*b.tabelas.TbParametros);
    int paginas = 0;
    qint64 tempo = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const Documento d = servico.paginas(ServicoDeRelatorios::Tipo::COBRANCA, registros);
        tempo += t.nsecsElapsed();
        paginas = int(d.paginas.size());
    }
    state.counters["pages"] = paginas;
    state.counters["us_per_row"] = tempo / 1e3 / double(state.iterations()) / double(registros.size());
}

// In turns, the one that goes first changing each turn: the baseline reads every column of
// the join in the window's order with a forward query; the window opens as the main window's
// command opens it (the query re-opened, its formats, first row) and is closed again.
void BM_OpenPrintWindow_ForwardJoinVsWindow(benchmark::State &state)
{
    Base &b = base();
    qint64 plano = 0, janela = 0;
    double mb = 0;
    QElapsedTimer t;
    int vez = 0;
    for (auto _ : state) {
        const auto plain = [&] {
            t.start();
            QSqlQuery q(b.tabelas.FDConexao());
            q.setForwardOnly(true);
            q.exec(joinText);
            const int colunas = q.record().count();
            qsizetype tocados = 0;
            while (q.next()) {
                for (int c = 0; c < colunas; ++c)
                    tocados += q.value(c).isNull() ? 0 : 1;
            }
            benchmark::DoNotOptimize(tocados);
            plano += t.nsecsElapsed();
        };
        const auto window = [&] {
            ::malloc_trim(0);
            const long antes = residentBytes();
            t.start();
            TF_Imprimir::Instancia()->PreparaAbertura();
            janela += t.nsecsElapsed();
            mb = double(residentBytes() - antes) / (1024 * 1024);
            if (F_Imprimir->QrCobranca()->rowCount() != billCount)
                state.SkipWithError("bills missing");
            delete F_Imprimir;
        };
        if (vez++ % 2 == 0) {
            plain();
            window();
        } else {
            window();
            plain();
        }
        state.SetIterationTime(0);
    }
    const double n = double(state.iterations());
    state.counters["forward_ms"] = plano / 1e6 / n;
    state.counters["window_ms"] = janela / 1e6 / n;
    state.counters["ratio"] = double(janela) / double(plano);
    state.counters["query_MB"] = mb;
}

} // namespace

BENCHMARK(BM_Recibos2_1000_BarePainterVsLayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();
BENCHMARK(BM_ListagemCobranca_Layout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenPrintWindow_ForwardJoinVsWindow)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As in the programs: the embedded engine's settings and lock folder beside the executable.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    const QByteArray primeira = qgetenv("ZORV_BENCH_PRIMEIRA");
    if (!primeira.isEmpty())
        return primeiraImpressao(primeira);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
