// The billing windows over 100,000 stored bills: the general issuance for 10,000 clients
// against a prepared INSERT loop writing the same 10,000 bills with one commit each, in the
// same run; the re-ordering of the billing window beside the dataset doing the same order
// change alone; the window's opening timed alone (the data module's reading is bench_data's).
#include "ambientefirebird.h"
#include "dataset.h"
#include "fCobranca.h"
#include "fEmissao.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "firebirdstatement.h"
#include "insertcobranca.h"
#include "novacobranca.h"
#include "schema.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int storedBills = 100000;
int clientCount = 10000;  // ZORV_BENCH_CLIENTS overrides

QString client(int i)
{
    return QStringLiteral("%1").arg(i, 3, 36, QChar(u'0')).toUpper();
}

// A bill as the issuance writes it: key, month number, today, receipt number and fee.
QVariantList bill(const QString &cliente, const QString &mes, const QString &ano, int pagina)
{
    QVariantList values(Schema::fields(QStringLiteral("COBRANCA")).size());
    values[0] = cliente;
    values[1] = mes;
    values[2] = ano;
    values[3] = RetornaNumeroMes(mes);
    values[4] = QDate::currentDate();
    values[5] = QStringLiteral("%1").arg(pagina, 6, 10, QChar(u'0'));
    values[6] = 350.0;
    return values;
}

// A database with the clients and 100,000 bills of earlier months.
void fill(const TestDatabase &database, const QString &name)
{
    QSqlDatabase db = database.open(name);
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT INTO VALORES (CODIGO_HO, VR_HONORA) VALUES ('0001', 350)"));
    q.prepare(QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC, ALUGUEL) VALUES (?, ?, '0001')"));
    for (int i = 0; i < clientCount; ++i) {
        q.addBindValue(client(i));
        q.addBindValue(QStringLiteral("Cliente %1 Ltda").arg(i));
        q.exec();
    }
    QSqlQuery bills(db);
    bills.prepare(insertText());
    const QStringList months = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
                                QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
                                QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
    for (int n = 0; n < storedBills; ++n) {
        const int month = n / clientCount;
        const QVariantList values = bill(client(n % clientCount), months[month % 12],
                                         QString::number(2016 + month / 12), n + 1);
        for (int c = 0; c < values.size(); ++c)
            bills.bindValue(c, values[c]);
        if (!bills.exec())
            qFatal("%s", qPrintable(bills.lastError().text()));
    }
    db.commit();
}

