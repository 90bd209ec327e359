#pragma once

#include "fielddef.h"

#include <QList>
#include <QString>

// The stored columns of the six tables, in their order, with the labels, formats and masks
// under which every window and report shows them.
namespace Schema {

inline const QString moneyDisplay = QStringLiteral("#,###,##0.00");
inline const QString moneyEdit = QStringLiteral("#0.00");
inline const QString dateFormat = QStringLiteral("dd/MM/yyyy");
inline const QString dateMask = QStringLiteral("!99/99/9999;1;_");

// Throws std::invalid_argument for a table the system does not have.
QList<FieldDef> fields(const QString &table);

// The office's PIX key in PARA_SIS, a column that databases made before it was added do not
// have: read and written only where the database has it.
FieldDef chavePix();

// The columns of a table that later scripts add (sql/160 on), after the stored ones and in
// this order: a database made before a script lacks its column, and the program then reads,
// shows and writes nothing of it. Empty for a table without such columns.
QList<FieldDef> optional(const QString &table);

// A money field with the usual formats.
FieldDef money(const QString &name, const QString &label);
// The same definitions without labels, formats or masks.
QList<FieldDef> plain(QList<FieldDef> fields);

} // namespace Schema
