#pragma once

#include "schema.h"

#include <QString>
#include <QStringList>

// The plain INSERT of a bill with every stored column, bound by position: what the
// benchmarks' baselines and their data generators write.
inline QString insertText()
{
    QStringList columns;
    QStringList marks;
    for (const FieldDef &f : Schema::fields(QStringLiteral("COBRANCA"))) {
        columns.append(f.name);
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO COBRANCA (%1) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}
