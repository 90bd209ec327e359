// A new bill written as two users on one server write them: the receipt number and the
// test for an existing bill come from what the database holds at the write.
#include "datamoduletest.h"
#include "dataseterror.h"
#include "novacobranca.h"
#include "openconnection.h"
#include "schema.h"

#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QString marco = QStringLiteral("Março");

// The stored columns of a new bill in the table's order.
QVariantList nova(const QString &cliente, const QVariant &pagina = {}, double honorario = 10.0)
{
    QVariantList valores;
    for (const FieldDef &f : Schema::fields(QStringLiteral("COBRANCA"))) {
        const QString &n = f.name;
        if (n == QLatin1String("COD_CLI"))
            valores.append(cliente);
        else if (n == QLatin1String("MES"))
            valores.append(marco);
        else if (n == QLatin1String("ANO"))
            valores.append(QStringLiteral("2024"));
        else if (n == QLatin1String("PAGINA"))
            valores.append(pagina.isNull() ? QVariant(QMetaType(QMetaType::QString)) : pagina);
        else if (n == QLatin1String("VR_HONO"))
            valores.append(honorario);
        else
            valores.append(QVariant());
    }
    return valores;
}

class NovaCobrancaTest : public DataModuleTest
{
protected:
    void client(const QString &code)
    {
        db.insert(QStringLiteral("CLIENTES"), {{QStringLiteral("CODIGO"), code}});
    }

    QStringList stored()
    {
        QStringList paginas;
        for (const QVariantList &r : db.freshRows(QStringLiteral(
                 "SELECT COD_CLI || ':' || PAGINA FROM COBRANCA ORDER BY PAGINA, COD_CLI")))
            paginas.append(r.at(0).toString());
        return paginas;
    }
};

} // namespace

TEST_F(NovaCobrancaTest, NumbersFollowTheHighestStoredOneWhateverThisProgramKnew)
{
    using S = NovaCobranca::Situacao;
    NovaCobranca escrita(tabelas.FDConexao());
    // Empty table: the first number, the lock taken on the clients.
    client(QStringLiteral("A"));
    NovaCobranca::Resultado r = escrita.grava(nova(QStringLiteral("A")), {});
    EXPECT_EQ(r.situacao, S::Gravada);
    EXPECT_EQ(r.numero, QStringLiteral("000001"));

    // Gaps below the highest do not count; a number known here that is not the highest
    // any more, or that no bill holds now, still finds the highest.
    bill(QStringLiteral("X"), marco, QStringLiteral("2023"), {{QStringLiteral("PAGINA"), QStringLiteral("000123")}});
    int vez = 0;
    for (const QString &conhecido : {QStringLiteral("000001"), QStringLiteral("000500"), QString()}) {
        SCOPED_TRACE(conhecido.toStdString());
        r = escrita.grava(nova(QStringLiteral("B%1").arg(++vez)), conhecido);
        EXPECT_EQ(r.situacao, S::Gravada);
        db.execute(QStringLiteral("DELETE FROM COBRANCA WHERE PAGINA = ?"), {r.numero});
        EXPECT_EQ(r.numero, QStringLiteral("000124"));
    }

    // A number typed by the user is the user's choice.
    r = escrita.grava(nova(QStringLiteral("C"), QStringLiteral("000007")), QStringLiteral("000123"));
    EXPECT_EQ(r.numero, QStringLiteral("000007"));

    // The bill of the same client, month and year is there: nothing written, its fee told.
    r = escrita.grava(nova(QStringLiteral("C"), {}, 99.0), QStringLiteral("000123"));
    EXPECT_EQ(r.situacao, S::Existente);
    EXPECT_DOUBLE_EQ(r.valor.toDouble(), 10.0);

    EXPECT_EQ(stored(), (QStringList{QStringLiteral("A:000001"), QStringLiteral("C:000007"),
                                     QStringLiteral("X:000123")}));
}

TEST_F(NovaCobrancaTest, AHighestNumberThatIsNoNumberWritesNothing)
{
    bill(QStringLiteral("X"), marco, QStringLiteral("2023"), {{QStringLiteral("PAGINA"), QStringLiteral("12A")}});
    NovaCobranca escrita(tabelas.FDConexao());
    const NovaCobranca::Resultado r = escrita.grava(nova(QStringLiteral("A")), QStringLiteral("12A"));
    EXPECT_EQ(r.situacao, NovaCobranca::Situacao::NaoNumerica);
    EXPECT_EQ(r.numero, QStringLiteral("12A"));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("X:12A")});

    // After 999999 the next number does not fit the column: refused, not cut.
    db.execute(QStringLiteral("UPDATE COBRANCA SET PAGINA = '999999'"));
    EXPECT_THROW(escrita.grava(nova(QStringLiteral("A")), QStringLiteral("999999")), DatasetError);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("X:999999")});
}

