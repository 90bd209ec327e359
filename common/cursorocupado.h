#pragma once

#include <QApplication>

// The hourglass for the length of a handler that opens a window or works on the database,
// restored also when the handler leaves early or throws.
struct CursorOcupado
{
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;
};
