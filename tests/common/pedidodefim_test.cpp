// The request to end that a signal brings: it reaches the program's own routine between two
// events, and the Firebird client does not take the signal over to shut its engine down
// under the program.
#include "pedidodefim.h"
#include "testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Who answers a signal now.
void *tratador(int sinal)
{
    struct sigaction acao = {};
    sigaction(sinal, nullptr, &acao);
    return (acao.sa_flags & SA_SIGINFO) ? reinterpret_cast<void *>(acao.sa_sigaction)
                                        : reinterpret_cast<void *>(acao.sa_handler);
}

TEST(PedidoDeFim, SinalChegaAoProgramaQueFechaABaseQuandoPuder)
{
    int tentativas = 0;
    bool pedido = false;
    // Made before the client's first call of this process, as in the programs; the program
    // refuses once (a window with an action under way), then ends.
    PedidoDeFim fim([&] { return ++tentativas == 2; });
    QObject::connect(&fim, &PedidoDeFim::pedido, [&] { pedido = true; });
    void *const termino = tratador(SIGTERM);
    void *const interrupcao = tratador(SIGINT);
    TestDatabase banco;
    QSqlDatabase db = banco.open();
    EXPECT_EQ(tratador(SIGTERM), termino);
    EXPECT_EQ(tratador(SIGINT), interrupcao);

    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(tentativas, 0);  // nothing runs in the handler itself
    EXPECT_TRUE(QTest::qWaitFor([&] { return tentativas == 2; }, 5000));
    EXPECT_TRUE(pedido);

    // The connection is still the program's to close.
    QSqlQuery consulta(db);
    EXPECT_TRUE(consulta.exec("SELECT COUNT(*) FROM RDB$DATABASE"))
        << consulta.lastError().text().toStdString();
}

} // namespace
