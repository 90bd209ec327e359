#pragma once

#include "fielddef.h"

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One version of a row's values in a RowStore; None is no row.
enum class RowVersion : quint32 { None = 0 };

// The rows of a dataset as typed values: each version of a row is a block of 32-bit cells in
// an arena that only grows (the bits of its non-null fields, then each non-null value: an
// amount as a double and a whole number in two cells, a date as its day number, a text as the
// id of its characters in a TextPool, a blob as the place of its bytes, in one). A row is the
// version it holds, so a change writes a new version and keeps the old one readable (what the
// database has, until the change is written). Nothing written moves or is freed before the
// store is cleared.
class RowStore
{
public:
    RowStore();
    ~RowStore();
    RowStore(RowStore &&) noexcept;
    RowStore &operator=(RowStore &&) noexcept;

    // The fields' kinds, in the order of the values; drops every row and the arena.
    void setKinds(const std::vector<FieldDef::Kind> &kinds);
    int fieldCount() const { return int(m_kinds.size()); }
    void clear();  // every row dropped, a new arena

    // ---- rows ----
    int rowCount() const { return int(m_rows.size()); }
    RowVersion version(int row) const { return m_rows[row]; }
    void setVersion(int row, RowVersion version) { m_rows[row] = version; }
    int appendRow(RowVersion version);
    void shrink() { m_rows.shrink_to_fit(); }

    // ---- versions ----
    // A new version holding values (converted to each field's kind; missing ones are null).
    // Throws nothing: a value that cannot be converted is stored as null.
    RowVersion write(const QVariantList &values);
    // The same with each field's value asked for in turn (as a query reads them).
    RowVersion write(const std::function<QVariant(int field)> &valueOf);
    // A new version written field by field as a reader hands the values out, each field at
    // most once and in ascending order; a field not given is null. The typed calls take a
    // value of the field's own kind; value() converts as write() does. One writer serves
    // row after row: finish() writes the version and starts the next.
    class Writer
    {
    public:
        explicit Writer(RowStore &store) : m_store(store) {}
        void text(int field, QStringView text);
        void number(int field, double value);
        void julianDay(int field, qint32 day);
        void integer(int field, qint64 value);
        void value(int field, const QVariant &value);
        RowVersion finish();

    private:
        void put(int field, quint64 raw);

        RowStore &m_store;
        QVarLengthArray<int, 64> m_present;
        QVarLengthArray<quint64, 64> m_raws;
        quint32 m_cells = 0;
    };

    // The values of the version that field by field, equal those given (no new version).
    bool equals(RowVersion version, const QVariantList &values) const;

    bool isNull(RowVersion version, int field) const { return !raw(version, field).has_value(); }
    QVariant value(RowVersion version, int field) const;
    QVariantList values(RowVersion version) const;
    // A text field's characters (empty for null and other kinds); valid until the store is
    // cleared.
    QStringView text(RowVersion version, int field) const;
    double number(RowVersion version, int field) const;  // an amount; 0 for null

    // Nulls first; texts by their code units, case counting; other kinds by value.
    int compare(RowVersion a, RowVersion b, int field) const;
    int compare(RowVersion version, int field, const QVariant &value) const;
    // The same order for values outside the store (an entry's, a value searched for): two
    // values of different kinds by number where both are numbers, by day where both are
    // dates, else as texts.
    static int compare(const QVariant &x, const QVariant &y);

    // For sorting the rows given by a field: a number per row, in their order, that orders
    // them as compare() does. Empty for a blob field.
    std::vector<quint64> orderKeys(int field, const std::vector<int> &rows) const;

    // A field's value as one 64-bit key that equal values share (texts by their pool id);
    // empty for null. The key a value would have, empty when no row can hold it (a null, a
    // text the pool does not hold, a value not of the field's kind).
    std::optional<quint64> key(RowVersion version, int field) const;
    std::optional<quint64> keyOf(int field, const QVariant &value) const;

    // The memory the rows hold: the arena's chunks, the texts, the blobs and the row list.
    size_t bytes() const;

private:
    struct Arena;

    std::optional<quint64> raw(RowVersion version, int field) const;
    bool isWide(int field) const { return m_wide[size_t(field / 64)] >> (field % 64) & 1; }
    std::optional<quint64> slotOf(int field, const QVariant &value, bool addText) const;

    std::vector<FieldDef::Kind> m_kinds;
    int m_words = 1;              // 64-bit words of non-null bits a version starts with
    std::vector<quint64> m_wide;  // the fields of 64-bit values (the others take 32 bits)
    std::unique_ptr<Arena> m_arena;
    std::vector<RowVersion> m_rows;
};
