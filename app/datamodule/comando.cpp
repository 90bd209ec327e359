/*
 * Runs one statement over the named connection through naConexao, so a DatasetError that lost the
 * connection marks it for reopening. prepara makes the query forward-only, prepares the text and
 * binds each value. retornaLinha only executes and asks for a first row. executa wraps the
 * execution in a transaction of its own and returns the rows changed.
 */
#include "comando.h"

#include "naconexao.h"
#include "dataseterror.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The statement prepared on db with its values bound; false when it could not be prepared.
bool prepara(QSqlQuery &query, const QString &sql, const QVariantMap &valores)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    // Each key is bound to its placeholder with a colon added: the key "ID" fills ":ID".
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    return true;
}

} // namespace

Comando::Comando(QString conexao, QString sql, QVariantMap valores)
    : m_conexao(std::move(conexao)), m_sql(std::move(sql)), m_valores(std::move(valores))
{
}

bool Comando::retornaLinha() const
{
    return naConexao(m_conexao, [&](QSqlDatabase db) {
        QSqlQuery query(db);
        if (!prepara(query, m_sql, m_valores) || !query.exec())
            throw databaseError(query.lastError());
        return query.next();
    });
}

int Comando::executa() const
{
    return naConexao(m_conexao, [&](QSqlDatabase db) {
        if (!db.transaction())
            throw databaseError(db.lastError());
        int alteradas = 0;
        {
            QSqlQuery query(db);
            if (!prepara(query, m_sql, m_valores) || !query.exec()) {
                // The statement's error is taken before finish and rollback, so it is what gets
                // thrown.
                const DatasetError erro = databaseError(query.lastError());
                // The query gives up its result before the transaction ends.
                query.finish();
                db.rollback();
                throw erro;
            }
            // Read inside the block, while the query still exists and before the commit.
            alteradas = query.numRowsAffected();
        }
        if (!db.commit()) {
            const DatasetError erro = databaseError(db.lastError());
            db.rollback();
            throw erro;
        }
        return alteradas;
    });
}
