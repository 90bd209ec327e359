// A statement of 5,000 credits matched to 100,000 open bills, against a plain look-up of each
// credit's amount in a hash of the bills' amounts built in the same timed run.

#include "conciliacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMultiHash>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int clientes = 1000;
constexpr int cobrancas = 100000;  // 100 months of each client, none paid in full
constexpr int creditos = 5000;

QString cnpj(int cliente)
{
    QString digitos = QStringLiteral("%1").arg(10000000000000LL + cliente * 7777771LL, 14, 10, QChar(u'0'));
    if (cliente % 10 == 7) {  // the alphanumeric CNPJ
        digitos[2] = u'A';
        digitos[3] = u'B';
    }
    if (cliente % 2 == 0 || cliente % 10 == 7)
        return QStringLiteral("%1.%2.%3/%4-%5").arg(digitos.left(2), digitos.mid(2, 3), digitos.mid(5, 3),
                                                    digitos.mid(8, 4), digitos.right(2));
    return digitos;
}

QString razaoSocial(int cliente)
{
    static const char *primeiros[] = {"Comércio", "Distribuidora", "Padaria", "Transportes", "Construtora",
                                      "Farmácia", "Auto Peças", "Clínica", "Mercado", "Papelaria"};
    static const char *segundos[] = {"São João", "Boa Vista", "Ávila", "Santa Luzia", "Progresso",
                                     "Horizonte", "Central", "Irmãos Souza", "Bom Preço", "Aliança"};
    static const char *tipos[] = {"Ltda", "ME", "EIRELI", "S/A", "& Cia Ltda"};
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromUtf8(primeiros[cliente % 10]), QString::fromUtf8(segundos[cliente / 10 % 10]))
        .arg(cliente)
        .arg(QString::fromUtf8(tipos[cliente % 5]))
        .left(29);
}

// Bill n: client n % 1,000, month n / 1,000; the client's fee the same every month of a year,
// copies on a third, a certificate on a quarter, a tenth partly paid. The client's name and
// CNPJ are one text for all its bills, as the data layer hands out a repeated text.
QList<CobrancaEmAberto> abertas()
{
    QStringList razoes, documentos;
    for (int cliente = 0; cliente < clientes; ++cliente) {
        razoes.append(razaoSocial(cliente));
        documentos.append(cnpj(cliente));
    }
    QList<CobrancaEmAberto> r;
    r.reserve(cobrancas);
    for (int n = 0; n < cobrancas; ++n) {
        const int cliente = n % clientes;
        const int mes = n / clientes;
        std::minstd_rand aleatorio(cliente + 1);
        const double honorario = std::round(std::uniform_real_distribution<double>(100.0, 2000.0)(aleatorio)
                                            * (1.0 + 0.05 * (mes / 12)) * 100) / 100;
        CobrancaEmAberto a;
        a.cobranca.codCli = QString::number(cliente);
        a.cobranca.mes = QString::number(mes % 12 + 1);
        a.cobranca.ano = QString::number(2016 + mes / 12);
        a.cobranca.pagina = QStringLiteral("%1").arg(n + 1, 6, 10, QChar(u'0'));
        a.cobranca.itens[0] = honorario;
        a.cobranca.itens[1] = n % 3 == 0 ? 12.5 : 0.0;
        a.cobranca.itens[4] = n % 4 == 0 ? 35.0 : 0.0;
        a.cobranca.pago = n % 10 == 0 ? 50.0 : 0.0;
        a.razaoSocial = razoes[cliente];
        a.cnpjCpf = documentos[cliente];
        r.append(a);
    }
    return r;
}

