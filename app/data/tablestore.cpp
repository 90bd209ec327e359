/*
 * Holds one table's rows for every view over them. It reads them into a RowStore and a fresh
 * ChangeLog, either from a Firebird table through the client's cursor or from any statement
 * through QSqlQuery. It then keeps the key indexes and every attached StoreObserver in step as
 * rows are added, replaced, taken, placed or dropped. Each change runs in a fixed order between
 * the change log, the row version, the indexes and the views. A reread detaches the views, reads,
 * then attaches them one at a time so later ones can take the orders of earlier ones.
 */
#include "tablestore.h"

#include "dataseterror.h"
#include "firebirdcursor.h"
#include "firebirderror.h"
#include "storeobserver.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

namespace {

// Maps a result column's type to a field kind for a query read without given fields: both floating
// types count as Money, dates and date-times as Date, the three integer widths as Integer, byte
// arrays as Blob, and any other type, bool included, as Text.
FieldDef::Kind kindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldDef::Kind::Money;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldDef::Kind::Date;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return FieldDef::Kind::Integer;
    case QMetaType::QByteArray:
        return FieldDef::Kind::Blob;
    default:
        return FieldDef::Kind::Text;
    }
}

// A given statement is returned as it stands. Only a table named without a statement gets a SELECT
// of its fields' names in their order; e.g. fields CODIGO and NOME of CLIENTES give SELECT CODIGO,
// NOME FROM CLIENTES.
QString selectText(const TableStore::Source &source)
{
    if (!source.sql.isEmpty() || source.table.isEmpty())
        return source.sql;
    QStringList columns;
    for (const FieldDef &field : source.fields)
        columns.append(field.name);
    // No ORDER BY: the orders are built in memory on the typed values, which costs less
    // than the database's sort of whole rows.
    return QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), source.table);
}

} // namespace

// The fields, the attached views and the insert writer are kept. The indexes are destroyed, so a
// RowIndex reference taken from index() must not be used after this.
void TableStore::clear()
{
    m_rows.clear();
    m_changes.clear();
    m_indexes.clear();
    m_loaded = false;
}

// ---- reading ----

void TableStore::read(const QSqlDatabase &db, const Source &source)
{
    try {
        // Only a table named without a statement, on the QIBASE driver, goes through the client's
        // cursor; a statement, or any other driver, goes through QSqlQuery.
        if (source.sql.isEmpty() && !source.table.isEmpty() && db.driverName() == QLatin1String("QIBASE"))
            readTable(db, source);
        else
            readQuery(db, source);
    } catch (...) {
        // A failure on either path leaves the store empty and not loaded before the error goes on.
        clear();
        throw;
    }
    m_rows.shrink();
    // The change log is sized to the rows just read, so every row number from 0 to rowCount() - 1
    // has a status; this runs only after a full read.
    m_changes.reset(size_t(m_rows.rowCount()));
    m_loaded = true;
}

void TableStore::startRows(const QList<FieldDef> &fields)
{
    std::vector<FieldDef::Kind> kinds;
    for (const FieldDef &field : fields)
        kinds.push_back(field.kind);
    // clear() comes before the new fields and kinds are set, so no index or change built over the
    // previous rows survives into the new ones.
    clear();
    m_fields = fields;
    m_rows.setKinds(kinds);
}

void TableStore::rowRead(const Source &source)
{
    // Called after each row is appended, so the count is never 0 here: the callback fires at 1000,
    // 2000 and so on, and not at all for fewer than 1000 rows.
    if (source.progress && m_rows.rowCount() % 1000 == 0)
        source.progress(m_rows.rowCount());
}

