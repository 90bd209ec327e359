#include "tablestore.h"

#include "dataset.h"

#include <algorithm>

void TableStore::clear()
{
    m_rows.clear();
    m_changes.clear();
    m_indexes.clear();
    m_loaded = false;
}

void TableStore::attach(Dataset *view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void TableStore::detach(Dataset *view)
{
    std::erase(m_views, view);
    if (m_views.empty())
        clear();
}

RowIndex &TableStore::index(const QList<int> &fields)
{
    for (const auto &index : m_indexes) {
        if (index->fields() == fields)
            return *index;
    }
    auto index = std::make_unique<RowIndex>(m_rows, fields);
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        if (m_changes.isLive(row))
            index->insert(row);
    }
    m_indexes.push_back(std::move(index));
    return *m_indexes.back();
}

int TableStore::add(RowVersion version, Status status)
{
    m_changes.addRow(status);
    const int row = m_rows.appendRow(version);
    for (const auto &index : m_indexes)
        index->insert(row);
    for (Dataset *view : m_views)
        view->rowAdded(row);
    return row;
}

void TableStore::replace(int row, RowVersion version)
{
    // Only the orders and indexes whose fields change move the row: an edit of other fields
    // leaves it where it is in every view.
    const RowVersion before = m_rows.version(row);
    std::vector<Dataset::Move> moves;
    moves.reserve(m_views.size());
    for (Dataset *view : m_views)
        moves.push_back(view->rowChanging(row, version));
    std::vector<RowIndex *> rekeyed;
    for (const auto &index : m_indexes) {
        if (!index->sameKey(before, version)) {
            index->remove(row);
            rekeyed.push_back(index.get());
        }
    }
    m_rows.setVersion(row, version);
    for (RowIndex *index : rekeyed)
        index->insert(row);
    for (size_t v = 0; v < m_views.size(); ++v)
        m_views[v]->rowChanged(row, moves[v]);
}

void TableStore::take(int row)
{
    for (Dataset *view : m_views)
        view->rowTaken(row);
    for (const auto &index : m_indexes)
        index->remove(row);
}

void TableStore::place(int row)
{
    for (const auto &index : m_indexes)
        index->insert(row);
    for (Dataset *view : m_views)
        view->rowAdded(row);
}
