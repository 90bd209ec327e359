/*
 * Keeps the reading order and every order built since the last reset as RowSequences over one
 * store, kept sorted as rows come, go or change. Comparisons read each row's current version from
 * the store, so a row leaves an order before its values change and goes back in after.
 * takeOutWhereMoved() and putBack() bracket such a change. New orders come from sort(), which
 * packs field order numbers into one 64-bit number per row when they fit.
 */
#include "roworders.h"

#include <algorithm>
#include <bit>

RowOrders::RowOrders(const RowStore &store) : m_store(store), m_orders(1) {}

void RowOrders::reset(std::vector<int> rows)
{
    // Orders built earlier are dropped; only the reading order remains, built from rows as given.
    m_orders.resize(1);
    m_orders[0].rows = RowSequence(rows);
    m_active = 0;
}

void RowOrders::adopt(const RowOrders &other)
{
    Q_ASSERT(&other.m_store == &m_store);
    // The orders are copied, so later changes to one object do not reach the other.
    m_orders = other.m_orders;
    m_active = 0;
}

bool RowOrders::less(const Order &order, int a, int b) const
{
    const RowVersion x = m_store.version(a);
    const RowVersion y = m_store.version(b);
    for (int f : order.fields) {
        const int c = m_store.compare(x, y, f);
        if (c != 0)
            return c < 0;
    }
    // Ties go to the row number, so less() is a strict total order and each row has one place.
    // With no fields, as for the reading order, rows order by number alone.
    return a < b;
}

RowSequence RowOrders::sort(const QList<int> &fields, std::vector<int> rows) const
{
    // Each field's values turned once into numbers that order as the values do; the rows
    // are then sorted on those, ties by row number (the rows come in reading order).
    const size_t n = rows.size();
    const size_t width = size_t(fields.size());
    // One number per row and field, row after row: row p's numbers sit at p*width up to
    // p*width+width-1.
    std::vector<quint64> keys(n * width);
    for (size_t i = 0; i < width; ++i) {
        const std::vector<quint64> field = m_store.orderKeys(fields[int(i)], rows);
        if (field.empty() && n > 0) {
            // A field without such numbers (a blob): compared value by value.
            const Order order{{}, fields, {}};
            // Ties here fall to row number through less(), and the stable sort keeps equal rows in
            // their incoming order.
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(order, a, b); });
            return RowSequence(rows);
        }
        for (size_t p = 0; p < n; ++p)
            keys[p * width + i] = field[p];
    }
    if (RowSequence packed; sortPacked(keys, width, rows, packed))
        return packed;
    // Positions into rows are sorted rather than the rows themselves, so that ties fall back to
    // the position, which is the reading order.
    std::vector<int> positions(n);
    for (size_t p = 0; p < n; ++p)
        positions[p] = int(p);
    const auto before = [&](int a, int b) {
        const quint64 *x = keys.data() + size_t(a) * width;
        const quint64 *y = keys.data() + size_t(b) * width;
        for (size_t i = 0; i < width; ++i) {
            if (x[i] != y[i])
                return x[i] < y[i];
        }
        return a < b;
    };
    // When the rows are already in this order, the sort and the copy are skipped.
    if (std::is_sorted(positions.begin(), positions.end(), before))
        return RowSequence(rows);
    std::sort(positions.begin(), positions.end(), before);
    std::vector<int> sorted(n);
    for (size_t p = 0; p < n; ++p)
        sorted[p] = rows[size_t(positions[p])];
    return RowSequence(sorted);
}