void TableStore::readTable(const QSqlDatabase &db, const Source &source)
{
    const QList<FieldDef> &fields = source.fields;
    const int count = int(fields.size());
    try {
        // The statement names the stored fields, in their order.
        FirebirdCursor cursor(db, selectText(source));
        startRows(fields);
        // Values of the field's own kind are stored as the client hands them out; any other
        // is converted as a QVariant, as a query's would be.
        using Type = FirebirdCursor::Type;
        // Holds, per field, the cursor type to read it by, or Other. E.g. a Money field the cursor
        // reports as Text stays Other and goes through value(); Blob fields never match.
        std::vector<Type> direct(size_t(count), Type::Other);
        for (int f = 0; f < count; ++f) {
            const Type type = cursor.type(f);
            const FieldDef::Kind kind = fields[f].kind;
            if ((kind == FieldDef::Kind::Text && type == Type::Text)
                || (kind == FieldDef::Kind::Money && type == Type::Number)
                || (kind == FieldDef::Kind::Date && type == Type::Date)
                || (kind == FieldDef::Kind::Integer && type == Type::Integer))
                direct[size_t(f)] = type;
        }
        RowStore::Writer writer(m_rows);
        while (cursor.next()) {
            for (int f = 0; f < count; ++f) {
                // A null writes nothing for that field in this row.
                if (cursor.isNull(f))
                    continue;
                switch (direct[size_t(f)]) {
                case Type::Text:
                    writer.text(f, cursor.text(f));
                    break;
                case Type::Number:
                    writer.number(f, cursor.number(f));
                    break;
                case Type::Date:
                    writer.julianDay(f, cursor.julianDay(f));
                    break;
                case Type::Integer:
                    writer.integer(f, cursor.integer(f));
                    break;
                default:
                    writer.value(f, cursor.value(f));
                    break;
                }
            }
            m_rows.appendRow(writer.finish());
            rowRead(source);
        }
    } catch (const FirebirdError &error) {
        // The cursor's error becomes the one databaseError builds, the same kind the query path
        // throws.
        throw databaseError(error);
    }
}

void TableStore::readQuery(const QSqlDatabase &db, const Source &source)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(selectText(source)))
        throw databaseError(query.lastError());
    // Each parameter binds to its key with a colon before it, e.g. key CODIGO to :CODIGO.
    for (auto it = source.parameters.cbegin(); it != source.parameters.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw databaseError(query.lastError());

    const QSqlRecord result = query.record();
    QList<FieldDef> fields = source.fields;
    // Without given fields, each result column becomes a field named and typed as the driver
    // reports it; only text fields take a size, the column's length.
    if (fields.isEmpty()) {
        // The result's columns are the stored fields.
        for (int c = 0; c < result.count(); ++c) {
            FieldDef def;
            def.name = result.fieldName(c);
            def.kind = kindOf(result.field(c).metaType());
            def.size = def.kind == FieldDef::Kind::Text ? int(result.field(c).length()) : 0;
            fields.append(def);
        }
    }
    startRows(fields);

    // Fields find their columns by name, so the result may hold them in any order. A field the
    // result lacks gets -1 and reads as an invalid QVariant; e.g. fields CODIGO, NOME over a
    // result of only NOME give [-1, 0].
    std::vector<int> columnOf(size_t(fields.size()));
    for (int f = 0; f < int(fields.size()); ++f)
        columnOf[size_t(f)] = result.indexOf(fields[f].name);
    const auto valueOf = [&](int f) { return columnOf[size_t(f)] >= 0 ? query.value(columnOf[size_t(f)]) : QVariant(); };

    while (query.next()) {
        // Straight from the query into the store, no list between.
        m_rows.appendRow(m_rows.write(valueOf));
        rowRead(source);
    }
    // next() returns false both at the end and on a fetch error; this check tells the two apart so
    // a cut-short read is not kept as complete.
    if (query.lastError().isValid())
        throw databaseError(query.lastError());
}

void TableStore::reread(const QSqlDatabase &db, const Source &source)
{
    // The views leave the store meanwhile and join it again one by one, each taking the
    // orders of those before it.
    const std::vector<StoreObserver *> views = m_views;
    for (StoreObserver *view : views)
        view->rowsRereading();
    m_views.clear();
    try {
        read(db, source);
    } catch (...) {
        // On failure the views are told but not attached again, so the store is left empty with no
        // views.
        for (StoreObserver *view : views)
            view->rereadFailed();
        throw;
    }
    // Each view is attached before it is told, so builtOrders() called from its rowsReread finds
    // only the views rejoined before it: the first finds none.
    for (StoreObserver *view : views) {
        attach(view);
        view->rowsReread();
    }
}

