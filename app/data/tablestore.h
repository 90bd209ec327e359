#pragma once

#include "changelog.h"
#include "fielddef.h"
#include "rowindex.h"
#include "rowstore.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RowOrders;
class StoreObserver;

// The rows of one table held once for every dataset that shows them, as a source model is
// for its proxies: the values (RowStore), each row's status and the changes not yet written
// (ChangeLog), and the indexes of keys and lookups. It reads them from the database, and
// reads them again, or a row of them. The datasets are views over it, each with its own
// order, filter, current row and entry, told of every change through StoreObserver. A row
// that changes through one view changes here, and every view places it again at once:
// nothing is copied from view to view.
//
// The views share the store through a shared pointer, and it is emptied only when the last
// open view closes or it is read again: nothing it holds is freed while a view can read it.
class TableStore
{
public:
    using Status = ChangeLog::Status;
    using InsertWriter = std::function<QVariantList(const QVariantList &values)>;

    // Where the rows come from: a table's stored columns, or a query's statement.
    struct Source {
        QString table;
        QString sql;  // a query's; empty for a table's rows
        QVariantMap parameters;  // bound to the statement's ":NAME" placeholders
        QList<FieldDef> fields;  // the stored fields; empty: the result's columns
        std::function<void(int rowsRead)> progress;  // every 1,000 rows read
    };

    RowStore &rows() { return m_rows; }
    const RowStore &rows() const { return m_rows; }
    ChangeLog &changes() { return m_changes; }
    const ChangeLog &changes() const { return m_changes; }

    // Reads the rows: a table's through the client's own cursor (where the connection is
    // Firebird's), a query's through Qt's driver; forward only, no ORDER BY (the orders are
    // built in memory). Throws DatasetError, and then holds no rows.
    void read(const QSqlDatabase &db, const Source &source);
    // The stored fields of the last read: those given, or the result's columns.
    const QList<FieldDef> &fields() const { return m_fields; }
    // Reads the rows again for every view over them (see StoreObserver); when the read fails,
    // every view has closed. Throws DatasetError.
    void reread(const QSqlDatabase &db, const Source &source);
    // The stored values of a row as the table holds them now, found by the target's key;
    // none when the table holds it no more. Throws DatasetError.
    std::optional<QVariantList> readRow(const QSqlDatabase &db, const ChangeLog::Target &target,
                                        int row) const;

    // Read from the database by the first view that opens, emptied with the last to close.
    bool isLoaded() const { return m_loaded; }
    void clear();

    void attach(StoreObserver *view);
    void detach(StoreObserver *view);  // the last view out empties the store
    bool hasViews() const { return !m_views.empty(); }
    // The orders of a view over the rows other than asking; null when there is none.
    const RowOrders *builtOrders(const StoreObserver *asking) const;

    // The live rows by the values of fields: built at first use, then kept up to date.
    RowIndex &index(const QList<int> &fields);

    // The changes of rows, each placed in every view and index.
    int add(RowVersion version, Status status);  // a new row
    void replace(int row, RowVersion version);   // a new version of a live row
    void take(int row);   // out of every view and index, before the row goes or changes back
    void place(int row);  // into every view and index again
    void drop(int row);   // a row the table holds no more: out of every view, and dead

    size_t bytes() const { return m_rows.bytes(); }

    // How a new row is written, when more than a plain INSERT (see Dataset::setInsertWriter).
    const InsertWriter &insertWriter() const { return m_insertWriter; }
    void setInsertWriter(InsertWriter writer) { m_insertWriter = std::move(writer); }

private:
    void readTable(const QSqlDatabase &db, const Source &source);
    void readQuery(const QSqlDatabase &db, const Source &source);
    void startRows(const QList<FieldDef> &fields);  // empty, of those fields' kinds
    void rowRead(const Source &source);

    RowStore m_rows;
    ChangeLog m_changes;
    QList<FieldDef> m_fields;
    std::vector<std::unique_ptr<RowIndex>> m_indexes;
    std::vector<StoreObserver *> m_views;
    bool m_loaded = false;
    InsertWriter m_insertWriter;
};
