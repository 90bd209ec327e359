/*
 * Holds row numbers in an open-addressing hash table keyed by the store's per-field key numbers,
 * probing linearly from the key's hash. insert() and remove() read the row's current version, so a
 * row leaves while its old values are still stored. Removal leaves a marker that keeps probe
 * chains whole until grow() rebuilds. The size stays a power of two, so a mask replaces the
 * modulo.
 */
#include "rowindex.h"

#include <algorithm>

namespace {
constexpr int freeSlot = -1;
constexpr int removedSlot = -2;
} // namespace

RowIndex::RowIndex(const RowStore &store, const QList<int> &fields)
    : m_store(store), m_fields(fields), m_slots(64, freeSlot)
{
}

size_t RowIndex::hash(const Key &key)
{
    size_t h = 0x9e3779b97f4a7c15ull;
    // Folds each field's key number into the running value, in the order of fields().
    for (quint64 k : key) {
        h ^= k + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    return h;
}

std::optional<RowIndex::Key> RowIndex::keyOfRow(int row) const
{
    Key key;
    key.reserve(m_fields.size());
    const RowVersion version = m_store.version(row);
    for (int f : m_fields) {
        const std::optional<quint64> k = m_store.key(version, f);
        // A field without a key number leaves the whole key absent; insert() and remove() then do
        // nothing for the row.
        if (!k)
            return std::nullopt;
        key.push_back(*k);
    }
    return key;
}

std::optional<RowIndex::Key> RowIndex::keyOf(const QVariantList &values) const
{
    Key key;
    key.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        // Values are taken by position: the i-th value for the i-th field of fields().
        const std::optional<quint64> k = m_store.keyOf(m_fields[i], values.value(i));
        if (!k)
            return std::nullopt;
        key.push_back(*k);
    }
    return key;
}

bool RowIndex::sameKey(RowVersion a, RowVersion b) const
{
    return std::all_of(m_fields.begin(), m_fields.end(),
                       [&](int f) { return m_store.key(a, f) == m_store.key(b, f); });
}

bool RowIndex::rowHas(int row, const Key &key) const
{
    const RowVersion version = m_store.version(row);
    for (int i = 0; i < m_fields.size(); ++i) {
        const std::optional<quint64> k = m_store.key(version, m_fields[i]);
        if (!k || *k != key[i])
            return false;
    }
    return true;
}

void RowIndex::insert(int row)
{
    const std::optional<Key> key = keyOfRow(row);
    if (!key)
        return;
    // Grows before taking a slot so that at least half the slots stay free and every probe meets a
    // free one. With 64 slots, the insert that finds 32 already in use rebuilds first.
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = hash(*key) & mask;
    size_t reuse = m_slots.size();
    // Probes to the first free slot. A row already present ends the call, and the first removed
    // slot passed is remembered for reuse.
    for (; m_slots[i] != freeSlot; i = (i + 1) & mask) {
        if (m_slots[i] == row)
            return;
        if (m_slots[i] == removedSlot && reuse == m_slots.size())
            reuse = i;
    }
    // A reused removed slot was already counted in m_used; only a free slot adds to it.
    if (reuse != m_slots.size()) {
        i = reuse;
    } else {
        ++m_used;
    }
    m_slots[i] = row;
    ++m_count;
}

void RowIndex::remove(int row)
{
    const std::optional<Key> key = keyOfRow(row);
    if (!key)
        return;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash(*key) & mask; m_slots[i] != freeSlot; i = (i + 1) & mask) {
        if (m_slots[i] == row) {
            // Marked removed rather than freed: freeing it would cut the probe chain of rows
            // placed past it.
            m_slots[i] = removedSlot;
            --m_count;
            return;
        }
    }
}

int RowIndex::find(const Key &key) const
{
    const size_t mask = m_slots.size() - 1;
    int found = -1;
    for (size_t i = hash(key) & mask; m_slots[i] != freeSlot; i = (i + 1) & mask) {
        const int row = m_slots[i];
        // The whole chain is walked because other keys share it and several rows may hold this
        // key; the lowest matching row number wins.
        if (row >= 0 && (found < 0 || row < found) && rowHas(row, key))
            found = row;
    }
    return found;
}

void RowIndex::grow()
{
    // The new size is the smallest power of two that is at least 64 and at least four times the
    // live rows plus one. For example, 40 rows give 164, so 256 slots.
    std::vector<int> old(std::max<size_t>(64, (m_count + 1) * 4), freeSlot);
    size_t size = 64;
    while (size < old.size())
        size *= 2;
    old.assign(size, freeSlot);
    old.swap(m_slots);
    // Removed slots are not carried over, so after the rebuild m_used and m_count agree.
    m_used = m_count = 0;
    for (int row : old) {
        if (row >= 0) {
            const size_t mask = m_slots.size() - 1;
            size_t i = hash(*keyOfRow(row)) & mask;
            while (m_slots[i] != freeSlot)
                i = (i + 1) & mask;
            m_slots[i] = row;
            ++m_used;
            ++m_count;
        }
    }
}
