#pragma once

#include "connectionrecovery.h"
#include "dataseterror.h"

#include <QString>

// Runs a use of the named connection, handed the connection; a failure that lost the
// connection marks it, so that its next use opens it again, and goes on.
template <typename Uso>
auto naConexao(const QString &conexao, Uso uso)
{
    try {
        return uso(ConnectionRecovery::database(conexao));
    } catch (const DatasetError &erro) {
        if (erro.cause() == DatasetError::Cause::ConnectionLost)
            ConnectionRecovery::lost(conexao);
        throw;
    }
}
