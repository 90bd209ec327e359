#include "roworders.h"

#include <algorithm>

RowOrders::RowOrders(const RowStore &store) : m_store(store), m_orders(1) {}

void RowOrders::reset(std::vector<int> rows)
{
    m_orders.resize(1);
    m_orders[0].rows = std::move(rows);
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
    return a < b;
}

void RowOrders::sort(Order &order) const
{
    // Rows read with the database's ORDER BY usually come sorted already, but its collation
    // may differ from ours (trailing blanks, some letters): its order is only trusted once
    // checked.
    const auto byOrder = [&](int a, int b) { return less(order, a, b); };
    if (!std::is_sorted(order.rows.begin(), order.rows.end(), byOrder))
        std::sort(order.rows.begin(), order.rows.end(), byOrder);
}

void RowOrders::activate(const QStringList &names, const QList<int> &fields)
{
    if (fields.isEmpty()) {
        m_active = 0;
        return;
    }
    for (size_t i = 1; i < m_orders.size(); ++i) {
        if (m_orders[i].names == names) {
            m_active = i;
            return;
        }
    }
    Order order{names, fields, m_orders[0].rows};
    sort(order);
    m_orders.push_back(std::move(order));
    m_active = m_orders.size() - 1;
}

void RowOrders::insert(int row)
{
    for (Order &order : m_orders) {
        const auto it = std::lower_bound(order.rows.begin(), order.rows.end(), row,
                                         [&](int a, int b) { return less(order, a, b); });
        order.rows.insert(it, row);
    }
}

void RowOrders::remove(int row)
{
    for (Order &order : m_orders) {
        const auto it = std::lower_bound(order.rows.begin(), order.rows.end(), row,
                                         [&](int a, int b) { return less(order, a, b); });
        if (it != order.rows.end() && *it == row)
            order.rows.erase(it);
    }
}
