#pragma once

#include <QList>
#include <QVarLengthArray>
#include <optional>
#include <vector>

#include "rowstore.h"

// The rows of a store by the values of some fields (a key, or the field a lookup searches),
// for finding a row without reading them all. Kept up to date row by row as rows come and go,
// so that a write never rebuilds it. Rows with a null in those fields are not held.
class RowIndex
{
public:
    using Key = QVarLengthArray<quint64, 4>;

    RowIndex(const RowStore &store, const QList<int> &fields);

    const QList<int> &fields() const { return m_fields; }
    void insert(int row);
    void remove(int row);  // before the row's values change
    // Whether two versions hold the same key (the row stays where it is).
    bool sameKey(RowVersion a, RowVersion b) const;
    // The first row (the lowest number) holding key; -1 when none.
    int find(const Key &key) const;
    // The key of values given field by field in the order of fields(); empty when no row can
    // hold them.
    std::optional<Key> keyOf(const QVariantList &values) const;
    std::optional<Key> keyOfRow(int row) const;

private:
    static size_t hash(const Key &key);
    size_t hashOfRow(int row) const;
    bool rowHas(int row, const Key &key) const;
    void grow();

    const RowStore &m_store;
    QList<int> m_fields;
    std::vector<int> m_slots;  // rows; -1 free, -2 removed
    size_t m_used = 0;         // slots not free
    size_t m_count = 0;
};
