// 1,000 two-per-sheet receipts, each with its PIX QR code, written to a PDF through the
// report service, beside a bare QPainter loop on a QPdfWriter drawing the same elements and
// the same QR squares (encoded by libqrencode on its side too). The sides run in turns,
// each turn starting with the other side; the first run of each is timed apart.
#include "ambientefirebird.h"
#include "dataset.h"
#include "escritorio.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "layouts.h"
#include "servicoderelatorios.h"
#include "testdatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qrencode.h>

namespace {

constexpr int billCount = 1000;

// 100 clients with ten months of bills each, none paid: every receipt carries a code.
struct Base
{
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
            q.addBindValue(QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Cliente Número %1 Comércio Ltda").arg(c).left(29));
            q.exec();
        }
        q.prepare(QStringLiteral("INSERT INTO COBRANCA (COD_CLI, MES, ANO, NMES, PAGINA, VR_HONO, XEROX_CO, VR_XEROXCO, "
                                 "OBS1, VR_PAGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QVariant none;
        for (int n = 0; n < billCount; ++n) {
            const int mes = n / 100;
            const double fee = 100.0 + (n * 37 % 1900) + (n % 100) / 100.0;
            q.addBindValue(QStringLiteral("%1").arg(n % 100, 3, 10, QLatin1Char('0')));
            q.addBindValue(NomeDoMes(mes + 1));
            q.addBindValue(QStringLiteral("2024"));
            q.addBindValue(QStringLiteral("%1").arg(mes + 1, 2, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0')));
            q.addBindValue(fee);
            q.addBindValue(n % 3 == 0 ? QVariant(QStringLiteral("10")) : none);
            q.addBindValue(n % 3 == 0 ? QVariant(12.5) : none);
            q.addBindValue(n % 10 == 0 ? QVariant(QStringLiteral("Cobrar com o mês seguinte")) : none);
            q.addBindValue(n % 5 == 0 ? QVariant(fee / 2) : none);  // a fifth partly paid
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        db.commit();
        tabelas.setParametros(database.settings());
        tabelas.Conecta();
        tabelas.AbreTabelas();
        tabelas.QrCobranca->setSql(QStringLiteral("SELECT * FROM COBRANCA ORDER BY PAGINA"));
        tabelas.QrCobranca->open();
        registros = ServicoDeRelatorios::linhas(*tabelas.QrCobranca);
    }

    TestDatabase database;
    TF_Tabelas tabelas;
    QList<Record> registros;
};

Base &base()
{
    static Base instance;
    return instance;
}

// The squares of a code: encoded here, sized as the receipt sizes them (four modules of
// quiet zone, never under 2 mm), as one path.
void desenhaQr(QPainter &p, const QString &texto, const QRectF &mm, double k)
{
    const QByteArray utf8 = texto.toUtf8();
    QRcode *codigo = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!codigo)
        return;
    const int n = codigo->width;
    double modulo = mm.width() / (n + 8);
    if (4 * modulo < 2.0)
        modulo = (mm.width() - 4.0) / n;
    const QPointF origem = (mm.center() - QPointF(n * modulo / 2, n * modulo / 2)) * k;
    QPainterPath caminho;
    caminho.setFillRule(Qt::WindingFill);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (codigo->data[y * n + x] & 1)
                caminho.addRect(origem.x() + x * modulo * k, origem.y() + y * modulo * k, modulo * k, modulo * k);
        }
    }
    QRcode_free(codigo);
    p.fillPath(caminho, Qt::black);
}

// The baseline: the template's elements drawn straight, record by record, two a page.
void desenhaDireto(const Relatorio::Modelo &m, int registros, const QString &arquivo)
{
    using namespace Relatorio;
    QPdfWriter pdf(arquivo);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    const double k = pdf.logicalDpiX() / 25.4;
    Fonte ultima{-1, false};
    for (int r = 0; r < registros; ++r) {
        if (r > 0 && r % 2 == 0)
            pdf.newPage();
        const double topo = m.margem + (r % 2) * m.detalhe.altura;
        for (const Elemento &e : m.detalhe.elementos) {
            const QRectF mm = e.mm.translated(m.margem, topo);
            const QRectF d(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
            switch (e.tipo) {
            case Elemento::Tipo::Retangulo:
                p.setPen(QPen(Qt::black, e.espessura / 72.0 * pdf.logicalDpiX()));
                p.drawRect(d);
                break;
            case Elemento::Tipo::Linha:
                p.setPen(QPen(Qt::black, e.espessura / 72.0 * pdf.logicalDpiX()));
                p.drawLine(d.topLeft(), d.topRight());
                break;
            case Elemento::Tipo::Texto:
            case Elemento::Tipo::Memo: {
                if (!(e.fonte == ultima)) {
                    ultima = e.fonte;
                    QFont f(QStringLiteral("Arial"));
                    f.setPointSizeF(e.fonte.pontos);
                    f.setBold(e.fonte.negrito);
                    p.setFont(f);
                }
                p.setPen(Qt::black);
                const int alinha = e.alinhamento == Alinhamento::Direita ? Qt::AlignRight
                    : e.alinhamento == Alinhamento::Centro             ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
                const bool memo = e.tipo == Elemento::Tipo::Memo;
                p.drawText(d, alinha | Qt::AlignTop | Qt::TextDontClip | (memo ? Qt::TextWordWrap : Qt::TextSingleLine),
                           e.texto ? e.texto({r, r / 2 + 1}) : QString());
                break;
            }
            case Elemento::Tipo::Qr:
                desenhaQr(p, e.texto({r, r / 2 + 1}), mm, k);
                break;
            case Elemento::Tipo::Figura:
                break;
            }
        }
    }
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
    auto direto = [&] { desenhaDireto(ppReportRECIBO2(escritorio, b.registros, hoje), int(b.registros.size()), a); };
    auto zorv = [&] { servico.imprime(recibo2, b.registros, ServicoDeRelatorios::Destino::pdf(z)); };

    QElapsedTimer t;
    t.start();
    direto();
    state.counters["bare_first_ms"] = t.nsecsElapsed() / 1e6;
    t.start();
    zorv();
    state.counters["zorv_first_ms"] = t.nsecsElapsed() / 1e6;
    const Documento d = servico.paginas(recibo2, b.registros);
    if (d.paginas.size() != billCount / 2 || d.itens(QStringLiteral("PIX")).size() != billCount)
        state.SkipWithError("receipts or codes missing");

    qint64 tempoDireto = 0, tempoZorv = 0;
    int turno = 0;
    for (auto _ : state) {
        for (int lado = 0; lado < 2; ++lado) {
            const bool baseline = (lado + turno) % 2 == 0;
            t.start();
            baseline ? direto() : zorv();
            (baseline ? tempoDireto : tempoZorv) += t.nsecsElapsed();
        }
        ++turno;
        state.SetIterationTime(0);
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = tempoDireto / 1e6 / n;
    state.counters["zorv_ms"] = tempoZorv / 1e6 / n;
    state.counters["ratio"] = double(tempoZorv) / double(tempoDireto);
    state.counters["bare_kB"] = QFile(a).size() / 1024.0;
    state.counters["zorv_kB"] = QFile(z).size() / 1024.0;
}

} // namespace

BENCHMARK(BM_Recibos2ComPix_1000_BarePainterVsServiceToPdf)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