// In turns with the issuance, so that the load the disk is under falls on both alike: each
// time the window's progress moves, the baseline writes as many bills as the window has
// done so far, and the time it takes is not counted to the window.
void BM_Issuance_PlainInsertVsWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TestDatabase plainDatabase;
        TestDatabase issueDatabase;
        fill(plainDatabase, QStringLiteral("fill-plain"));
        fill(issueDatabase, QStringLiteral("fill-issue"));

        QSqlDatabase db = plainDatabase.open(QStringLiteral("bench-plain"));
        QSqlQuery insert(db);
        insert.prepare(insertText());
        int plainDone = 0;
        qint64 plain = 0;
        const auto plainRows = [&](int end) {
            QElapsedTimer timer;
            timer.start();
            for (; plainDone < end; ++plainDone) {  // prepared once, the driver commits each row
                const QVariantList values = bill(client(plainDone), QStringLiteral("Janeiro"), QStringLiteral("2030"),
                                                 storedBills + 1 + plainDone);
                for (int c = 0; c < values.size(); ++c)
                    insert.bindValue(c, values[c]);
                if (!insert.exec())
                    state.SkipWithError("insert failed");
            }
            plain += timer.nsecsElapsed();
        };

        TF_Tabelas tabelas;
        tabelas.setParametros(issueDatabase.settings());
        tabelas.Conecta();
        tabelas.AbreTabelas();
        TF_Emissao janela(nullptr);
        janela.show();
        janela.findChild<QComboBox *>(QStringLiteral("ComboBoxMES"))->setEditText(QStringLiteral("Janeiro"));
        janela.findChild<QLineEdit *>(QStringLiteral("EditANO"))->setText(QStringLiteral("2030"));
        QObject::connect(janela.findChild<QProgressBar *>(QStringLiteral("Gauge1")), &QProgressBar::valueChanged,
                         &janela, [&](int done) { plainRows(done); });

        ScriptedDialogs::instance().answerQuestion(true);
        QElapsedTimer timer;
        timer.start();
        janela.findChild<QPushButton *>(QStringLiteral("ButEmitir"))->click();
        const qint64 issue = timer.nsecsElapsed() - plain;
        plainRows(clientCount);

        // The re-read of the bills that ends a run, alone.
        timer.start();
        tabelas.TbCobranca->refresh();
        const qint64 reread = timer.nsecsElapsed();

        state.SetIterationTime(issue / 1e9);
        state.counters["plain_ms"] = plain / 1e6;
        state.counters["issuance_ms"] = issue / 1e6;
        state.counters["reread_ms"] = reread / 1e6;
        state.counters["ratio"] = double(issue) / double(plain);
        ScriptedDialogs::instance().takeBoxes();
        QSqlQuery check(issueDatabase.open(QStringLiteral("bench-check")));
        check.exec(QStringLiteral("SELECT COUNT(*), MAX(PAGINA) FROM COBRANCA"));
        check.next();
        if (check.value(0).toInt() != storedBills + clientCount
            || check.value(1).toString() != QStringLiteral("%1").arg(storedBills + clientCount, 6, 10, QChar(u'0')))
            state.SkipWithError("the issuance did not write every bill");
    }
    state.counters["clients"] = clientCount;
}

// ---- the billing window ----

struct Stored
{
    Stored()
    {
        fill(database, QStringLiteral("fill-window"));
        tabelas.setParametros(database.settings());
        tabelas.Conecta();
        tabelas.AbreTabelas();
    }
    TestDatabase database;
    TF_Tabelas tabelas;
};

Stored &stored()
{
    static Stored instance;
    return instance;
}

// The window made and prepared as the main window's command does, the first time (its
// grid and fields bound) and again over the same window. The process's very first window
// (the form's resources loaded, the styles polished) is reported apart as first_ms.
void BM_Window_FirstOpening(benchmark::State &state)
{
    stored();
    bool first = true;
    for (auto _ : state) {
        QElapsedTimer relogio;
        relogio.start();
        auto janela = std::make_unique<TF_Cobranca>();
        janela->PreparaAbertura();
        benchmark::DoNotOptimize(janela.get());
        if (first)
            state.counters["first_ms"] = relogio.nsecsElapsed() / 1e6;
        first = false;
        state.PauseTiming();
        janela.reset();
        state.ResumeTiming();
    }
}

void BM_Window_OpeningAgain(benchmark::State &state)
{
    stored();
    TF_Cobranca janela;
    janela.PreparaAbertura();
    for (auto _ : state)
        janela.PreparaAbertura();
}

// Switching between two orders already built: the dataset alone, then through the window's
// order choice, which also shows the first bill in its fields and grid.
void BM_OrderBaseline_Dataset(benchmark::State &state)
{
    Dataset *d = stored().tabelas.TbCobranca;
    d->setIndexFieldNames(QStringLiteral("ANO;NMES;COD_CLI"));
    bool porAno = false;
    for (auto _ : state) {
        d->setIndexFieldNames(porAno ? QStringLiteral("ANO;NMES;COD_CLI") : QStringLiteral("COD_CLI;MES;ANO"));
        d->first();
        porAno = !porAno;
    }
}

void BM_Order_Window(benchmark::State &state)
{
    stored();
    TF_Cobranca janela;
    janela.PreparaAbertura();
    bool porAno = false;
    for (auto _ : state) {
        janela.RadioGroupORDEMClick(porAno ? 2 : 0);
        porAno = !porAno;
    }
}

