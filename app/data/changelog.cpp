/*
 * Keeps a status for each row and an ordered log of touched rows, with each changed row's version
 * as first read. It turns the log into INSERT, UPDATE and DELETE statements. apply writes the
 * entries not yet applied: a single statement on a cached prepared query, several inside one
 * transaction. commit then returns the statuses to unchanged and drops the versions of deleted
 * rows. snapshot and restore save and put back one row's state together with the whole log.
 */
#include "changelog.h"

#include "connectionrecovery.h"
#include "dataseterror.h"

#include <QSqlError>
#include <algorithm>

void ChangeLog::reset(size_t rows)
{
    // Every other method indexes m_status by row without a bounds check, so its size must match
    // the store's row count.
    m_status.assign(rows, Status::Unchanged);
    m_original.clear();
    m_log.clear();
    m_applied = 0;
}

void ChangeLog::clear()
{
    reset(0);
    // Unlike reset, clear also drops the cached prepared statements.
    m_prepared.clear();
}

bool ChangeLog::isLive(int row) const
{
    const Status s = m_status[size_t(row)];
    return s != Status::Dead && s != Status::Deleted;
}

void ChangeLog::logInsert(int row)
{
    m_status[size_t(row)] = Status::Inserted;
    m_log.push_back(row);
}

void ChangeLog::logChange(int row, RowVersion before)
{
    if (m_status[size_t(row)] != Status::Unchanged)
        return;  // the database's values are those kept at the first change
    m_original.insert(row, before);
    m_status[size_t(row)] = Status::Modified;
    m_log.push_back(row);
}

bool ChangeLog::logDelete(int row, RowVersion current)
{
    switch (m_status[size_t(row)]) {
    // An inserted row is in the log until commit, so find reaches it; true tells the caller the
    // row never reached the database.
    case Status::Inserted:  // never written: it just goes
        m_status[size_t(row)] = Status::Dead;
        m_log.erase(std::find(m_log.begin(), m_log.end(), row));
        return true;
    case Status::Unchanged:
        m_original.insert(row, current);
        m_log.push_back(row);
        break;
    // A modified row keeps the original from its first change and its place in the log.
    default:
        break;
    }
    m_status[size_t(row)] = Status::Deleted;
    return false;
}

ChangeLog::Statement ChangeLog::statement(int row, const RowStore &store, const Target &target) const
{
    const Status status = m_status[size_t(row)];
    const RowVersion current = store.version(row);
    const RowVersion before = original(row);
    const int stored = int(target.columns.size());
    Statement result;
    // Inserts are not checked by affected-row count. An update or delete must touch exactly one
    // row, which run enforces.
    result.counted = status != Status::Inserted;
    result.row = row;

    // Rows are found by key; a table without one by every old value, one row at most. An
    // update also asks the columns it writes to hold still what it started from (null
    // included): otherwise another user changed them since, and it finds no row.
    const auto where = [&](const QList<int> &written = {}) {
        QStringList terms;
        const bool keyless = target.keyFields.isEmpty();
        for (int f = 0; f < stored; ++f) {
            if (!keyless && target.keyFields.contains(f))
                terms.append(target.columns[f] + QStringLiteral(" = ?"));
            else if (keyless || written.contains(f))
                terms.append(target.columns[f] + QStringLiteral(" IS NOT DISTINCT FROM ?"));
            else
                continue;
            // The WHERE values come from the row's first-read version. They are added after any
            // SET values, matching the order of the placeholders.
            result.values.append(store.value(before, f));
        }
        return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "))
            + (keyless ? QStringLiteral(" ROWS 1") : QString());
    };

    if (status == Status::Inserted) {
        QStringList marks;
        for (int f = 0; f < stored; ++f) {
            marks.append(QStringLiteral("?"));
            result.values.append(store.value(current, f));
        }
        result.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(target.table, target.columns.join(QStringLiteral(", ")),
                              marks.join(QStringLiteral(", ")));
    } else if (status == Status::Modified) {
        QStringList sets;
        QList<int> written;
        for (int f = 0; f < stored; ++f) {
            // Only differing columns are written: if only column C changed, the statement is
            // "UPDATE T SET C = ? WHERE key = ? AND C IS NOT DISTINCT FROM ?".
            if (store.compare(current, before, f) == 0)
                continue;
            sets.append(target.columns[f] + QStringLiteral(" = ?"));
            result.values.append(store.value(current, f));
            written.append(f);
        }
        // A row changed and then changed back yields no SQL, and apply skips it.
        if (!sets.isEmpty())
            result.sql = QStringLiteral("UPDATE %1 SET %2").arg(target.table, sets.join(QStringLiteral(", ")))
                + where(written);
    } else if (status == Status::Deleted) {
        result.sql = QStringLiteral("DELETE FROM %1").arg(target.table) + where();
    }
    return result;
}

QString ChangeLog::rereadStatement(const Target &target)
{
    QStringList terms;
    for (int f : target.keyFields)
        terms.append(target.columns[f] + QStringLiteral(" = ?"));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
        .arg(target.columns.join(QStringLiteral(", ")), target.table, terms.join(QStringLiteral(" AND ")));
}