bool RowOrders::sortPacked(const std::vector<quint64> &keys, size_t width, const std::vector<int> &rows,
                           RowSequence &sorted)
{
    // When every field's numbers and the place in the reading order fit in 64 bits together
    // (texts ranked among a few thousand, months, years), each row becomes one number and
    // the sort compares numbers alone.
    const size_t n = rows.size();
    std::vector<int> bits(width);
    // The low bits of each packed number hold the row's position among rows; they break ties and
    // lead back to the row afterwards.
    int total = std::bit_width(n);
    for (size_t i = 0; i < width; ++i) {
        quint64 highest = 0;
        for (size_t p = 0; p < n; ++p)
            highest = std::max(highest, keys[p * width + i]);
        // Each field gets just the bits its largest number needs. With 1000 rows (10 bits of
        // position), a year up to 2030 (11 bits) and a month up to 12 (4 bits) take 25 bits in
        // all.
        bits[i] = std::bit_width(highest);
        total += bits[i];
    }
    if (total > 64)
        return false;
    std::vector<quint64> packed(n);
    for (size_t p = 0; p < n; ++p) {
        quint64 v = 0;
        for (size_t i = 0; i < width; ++i)
            v = (v << bits[i]) | keys[p * width + i];
        packed[p] = (v << std::bit_width(n)) | p;
    }
    if (!std::is_sorted(packed.begin(), packed.end()))
        std::sort(packed.begin(), packed.end());
    // Masks the position bits: for 1000 rows, 1023.
    const quint64 place = (quint64(1) << std::bit_width(n)) - 1;
    std::vector<int> order(n);
    for (size_t p = 0; p < n; ++p)
        order[p] = rows[size_t(packed[p] & place)];
    sorted = RowSequence(order);
    return true;
}

void RowOrders::activate(const QStringList &names, const QList<int> &fields)
{
    if (fields.isEmpty()) {
        m_active = 0;
        return;
    }
    // A built order is matched by names alone, starting past the reading order; its fields are not
    // compared.
    for (size_t i = 1; i < m_orders.size(); ++i) {
        if (m_orders[i].names == names) {
            m_active = i;
            return;
        }
    }
    Order order{names, fields, {}};
    // A new order is sorted from the reading order's rows, so equal rows keep their reading order.
    order.rows = sort(fields, m_orders[0].rows.toVector());
    m_orders.push_back(std::move(order));
    m_active = m_orders.size() - 1;
}

void RowOrders::insertInto(Order &order, int row, const RowOrders &orders)
{
    // The first place whose row is not before row, found by binary search over blocks and then
    // within one. This needs the order already sorted under less().
    order.rows.insert(order.rows.partitionPoint([&](int a) { return orders.less(order, a, row); }), row);
}

void RowOrders::removeFrom(Order &order, int row, const RowOrders &orders)
{
    // As less() is a strict total order, the row sits exactly at the partition point when present,
    // provided it still holds the version it was placed by; otherwise nothing is erased.
    const size_t position = order.rows.partitionPoint([&](int a) { return orders.less(order, a, row); });
    if (position < order.rows.size() && order.rows[position] == row)
        order.rows.erase(position);
}

void RowOrders::insert(int row)
{
    for (Order &order : m_orders)
        insertInto(order, row, *this);
}

void RowOrders::remove(int row)
{
    for (Order &order : m_orders)
        removeFrom(order, row, *this);
}

std::vector<size_t> RowOrders::takeOutWhereMoved(int row, RowVersion next)
{
    const RowVersion now = m_store.version(row);
    std::vector<size_t> moved;
    for (size_t i = 1; i < m_orders.size(); ++i) {  // the reading order is by row number
        const QList<int> &fields = m_orders[i].fields;
        // An order keeps the row's place when every one of its fields compares equal between the
        // current and next versions. Only the other orders lose the row, and their indexes are
        // returned.
        if (std::all_of(fields.begin(), fields.end(), [&](int f) { return m_store.compare(now, next, f) == 0; }))
            continue;
        // Taken out now, while the store still holds the version that placed the row.
        removeFrom(m_orders[i], row, *this);
        moved.push_back(i);
    }
    return moved;
}

void RowOrders::putBack(int row, const std::vector<size_t> &orders)
{
    // Placed by the version the store holds at this call, so this belongs after the row's change.
    for (size_t i : orders)
        insertInto(m_orders[i], row, *this);
}

bool RowOrders::isActiveAmong(const std::vector<size_t> &orders) const
{
    // Tells the caller whether the row left the active order during the change.
    return std::find(orders.begin(), orders.end(), m_active) != orders.end();
}