std::optional<QVariantList> TableStore::readRow(const QSqlDatabase &db, const ChangeLog::Target &target,
                                                int row) const
{
    const RowVersion held = m_rows.version(row);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(ChangeLog::rereadStatement(target)))
        throw databaseError(query.lastError());
    // Keys bind by position, in the order of target.keyFields, with the values of the version the
    // row holds now.
    for (int k = 0; k < target.keyFields.size(); ++k)
        query.bindValue(k, m_rows.value(held, target.keyFields[k]));
    if (!query.exec())
        throw databaseError(query.lastError());
    // No row with an error set is a failure; no row without one means the table no longer holds
    // it.
    if (!query.next()) {
        if (query.lastError().isValid())
            throw databaseError(query.lastError());
        return std::nullopt;
    }
    QVariantList values(target.columns.size());
    for (int f = 0; f < int(values.size()); ++f)
        values[f] = query.value(f);
    return values;
}

// ---- views ----

void TableStore::attach(StoreObserver *view)
{
    // Attaching a view already attached does nothing, so no view is told of a change twice.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void TableStore::detach(StoreObserver *view)
{
    // Detaching when no view is attached also empties the store.
    std::erase(m_views, view);
    if (m_views.empty())
        clear();
}

const RowOrders *TableStore::builtOrders(const StoreObserver *asking) const
{
    // The first view other than asking, in the order they were attached.
    for (const StoreObserver *view : m_views) {
        if (view != asking)
            return &view->orders();
    }
    return nullptr;
}

RowIndex &TableStore::index(const QList<int> &fields)
{
    // Indexes match on the exact field list, order included: fields {1, 2} and {2, 1} make two
    // indexes.
    for (const auto &index : m_indexes) {
        if (index->fields() == fields)
            return *index;
    }
    auto index = std::make_unique<RowIndex>(m_rows, fields);
    // A new index holds only the live rows, the same rows take() and place() keep it to
    // afterwards.
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        if (m_changes.isLive(row))
            index->insert(row);
    }
    m_indexes.push_back(std::move(index));
    return *m_indexes.back();
}

// ---- changes of rows ----

int TableStore::add(RowVersion version, Status status)
{
    // The change log takes the row's status before the row is appended, so it is there when
    // indexes and views hear of the row.
    m_changes.addRow(status);
    const int row = m_rows.appendRow(version);
    for (const auto &index : m_indexes)
        index->insert(row);
    for (StoreObserver *view : m_views)
        view->rowAdded(row);
    return row;
}

void TableStore::replace(int row, RowVersion version)
{
    // Only the orders and indexes whose fields change move the row: an edit of other fields
    // leaves it where it is in every view.
    const RowVersion before = m_rows.version(row);
    // Views are told while the row still holds the version in before.
    for (StoreObserver *view : m_views)
        view->rowChanging(row, version);
    std::vector<RowIndex *> rekeyed;
    for (const auto &index : m_indexes) {
        // An index whose key is the same in both versions keeps the row. Any other removes it
        // while the row still holds the old key and inserts it again once the new version is set.
        if (!index->sameKey(before, version)) {
            index->remove(row);
            rekeyed.push_back(index.get());
        }
    }
    m_rows.setVersion(row, version);
    for (RowIndex *index : rekeyed)
        index->insert(row);
    for (StoreObserver *view : m_views)
        view->rowChanged(row);
}

void TableStore::take(int row)
{
    // The reverse of place(): views let go of the row while the indexes still hold it, then the
    // indexes drop it.
    for (StoreObserver *view : m_views)
        view->rowTaken(row);
    for (const auto &index : m_indexes)
        index->remove(row);
}

void TableStore::place(int row)
{
    // Indexes first, then views, so a view told of the row finds it indexed.
    for (const auto &index : m_indexes)
        index->insert(row);
    for (StoreObserver *view : m_views)
        view->rowAdded(row);
}

void TableStore::drop(int row)
{
    // Only a live row is taken, so a row already out of the views and indexes is not taken twice;
    // its version then becomes None.
    if (m_changes.isLive(row))
        take(row);
    m_changes.drop(row);
    m_rows.setVersion(row, RowVersion::None);
}
