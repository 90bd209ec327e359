#pragma once

#include "rowsequence.h"
#include "rowstore.h"

#include <QList>
#include <QStringList>
#include <vector>

// The orders of a dataset's rows: the reading order and one per list of fields asked for,
// each the row numbers of every live row, sorted by the fields' typed values (nulls first,
// ties by row number, so that equal rows keep their reading order). Orders once built are
// kept up to date row by row, so switching back to one costs no sort.
class RowOrders
{
public:
    struct Order {
        QStringList names;
        QList<int> fields;
        RowSequence rows;
    };

    explicit RowOrders(const RowStore &store);

    // Starts again with the reading order of rows (ascending) and no other order.
    void reset(std::vector<int> rows);
    // Starts again with the orders other holds (over the same store), the reading one active:
    // a view opening over rows another view has ordered sorts nothing it already sorted.
    void adopt(const RowOrders &other);
    // Makes the order of fields the active one, building it when new; names identify it.
    void activate(const QStringList &names, const QList<int> &fields);

    const Order &active() const { return m_orders[m_active]; }
    const RowSequence &reading() const { return m_orders[0].rows; }

    // a before b in the order.
    bool less(const Order &order, int a, int b) const;
    bool less(int a, int b) const { return less(active(), a, b); }

    // A row placed in, or taken out of, every order (taken out before its values change).
    void insert(int row);
    void remove(int row);
    // For a row about to hold next: takes it out of the orders where its place may change
    // (those over a field whose value changes) and says which; putBack() places it again.
    std::vector<size_t> takeOutWhereMoved(int row, RowVersion next);
    void putBack(int row, const std::vector<size_t> &orders);
    bool isActiveAmong(const std::vector<size_t> &orders) const;

private:
    RowSequence sort(const QList<int> &fields, std::vector<int> rows) const;
    static bool sortPacked(const std::vector<quint64> &keys, size_t width, const std::vector<int> &rows,
                           RowSequence &sorted);
    static void insertInto(Order &order, int row, const RowOrders &orders);
    static void removeFrom(Order &order, int row, const RowOrders &orders);

    const RowStore &m_store;
    std::vector<Order> m_orders;  // [0] is the reading order
    size_t m_active = 0;
};
