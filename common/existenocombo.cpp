// The one common routine that reads a window's control; it lives with the window helpers so
// that the routines of fFunc need no widgets.
#include "fFunc.h"

#include <QComboBox>

bool ExisteNoCombo(const QString &texto, const QComboBox *combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == texto)
            return true;
    }
    return false;
}
