#pragma once

#include "changelog.h"
#include "rowindex.h"
#include "rowstore.h"

#include <QList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class Dataset;

// The rows of one table held once for every dataset that shows them, as a source model is
// for its proxies: the values (RowStore), each row's status and the changes not yet written
// (ChangeLog), and the indexes of keys and lookups. The datasets are views over it, each with
// its own order, filter, current row and entry. A row that changes through one view changes
// here, and every view places it again at once: nothing is copied from view to view.
//
// The views share the store through a shared pointer, and it is emptied only when the last
// open view closes or it is read again: nothing it holds is freed while a view can read it.
class TableStore
{
public:
    using Status = ChangeLog::Status;
    using InsertWriter = std::function<QVariantList(const QVariantList &values)>;

    RowStore &rows() { return m_rows; }
    const RowStore &rows() const { return m_rows; }
    ChangeLog &changes() { return m_changes; }
    const ChangeLog &changes() const { return m_changes; }

    // Read from the database by the first view that opens, emptied with the last to close.
    bool isLoaded() const { return m_loaded; }
    void loaded() { m_loaded = true; }
    void clear();

    void attach(Dataset *view);
    void detach(Dataset *view);  // the last view out empties the store
    const std::vector<Dataset *> &views() const { return m_views; }

    // The live rows by the values of fields: built at first use, then kept up to date.
    RowIndex &index(const QList<int> &fields);

    // The changes of rows, each placed in every view and index.
    int add(RowVersion version, Status status);  // a new row
    void replace(int row, RowVersion version);   // a new version of a live row
    void take(int row);   // out of every view and index, before the row goes or changes back
    void place(int row);  // into every view and index again

    size_t bytes() const { return m_rows.bytes(); }

    // How a new row is written, when more than a plain INSERT (see Dataset::setInsertWriter).
    const InsertWriter &insertWriter() const { return m_insertWriter; }
    void setInsertWriter(InsertWriter writer) { m_insertWriter = std::move(writer); }

private:
    RowStore m_rows;
    ChangeLog m_changes;
    std::vector<std::unique_ptr<RowIndex>> m_indexes;
    std::vector<Dataset *> m_views;
    bool m_loaded = false;
    InsertWriter m_insertWriter;
};
