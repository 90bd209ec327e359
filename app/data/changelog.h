#pragma once

#include "dataseterror.h"
#include "rowstore.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <vector>

// What a dataset changed and has not yet made the database's: each row's status, the values
// the database holds of a changed row (its version before the change), and the changed rows
// in the order of their first change. apply() writes them with bound parameters, in one
// transaction, each kind of statement prepared once. An update writes only the columns it
// changes, and only where they still hold the values it started from: two users' changes
// of different columns of a row both stay, and a change over another user's is refused.
class ChangeLog
{
public:
    enum class Status : quint8 { Unchanged, Inserted, Modified, Deleted, Dead };

    // The table the changes go to: its stored columns in the store's order and its key.
    struct Target {
        QString table;
        QStringList columns;
        QList<int> keyFields;  // empty: rows are found by every old value
    };

    // What a change touched, to put it back when the database refuses it.
    struct Snapshot {
        int row = -1;
        RowVersion version = RowVersion::None;
        Status status = Status::Dead;
        RowVersion original = RowVersion::None;
        std::vector<int> log;
    };

    void reset(size_t rows);  // every row unchanged, nothing held
    void clear();             // no rows; the prepared statements dropped too

    Status status(int row) const { return m_status[size_t(row)]; }
    void addRow(Status status) { m_status.push_back(status); }
    bool isLive(int row) const;  // neither deleted nor dead

    // A new row entered, a stored row changed (its version before given), a row deleted.
    // A row inserted and then deleted before being written just goes: true when so.
    void logInsert(int row);
    void logChange(int row, RowVersion before);
    bool logDelete(int row, RowVersion current);

    bool hasPending() const { return m_log.size() > m_applied; }
    bool hasApplied() const { return m_applied > 0; }
    // The rows changed and not yet applied, in the order of their first change.
    std::vector<int> pending() const { return {m_log.begin() + long(m_applied), m_log.end()}; }
    RowVersion original(int row) const { return m_original.value(row, RowVersion::None); }
    // The pending changes were written by the caller's own statement.
    void markApplied() { m_applied = m_log.size(); }
    // A row the table holds no more (another user deleted it): dead, nothing of it written.
    void drop(int row);

    // An update or a deletion that found its row no more as it was read: another user
    // deleted it, or changed a column the update writes. row is the row refused.
    class StaleRow : public DatasetError
    {
    public:
        StaleRow(const QString &message, int row) : DatasetError(message), row(row) {}
        int row;
    };

    // Writes the pending changes; throws DatasetError (StaleRow for a row another user
    // changed or deleted), and then nothing is written.
    void apply(const QSqlDatabase &db, const RowStore &store, const Target &target);
    // The applied changes become the database's: the deleted rows are dropped from store.
    void commit(RowStore &store);
    // Undoes the pending changes in store, last first; calls taken(row) before a row changes
    // or goes and placed(row) after it is back.
    template<typename Taken, typename Placed>
    void cancel(RowStore &store, Taken taken, Placed placed);

    // The statement that reads a row of the target again, its key bound in order.
    static QString rereadStatement(const Target &target);

    Snapshot snapshot(int row, const RowStore &store) const;
    void restore(const Snapshot &snapshot, RowStore &store);

private:
    struct Statement {
        QString sql;          // empty: nothing to write
        QVariantList values;  // bound in order
        bool counted = false; // must change exactly one row
        int row = -1;
    };
    Statement statement(int row, const RowStore &store, const Target &target) const;
    static void run(QSqlQuery &query, const Statement &statement);

    std::vector<Status> m_status;
    QHash<int, RowVersion> m_original;
    std::vector<int> m_log;
    size_t m_applied = 0;
    QHash<QString, QSqlQuery> m_prepared;  // one-row writes, kept prepared between applies
    int m_preparedGeneration = 0;          // of the connection they were prepared on
};

template<typename Taken, typename Placed>
void ChangeLog::cancel(RowStore &store, Taken taken, Placed placed)
{
    for (size_t i = m_log.size(); i-- > m_applied;) {
        const int row = m_log[i];
        switch (m_status[size_t(row)]) {
        case Status::Inserted:
            taken(row);
            m_status[size_t(row)] = Status::Dead;
            store.setVersion(row, RowVersion::None);
            break;
        case Status::Modified:
            taken(row);
            store.setVersion(row, m_original.take(row));
            m_status[size_t(row)] = Status::Unchanged;
            placed(row);
            break;
        case Status::Deleted:
            store.setVersion(row, m_original.take(row));
            m_status[size_t(row)] = Status::Unchanged;
            placed(row);
            break;
        default:
            break;
        }
    }
    m_log.resize(m_applied);
}