void ChangeLog::run(QSqlQuery &query, const Statement &statement)
{
    for (int i = 0; i < statement.values.size(); ++i)
        query.bindValue(i, statement.values[i]);
    if (!query.exec())
        throw databaseError(query.lastError());
    // Any other count means the WHERE matched no row, because another user changed or deleted it;
    // StaleRow carries the row.
    if (statement.counted && query.numRowsAffected() != 1)
        throw StaleRow(QStringLiteral(
            "O registro não foi gravado: ele foi alterado ou excluído por outro usuário."), statement.row);
}

void ChangeLog::apply(const QSqlDatabase &db, const RowStore &store, const Target &target)
{
    if (!hasPending())
        return;
    // Statements prepared on a connection since opened again are void.
    const int generation = ConnectionRecovery::generation(db.connectionName());
    if (generation != m_preparedGeneration) {
        m_prepared.clear();
        m_preparedGeneration = generation;
    }
    std::vector<Statement> statements;
    // Starting at m_applied skips entries already written by an earlier apply that has not been
    // committed yet.
    for (size_t i = m_applied; i < m_log.size(); ++i) {
        Statement s = statement(m_log[i], store, target);
        if (!s.sql.isEmpty())
            statements.push_back(std::move(s));
    }
    if (statements.size() == 1) {
        // One statement is its own transaction, which the driver commits; kept prepared
        // between applies, as preparing costs as much as the write. (Qt's Firebird driver
        // cannot run again, after its transaction, a statement prepared inside an explicit
        // one: those below are prepared per apply.)
        auto cached = m_prepared.find(statements[0].sql);
        if (cached == m_prepared.end()) {
            QSqlQuery query(db);
            if (!query.prepare(statements[0].sql))
                throw databaseError(query.lastError());
            // The cache is capped by emptying it entirely once it holds 16 statements.
            if (m_prepared.size() >= 16)
                m_prepared.clear();
            cached = m_prepared.insert(statements[0].sql, query);
        }
        try {
            run(*cached, statements[0]);
        } catch (const DatasetError &) {
            // A query that failed is dropped from the cache, so the next apply prepares it again.
            m_prepared.erase(cached);
            throw;
        }
    } else if (!statements.empty()) {
        // transaction() needs a non-const handle, so the connection is copied.
        QSqlDatabase connection = db;
        if (!connection.transaction())
            throw databaseError(connection.lastError());
        try {
            // Each kind of statement prepared once for the whole apply.
            QHash<QString, QSqlQuery> prepared;
            for (const Statement &s : statements) {
                auto query = prepared.find(s.sql);
                if (query == prepared.end()) {
                    query = prepared.insert(s.sql, QSqlQuery(connection));
                    if (!query->prepare(s.sql))
                        throw databaseError(query->lastError());
                }
                run(*query, s);
            }
        } catch (...) {
            // Any failure undoes the whole batch. m_applied is left unchanged, so the next apply
            // builds the same statements again.
            connection.rollback();
            throw;
        }
        if (!connection.commit()) {
            const DatasetError error = databaseError(connection.lastError());
            connection.rollback();
            throw error;
        }
    }
    // Only reached on success; from here apply writes only entries logged later.
    m_applied = m_log.size();
}

void ChangeLog::commit(RowStore &store)
{
    for (int row : m_log) {
        Status &s = m_status[size_t(row)];
        // Deleted rows become dead, with no version left in the store. Inserted and modified rows
        // become unchanged, since the database now holds their values.
        if (s == Status::Deleted) {
            s = Status::Dead;
            store.setVersion(row, RowVersion::None);
        } else if (s != Status::Dead) {
            s = Status::Unchanged;
        }
    }
    m_original.clear();
    m_log.clear();
    m_applied = 0;
}

void ChangeLog::drop(int row)
{
    m_status[size_t(row)] = Status::Dead;
    m_original.remove(row);
    // Only the unapplied part of the log is searched, so an entry already written stays in place.
    const auto at = std::find(m_log.begin() + long(m_applied), m_log.end(), row);
    if (at != m_log.end())
        m_log.erase(at);
}

ChangeLog::Snapshot ChangeLog::snapshot(int row, const RowStore &store) const
{
    Snapshot s;
    s.row = row;
    // For a row outside the range, the default status and versions are kept.
    if (row >= 0 && row < int(m_status.size())) {
        s.version = store.version(row);
        s.status = m_status[size_t(row)];
        s.original = original(row);
    }
    s.log = m_log;
    return s;
}

void ChangeLog::restore(const Snapshot &snapshot, RowStore &store)
{
    const int row = snapshot.row;
    if (row >= int(m_status.size())) {
        // A row added since: it goes again.
        m_status.resize(size_t(row) + 1, Status::Dead);
    }
    store.setVersion(row, snapshot.version);
    m_status[size_t(row)] = snapshot.status;
    if (snapshot.original != RowVersion::None)
        m_original.insert(row, snapshot.original);
    else
        m_original.remove(row);
    // The whole log is replaced, including entries of other rows made since the snapshot.
    m_log = snapshot.log;
}