TEST_F(NovaCobrancaTest, TwoUsersWritingInTurnNeverShareANumberNorABill)
{
    TF_Tabelas outro;
    outro.setParametros(db.settings());
    outro.Conecta();
    bill(QStringLiteral("X"), marco, QStringLiteral("2023"), {{QStringLiteral("PAGINA"), QStringLiteral("000041")}});
    NovaCobranca ana(tabelas.FDConexao());
    NovaCobranca bia(outro.FDConexao());
    // Each knows 000041 only, as read at opening; their writes interleave.
    const QString conhecido = QStringLiteral("000041");
    EXPECT_EQ(ana.grava(nova(QStringLiteral("A")), conhecido).numero, QStringLiteral("000042"));
    EXPECT_EQ(bia.grava(nova(QStringLiteral("B")), conhecido).numero, QStringLiteral("000043"));
    EXPECT_EQ(ana.grava(nova(QStringLiteral("C")), QStringLiteral("000042")).numero, QStringLiteral("000044"));
    EXPECT_EQ(bia.grava(nova(QStringLiteral("A")), QStringLiteral("000043")).situacao,
              NovaCobranca::Situacao::Existente);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("X:000041"), QStringLiteral("A:000042"),
                                     QStringLiteral("B:000043"), QStringLiteral("C:000044")}));
}

TEST_F(NovaCobrancaTest, AWriteWaitsForTheOneHoldingTheLockAndTakesTheNextNumber)
{
    bill(QStringLiteral("X"), marco, QStringLiteral("2023"), {{QStringLiteral("PAGINA"), QStringLiteral("000041")}});
    NovaCobranca escrita(tabelas.FDConexao());
    std::atomic<bool> escreveu = false;
    std::atomic<bool> confirmou = false;
    QString numeroOutro;
    // Another user writes in a transaction left open a moment (a write that knows no number
    // runs the whole statement, which joins the connection's open transaction): this write,
    // the common case, must wait for it and then see its bill.
    std::thread outro([&] {
        const QString nome = QStringLiteral("outro-usuario");
        {
            openConnection(db.settings(), nome);
            QSqlDatabase conexao = QSqlDatabase::database(nome, false);
            conexao.transaction();
            numeroOutro = NovaCobranca(conexao).grava(nova(QStringLiteral("B")), {}).numero;
            escreveu = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            confirmou = true;
            conexao.commit();
            NovaCobranca::esquece(nome);
            conexao.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    while (!escreveu)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const NovaCobranca::Resultado r = escrita.grava(nova(QStringLiteral("A")), QStringLiteral("000041"));
    const bool esperou = confirmou;
    outro.join();
    EXPECT_EQ(numeroOutro, QStringLiteral("000042"));
    EXPECT_TRUE(esperou);
    EXPECT_EQ(r.numero, QStringLiteral("000043"));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("X:000041"), QStringLiteral("B:000042"),
                                     QStringLiteral("A:000043")}));
}