// The writes alone, without the window: NovaCobranca against the prepared INSERT through Qt's
// driver (the baseline), in turns of 250 bills over databases of the same content. The same
// INSERT through the client's calls, as NovaCobranca runs its statements, is shown beside.
void BM_Write_PlainInsertVsNovaCobranca(benchmark::State &state)
{
    constexpr int turn = 250;
    for (auto _ : state) {
        TestDatabase plainDatabase;
        TestDatabase directDatabase;
        TestDatabase writeDatabase;
        fill(plainDatabase, QStringLiteral("fill-plain-w"));
        fill(directDatabase, QStringLiteral("fill-direct-w"));
        fill(writeDatabase, QStringLiteral("fill-write-w"));
        QSqlDatabase db = plainDatabase.open(QStringLiteral("bench-plain-w"));
        QSqlDatabase direct = directDatabase.open(QStringLiteral("bench-direct-w"));
        QSqlDatabase other = writeDatabase.open(QStringLiteral("bench-write-w"));
        QSqlQuery insert(db);
        insert.prepare(insertText());
        std::unique_ptr<FirebirdStatement> directInsert;
        {
            FirebirdTransaction t(direct);
            directInsert = std::make_unique<FirebirdStatement>(t, insertText());
            t.commit();
        }
        NovaCobranca escrita(other);
        QString maior = QStringLiteral("%1").arg(storedBills, 6, 10, QChar(u'0'));
        qint64 plain = 0;
        qint64 plainDirect = 0;
        qint64 write = 0;
        QElapsedTimer timer;
        for (int first = 0; first < clientCount; first += turn) {
            const int end = std::min(first + turn, clientCount);
            timer.start();
            for (int i = first; i < end; ++i) {
                const QVariantList values = bill(client(i), QStringLiteral("Janeiro"), QStringLiteral("2030"), storedBills + 1 + i);
                for (int c = 0; c < values.size(); ++c)
                    insert.bindValue(c, values[c]);
                insert.exec();
            }
            plain += timer.nsecsElapsed();
            timer.start();
            for (int i = first; i < end; ++i) {
                FirebirdTransaction t(direct);
                directInsert->execute(t, bill(client(i), QStringLiteral("Janeiro"), QStringLiteral("2030"), storedBills + 1 + i));
                t.commit();
            }
            plainDirect += timer.nsecsElapsed();
            timer.start();
            for (int i = first; i < end; ++i) {
                QVariantList values = bill(client(i), QStringLiteral("Janeiro"), QStringLiteral("2030"), 0);
                values[5] = QVariant(QMetaType(QMetaType::QString));
                maior = escrita.grava(values, maior).numero;
            }
            write += timer.nsecsElapsed();
        }
        directInsert.reset();
        NovaCobranca::esquece(other.connectionName());
        state.SetIterationTime(write / 1e9);
        state.counters["plain_ms"] = plain / 1e6;
        state.counters["plain_direct_ms"] = plainDirect / 1e6;
        state.counters["write_ms"] = write / 1e6;
        state.counters["ratio"] = double(write) / double(plain);
        state.counters["ratio_direct"] = double(write) / double(plainDirect);
        if (maior != QStringLiteral("%1").arg(storedBills + clientCount, 6, 10, QChar(u'0')))
            state.SkipWithError("wrong numbers");
    }
}

} // namespace

BENCHMARK(BM_Write_PlainInsertVsNovaCobranca)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Issuance_PlainInsertVsWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Window_FirstOpening)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Window_OpeningAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderBaseline_Dataset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Order_Window)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool ok = false;
    const int clients = qEnvironmentVariableIntValue("ZORV_BENCH_CLIENTS", &ok);
    if (ok && clients > 0)
        clientCount = clients;
    QApplication app(argc, argv);
    // As in the programs: the embedded engine's settings and lock folder beside the executable.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    static ScriptedDialogs dialogs;
    Dialogs::install(&dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Dialogs::install(nullptr);
    return 0;
}
