#pragma once

#include "rowstore.h"

class RowOrders;

// What a TableStore tells each view over its rows (Dataset is one): a row placed or taken,
// a row about to take a new version and placed again after, and the rows read again. Each
// view keeps its own orders, filter and current row up to date from these; the store knows
// nothing else of it.
class StoreObserver
{
public:
    // A row entered the store's rows (new, or back after an undo), or left them (deleted, or
    // before it changes back).
    virtual void rowAdded(int row) = 0;
    virtual void rowTaken(int row) = 0;
    // A live row takes the version next: told before, while it still holds the old one, and
    // after.
    virtual void rowChanging(int row, RowVersion next) = 0;
    virtual void rowChanged(int row) = 0;

    // The rows are read again: every view lets go of them first; then each, in the order
    // they joined, places itself over the new rows, or closes when the read failed.
    virtual void rowsRereading() = 0;
    virtual void rowsReread() = 0;
    virtual void rereadFailed() = 0;

    // The orders the view has built over the rows, which a view that opens over them takes
    // as they are.
    virtual const RowOrders &orders() const = 0;

protected:
    ~StoreObserver() = default;
};