TEST_F(NovaCobrancaTest, TwoUsersWritingAtOnceTakeEveryNumberOnce)
{
    bill(QStringLiteral("X"), marco, QStringLiteral("2023"), {{QStringLiteral("PAGINA"), QStringLiteral("000041")}});
    // Two users issue at once, each on its own connection and thread, each starting from the
    // number it knew at opening, as the issuance does.
    constexpr int porUsuario = 15;
    QStringList numeros[2];
    QString falhas[2];
    const auto usuario = [&](int u) {
        const QString nome = QStringLiteral("usuario-%1").arg(u);
        {
            openConnection(db.settings(), nome);
            QSqlDatabase conexao = QSqlDatabase::database(nome, false);
            NovaCobranca escrita(conexao);
            QString conhecido = QStringLiteral("000041");
            try {
                for (int i = 0; i < porUsuario; ++i) {
                    const QString cliente = QStringLiteral("%1%2").arg(QLatin1Char(u ? 'B' : 'A')).arg(i);
                    const NovaCobranca::Resultado r = escrita.grava(nova(cliente), conhecido);
                    numeros[u].append(r.numero);
                    conhecido = std::max(conhecido, r.numero);
                }
            } catch (const DatasetError &erro) {
                falhas[u] = erro.message();
            }
            NovaCobranca::esquece(nome);
            conexao.close();
        }
        QSqlDatabase::removeDatabase(nome);
    };
    std::thread ana(usuario, 0);
    std::thread bia(usuario, 1);
    ana.join();
    bia.join();
    EXPECT_EQ(falhas[0] + falhas[1], QString());
    QStringList todos = numeros[0] + numeros[1];
    todos.sort();
    QStringList esperados;
    for (int n = 42; n < 42 + 2 * porUsuario; ++n)
        esperados.append(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(todos, esperados);
    EXPECT_EQ(stored().size(), 1 + 2 * porUsuario);
}

TEST_F(NovaCobrancaTest, AWriteWaitsItsTurnHoweverManyWritesComeFirst)
{
    bill(QStringLiteral("X"), marco, QStringLiteral("2023"), {{QStringLiteral("PAGINA"), QStringLiteral("000041")}});
    QVariant esta;
    {
        QSqlQuery q(tabelas.FDConexao());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && q.next());
        esta = q.value(0);
    }
    // Other users keep writing bills ahead of this write, each new one already stored and
    // held by the time the lock this write waits on is let go: every try of this write ends
    // in an update conflict, more times in a row than any limit of tries would allow.
    constexpr int vezes = 60;
    std::atomic<bool> travou = false;
    std::atomic<bool> terminou = false;
    std::thread outros([&] {
        const QStringList nomes = {QStringLiteral("usuario-0"), QStringLiteral("usuario-1"),
                                   QStringLiteral("monitor")};
        {
            for (const QString &nome : nomes)
                openConnection(db.settings(), nome);
            QSqlDatabase conexao[2] = {QSqlDatabase::database(nomes[0], false),
                                       QSqlDatabase::database(nomes[1], false)};
            QSqlDatabase olho = QSqlDatabase::database(nomes[2], false);
            const auto executa = [](QSqlDatabase &c, const QString &sql, const QVariantList &valores) {
                QSqlQuery q(c);
                q.prepare(sql);
                for (const QVariant &v : valores)
                    q.addBindValue(v);
                EXPECT_TRUE(q.exec()) << sql.toStdString();
            };
            const auto trava = [&](QSqlDatabase &c, const QString &pagina) {
                c.transaction();
                executa(c, QStringLiteral("UPDATE COBRANCA SET PAGINA = PAGINA WHERE PAGINA = ?"), {pagina});
            };
            // Waits for the next try of this write: a transaction of its connection newer
            // than the last one seen (its snapshot then predates what follows). False when
            // the write has ended.
            qlonglong vista = -1;
            const auto proximaTentativa = [&] {
                while (!terminou) {
                    olho.transaction();  // each look a fresh view of the monitoring tables
                    qlonglong atual = -1;
                    {
                        QSqlQuery q(olho);
                        q.prepare(QStringLiteral("SELECT MAX(MON$TRANSACTION_ID) FROM MON$TRANSACTIONS "
                                                 "WHERE MON$ATTACHMENT_ID = ?"));
                        q.addBindValue(esta);
                        if (q.exec() && q.next() && !q.value(0).isNull())
                            atual = q.value(0).toLongLong();
                    }
                    bool ativa = false;
                    if (atual > vista) {
                        // Running its statement, which then waits on the lock: given a moment
                        // to read what it reads before anything else is stored.
                        QSqlQuery q(olho);
                        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS "
                                                 "WHERE MON$TRANSACTION_ID = ? AND MON$STATE = 1"));
                        q.addBindValue(atual);
                        ativa = q.exec() && q.next() && q.value(0).toInt() > 0;
                    }
                    olho.commit();
                    if (ativa) {
                        vista = atual;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        return true;
                    }
                    std::this_thread::yield();
                }
                return false;
            };
            trava(conexao[0], QStringLiteral("000041"));
            travou = true;
            int i = 0;
            for (; i < vezes && proximaTentativa(); ++i) {
                // The next bill, stored and then held on the other connection; then the
                // lock this write waits on is let go.
                QSqlDatabase &outra = conexao[(i + 1) % 2];
                const QString pagina = QStringLiteral("%1").arg(42 + i, 6, 10, QLatin1Char('0'));
                outra.transaction();
                executa(outra, QStringLiteral("INSERT INTO COBRANCA (COD_CLI, MES, ANO, PAGINA) VALUES ('H', ?, ?, ?)"),
                        {marco, QString::number(1000 + i), pagina});
                outra.commit();
                trava(outra, pagina);
                conexao[i % 2].commit();
            }
            proximaTentativa();
            conexao[i % 2].commit();
            for (QSqlDatabase &c : conexao)
                c.close();
            olho.close();
        }
        for (const QString &nome : nomes)
            QSqlDatabase::removeDatabase(nome);
    });
    while (!travou)
        std::this_thread::yield();
    NovaCobranca::Resultado r;
    QString falha;
    try {
        r = NovaCobranca(tabelas.FDConexao()).grava(nova(QStringLiteral("A")), QStringLiteral("000041"));
    } catch (const DatasetError &erro) {
        falha = erro.message();
    }
    terminou = true;
    outros.join();
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(r.situacao, NovaCobranca::Situacao::Gravada);
    EXPECT_EQ(r.numero, QStringLiteral("%1").arg(42 + vezes, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(stored().size(), 1 + vezes + 1);
}