// A fifth of each: the receipt number in a PIX memo, to the cent; the number in REFNUM with
// fine and interest; the client's CNPJ in a TED memo, to the cent; the payer's name, to the
// cent; someone no bill knows.
QList<Lancamento> extrato(const QList<CobrancaEmAberto> &abertas)
{
    QList<Lancamento> r;
    for (int k = 0; k < creditos; ++k) {
        const CobrancaEmAberto &a = abertas[(k * 7919LL) % cobrancas];
        Lancamento l;
        l.id = QString::number(k);
        l.tipo = QStringLiteral("CREDIT");
        l.centavos = a.centavosAPagar();
        switch (k % 5) {
        case 0: l.memo = QStringLiteral("PIX RECEBIDO - %1").arg(a.cobranca.pagina); break;
        case 1: l.refnum = a.cobranca.pagina; l.centavos += 317; break;
        case 2: l.memo = QStringLiteral("TED RECEBIDA CNPJ %1").arg(a.cnpjCpf); break;
        case 3: l.nome = a.razaoSocial.toUpper(); break;
        case 4:
            l.nome = QStringLiteral("FULANO DE TAL");
            l.memo = QStringLiteral("TRANSF RECEBIDA AG 1234-5 CC %1-0 DOC %1").arg(k);
            l.centavos = 999 + k;
            break;
        }
        r.append(l);
    }
    return r;
}

void BM_Conciliacao_5000CreditsOver100000BillsVsAmountLookup(benchmark::State &state)
{
    const QList<CobrancaEmAberto> bills = abertas();
    const QList<Lancamento> statement = extrato(bills);

    qint64 encontradas = 0;
    // The plain way: the open bills' amounts in a hash, each credit's amount looked up in it.
    auto simples = [&] {
        QMultiHash<qint64, int> porValor;
        porValor.reserve(bills.size());
        for (qsizetype i = 0; i < bills.size(); ++i) {
            const qint64 aPagar = bills[i].centavosAPagar();
            if (aPagar > 0)
                porValor.insert(aPagar, int(i));
        }
        qint64 n = 0;
        for (const Lancamento &credito : statement) {
            for (auto it = porValor.constFind(credito.centavos); it != porValor.cend() && it.key() == credito.centavos; ++it)
                n += it.value() >= 0;
        }
        encontradas = n;
    };
    QList<Conciliacao::Proposta> propostas;
    auto zorv = [&] { propostas = Conciliacao::propoe(statement, bills); };

    QElapsedTimer t;
    t.start();
    simples();
    state.counters["plain_first_ms"] = t.nsecsElapsed() / 1e6;
    t.start();
    zorv();
    state.counters["zorv_first_ms"] = t.nsecsElapsed() / 1e6;

    qint64 tempoSimples = 0, tempoZorv = 0;
    int turno = 0;
    for (auto _ : state) {
        for (int lado = 0; lado < 2; ++lado) {
            const bool simplesAgora = (lado + turno) % 2 == 0;
            t.start();
            simplesAgora ? simples() : zorv();
            (simplesAgora ? tempoSimples : tempoZorv) += t.nsecsElapsed();
        }
        ++turno;
        state.SetIterationTime(0);
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = tempoSimples / 1e6 / n;
    state.counters["zorv_ms"] = tempoZorv / 1e6 / n;
    state.counters["ratio"] = double(tempoZorv) / double(tempoSimples);
    state.counters["amount_hits"] = double(encontradas);
    int contagem[4] = {};
    for (const Conciliacao::Proposta &p : propostas)
        ++contagem[int(p.certeza)];
    state.counters["certo"] = contagem[int(Conciliacao::Certeza::Certo)];
    state.counters["provavel"] = contagem[int(Conciliacao::Certeza::Provavel)];
    state.counters["ambiguo"] = contagem[int(Conciliacao::Certeza::Ambiguo)];
    state.counters["sem_par"] = contagem[int(Conciliacao::Certeza::SemPar)];
    // Every numbered credit is sure of its bill; hardly an unknown payer is paired (a stray
    // document number may fit a bill's number and amount).
    if (contagem[int(Conciliacao::Certeza::Certo)] < 2 * creditos / 5
        || contagem[int(Conciliacao::Certeza::SemPar)] < creditos / 6)
        state.SkipWithError(QStringLiteral("the statement was not matched as generated: %1 sure, %2 probable, "
                                           "%3 ambiguous, %4 without a pair")
                                .arg(contagem[0]).arg(contagem[1]).arg(contagem[2]).arg(contagem[3])
                                .toStdString().c_str());
}

} // namespace

BENCHMARK(BM_Conciliacao_5000CreditsOver100000BillsVsAmountLookup)
    ->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
