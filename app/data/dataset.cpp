/*
 * Presents rows held in a TableStore as a flat Qt table model. Several datasets over the same
 * table may share one store, each with its own RowOrders, filter and view; m_view maps view
 * positions to the store's row numbers. Entered values live in m_buffer until post puts them into
 * the store, where the ChangeLog records them. applyUpdates writes them to the database and
 * commitUpdates makes them final. The store tells each attached dataset of added, taken, changed
 * and reread rows through the row... methods. postAndApply and removeAndApply put the row and the
 * entry back when the database refuses a write.
 */
#include "dataset.h"

#include "connectionrecovery.h"
#include "dataseterror.h"
#include "formatovalor.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace {

// Callers that must tell a null from a value also compare isNull(), as setFieldValue and
// rowWithValues do.
bool sameValue(const QVariant &x, const QVariant &y)
{
    return RowStore::compare(x, y) == 0;
}

} // namespace

Dataset::Dataset(const QString &name, QObject *parent)
    : QAbstractTableModel(parent), m_name(name)
{
    setObjectName(name);
    // Each dataset starts with an empty store of its own; setSource can swap it for another
    // dataset's.
    useStore(std::make_shared<TableStore>());
}

Dataset::~Dataset()
{
    // No signals now: the views over the same rows only forget this one.
    if (isActive())
        m_data->detach(this);
}

void Dataset::useStore(std::shared_ptr<TableStore> store)
{
    m_data = std::move(store);
    // Orders are built over the new store's rows; any built over the old store go with it.
    m_orders = std::make_unique<RowOrders>(m_data->rows());
}

// ---- source and fields ----

void Dataset::setConnectionName(const QString &connectionName)
{
    // Closed first, so no open view stays over rows read through the old connection.
    close();
    m_connectionName = connectionName;
}

void Dataset::setTable(const QString &table, const QList<FieldDef> &fields)
{
    close();
    m_table = table;
    m_sql.clear();
    m_parameters.clear();
    setQuery(fields);
    // setQuery clears m_table, so the name is set again after it; with m_sql cleared, source()
    // reads the table.
    m_table = table;
}

void Dataset::setQuery(const QList<FieldDef> &fields)
{
    close();
    // A store with more than one owner is shared with other views; the new fields must not apply
    // to those rows, so a fresh store is taken.
    if (m_data.use_count() > 1)
        useStore(std::make_shared<TableStore>());  // no longer a view over another's rows
    m_table.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    m_keyFields.clear();
    for (const FieldDef &def : fields) {
        m_fieldIndex.insert(def.name, int(m_fields.size()));
        if (def.key)
            m_keyFields.append(int(m_fields.size()));
        // No calculation, lookup key -1 and no lookup dataset mark a stored field.
        m_fields.push_back({def, {}, -1, nullptr, {}, {}});
    }
    // Stored fields always lead m_fields; calculated and lookup fields are appended after, so an
    // index at or past m_storedCount is never stored.
    m_storedCount = int(m_fields.size());
    // With no fields given, the stored fields are taken from the result when the rows are read.
    m_fieldsFromResult = fields.isEmpty();
}

void Dataset::setSql(const QString &sql, const QVariantMap &parameters)
{
    close();
    m_sql = sql;
    m_parameters = parameters;
}

void Dataset::addCalculatedField(const FieldDef &field, Calculation calculation)
{
    // The new field's index is the field count before it; a name used twice points to the later
    // field.
    m_fieldIndex.insert(field.name, int(m_fields.size()));
    m_fields.push_back({field, std::move(calculation), -1, nullptr, {}, {}});
}

void Dataset::addLookupField(const FieldDef &field, const QString &keyField, Dataset *lookup,
                             const QString &lookupKeyField, const QString &resultField)
{
    // The key field must already exist; an unknown name throws before anything is added.
    const int key = requireField(keyField);
    m_fieldIndex.insert(field.name, int(m_fields.size()));
    m_fields.push_back({field, {}, key, lookup, lookupKeyField, resultField});
}

void Dataset::setSource(Dataset *source)
{
    close();
    // A null source or the dataset itself leaves it closed over its own store.
    if (!source || source == this)
        return;
    // Rows are shared only between datasets of the same named table whose stored fields match in
    // order, name and kind.
    if (source->m_table.isEmpty() || source->m_table != m_table || !sameStoredFields(*source))
        throw DatasetError(QStringLiteral("%1 não pode mostrar os registros de %2: as tabelas diferem.")
                               .arg(m_name, source->m_name));
    useStore(source->m_data);
}

// ---- opening ----

QSqlDatabase Dataset::database() const
{
    return ConnectionRecovery::database(m_connectionName);
}

void Dataset::failed(const DatasetError &error) const
{
    // Marking the connection lost makes the next database() call reopen it first.
    if (error.cause() == DatasetError::Cause::ConnectionLost)
        ConnectionRecovery::lost(m_connectionName);
}

TableStore::Source Dataset::source() const
{
    TableStore::Source source;
    source.table = m_table;
    source.sql = m_sql;
    source.parameters = m_parameters;
    // No fields are sent when they come from the result, so the store takes the result's columns.
    if (!m_fieldsFromResult) {
        for (int f = 0; f < m_storedCount; ++f)
            source.fields.append(m_fields[f].def);
    }
    source.progress = m_readProgress;
    return source;
}

void Dataset::readRows()
{
    try {
        m_data->read(database(), source());
    } catch (const DatasetError &error) {
        failed(error);
        throw;
    }
    // Reached only after a successful read, so the stored fields are never replaced by a failed
    // one.
    takeResultFields();
}

void Dataset::takeResultFields()
{
    // Worked example: no fields given and calculated field X added before opening gives X index 0
    // and m_storedCount 0. A result of A, B, C then gives A, B, C, X, with m_storedCount 3 and X
    // at index 3.
    if (!m_fieldsFromResult)
        return;
    // The result's columns become the stored fields, before any calculated ones.
    std::vector<Field> added(m_fields.begin() + m_storedCount, m_fields.end());
    m_fields.clear();
    for (const FieldDef &def : m_data->fields())
        m_fields.push_back({def, {}, -1, nullptr, {}, {}});
    m_storedCount = int(m_fields.size());
    m_fields.insert(m_fields.end(), added.begin(), added.end());
    m_fieldIndex.clear();
    for (int f = 0; f < int(m_fields.size()); ++f)
        m_fieldIndex.insert(m_fields[f].def.name, f);
}

void Dataset::clearView()
{
    m_orders->reset({});
    m_view.clear();
    m_buffer.clear();
    m_editRow = -1;
    m_current = -1;
    // With no current row, both ends count as reached.
    m_bof = m_eof = true;
}

void Dataset::resolveOrders()
{
    // Another view over the rows has them ordered already: its orders are taken as they are.
    if (const RowOrders *built = m_data->builtOrders(this)) {
        m_orders->adopt(*built);
        activateOrder();
        return;
    }
    // Only live rows, neither deleted nor dead, enter the reading order, in row-number order.
    std::vector<int> reading;
    reading.reserve(size_t(rows().rowCount()));
    for (int r = 0; r < rows().rowCount(); ++r) {
        if (changes().isLive(r))
            reading.push_back(r);
    }
    m_orders->reset(std::move(reading));
    // Activated after the reset, so a named order is built over the new reading order.
    activateOrder();
}

void Dataset::activateOrder()
{
    // With no index names, the reading order stays the active order.
    if (m_indexNames.isEmpty())
        return;
    QList<int> fields;
    // A name unknown now, such as a result column that did not appear, throws here and fails the
    // opening.
    for (const QString &name : std::as_const(m_indexNames))
        fields.append(requireField(name));
    m_orders->activate(m_indexNames, fields);
}

void Dataset::load()
{
    clearView();
    try {
        // A store already loaded for another view is not read again.
        if (!m_data->isLoaded())
            readRows();
        resolveOrders();
        rebuildView();
    } catch (...) {
        clearView();
        // A store that other views still use keeps its rows; only one left unused is emptied.
        if (!m_data->hasViews())
            m_data->clear();
        m_state = State::Inactive;
        throw;
    }
    // Attached only after success, which is why close and the destructor detach only an active
    // dataset.
    m_data->attach(this);
}

void Dataset::open()
{
    if (isActive())
        return;
    // The reset begun here ends in opened() on success and in the catch on failure, so views never
    // stay in a half-begun reset.
    beginResetModel();
    try {
        load();
    } catch (...) {
        endResetModel();
        throw;
    }
    opened();
}

bool Dataset::sameStoredFields(const Dataset &other) const
{
    // Only stored fields are compared, position by position; calculated and lookup fields may
    // differ.
    if (other.m_storedCount != m_storedCount)
        return false;
    for (int f = 0; f < m_storedCount; ++f) {
        if (other.m_fields[f].def.name != m_fields[f].def.name
            || other.m_fields[f].def.kind != m_fields[f].def.kind)
            return false;
    }
    return true;
}

void Dataset::opened()
{
    // The first row becomes current, with bof set; an empty view has no current row and both ends
    // set.
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    m_state = State::Browse;
    endResetModel();
    emit stateChanged(m_state);
    emit currentChanged();
}

void Dataset::close()
{
    if (!isActive())
        return;
    beginResetModel();
    clearView();
    m_data->detach(this);
    m_state = State::Inactive;
    endResetModel();
    emit stateChanged(m_state);
    emit currentChanged();
}

void Dataset::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    // Pending changes would be lost by a reread, so the refresh is refused.
    if (hasPendingUpdates())
        throw DatasetError(QStringLiteral("Há alterações não gravadas em %1.").arg(m_name));
    // The entry is dropped and written changes made final before the rows are replaced.
    cancel();
    commitUpdates();
    try {
        // A server that does not answer leaves the rows as they are.
        ConnectionRecovery::answering(m_connectionName);
        // The rows are read once for every view over them; each keeps its rows by key.
        m_data->reread(database(), source());
    } catch (const DatasetError &error) {
        failed(error);
        throw;
    }
}

QVariantList Dataset::keyOf(int row) const
{
    QVariantList key;
    const RowVersion version = rows().version(row);
    // Key values come from the row's stored version, in m_keyFields order; a table without a key
    // gives an empty list.
    for (int f : std::as_const(m_keyFields))
        key.append(rows().value(version, f));
    return key;
}

Dataset::Place Dataset::place() const
{
    Place place;
    place.position = m_current;
    if (m_current >= 0)
        place.currentKey = keyOf(m_view[m_current]);
    if (m_state == State::Edit)
        place.editKey = keyOf(m_editRow);
    return place;
}

void Dataset::rowsRereading()
{
    // The place is taken while the rows still exist, so rowsReread can find them again by key.
    m_rereadPlace = place();
    // Ended in rowsReread or rereadFailed.
    beginResetModel();
    m_orders->reset({});
    m_view.clear();
}

void Dataset::rereadFailed()
{
    // Closed, as a failed opening leaves a dataset.
    clearView();
    m_state = State::Inactive;
    // Ends the reset begun in rowsRereading, leaving views an empty model.
    endResetModel();
    emit stateChanged(State::Inactive);
    emit currentChanged();
}

void Dataset::rowsReread()
{
    // exchange also clears the held place for the next reread.
    const Place place = std::exchange(m_rereadPlace, {});
    takeResultFields();
    resolveOrders();
    rebuildView();
    // The current row is found again by its key (its place where the table has none).
    int position = -1;
    if (!place.currentKey.isEmpty()) {
        const int row = rowWithValues(m_keyFields, place.currentKey);
        position = row >= 0 ? viewPosition(row) : -1;
    }
    // Worked example: no key and an old position of 7 in a view now 5 rows long gives position 4;
    // an empty view leaves -1.
    if (position < 0 && !m_view.empty())
        position = std::clamp(place.position, 0, int(m_view.size()) - 1);
    m_current = position;
    // A non-empty view has neither end set after a reread.
    m_bof = m_eof = m_view.empty();
    if (m_state == State::Edit) {
        // The entry stays over its row, or goes with it.
        m_editRow = place.editKey.isEmpty() ? -1 : rowWithValues(m_keyFields, place.editKey);
        // The entry keeps its buffer when its row was found again, and is dropped when it was not.
        if (m_editRow < 0) {
            m_buffer.clear();
            m_state = State::Browse;
            emit stateChanged(m_state);
        }
    }
    endResetModel();
    emit currentChanged();
}

// ---- fields ----

int Dataset::fieldIndex(const QString &name) const
{
    // -1 for an unknown name; requireField throws instead.
    return m_fieldIndex.value(name, -1);
}

int Dataset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatasetError(QStringLiteral("%1: campo '%2' não encontrado.").arg(m_name, name));
    return index;
}

const FieldDef &Dataset::field(const QString &name) const
{
    return m_fields[requireField(name)].def;
}

void Dataset::setDisplayFormat(const QString &field, const QString &format)
{
    m_fields[requireField(field)].def.displayFormat = format;
    // Every cell's display text may change with the format, so the whole view is reported; the
    // edit format is not shown by the model, so only formatChanged follows it.
    if (!m_view.empty())
        emit dataChanged(index(0, 0), index(int(m_view.size()) - 1, fieldCount() - 1));
    emit formatChanged();
}

void Dataset::setEditFormat(const QString &field, const QString &format)
{
    m_fields[requireField(field)].def.editFormat = format;
    emit formatChanged();
}

// ---- order and filter ----

void Dataset::setIndexFieldNames(const QString &names)
{
    QStringList list;
    // Split on ';' and trimmed, empty names dropped: " A ; ;B" gives A and B.
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            list.append(name.trimmed());
    }
    // Orders are of stored fields (known before opening unless they come from the result).
    QList<int> fields;
    for (const QString &name : std::as_const(list)) {
        // Before opening, result fields are unknown: the names are kept unchecked and resolved by
        // activateOrder when the rows are loaded.
        if (m_fieldsFromResult && !isActive())
            continue;
        const int f = requireField(name);
        // Calculated and lookup fields cannot order rows.
        if (f >= m_storedCount)
            throw DatasetError(QStringLiteral("%1: '%2' não é um campo gravado.").arg(m_name, name));
        fields.append(f);
    }
    // The names are kept only after every one was checked, so a throw leaves the previous order.
    m_indexNames = list;
    // A closed dataset applies the order when it is loaded.
    if (!isActive())
        return;
    m_orders->activate(list, fields);
    // The view is rebuilt in the new order, with the current row kept where it stays visible.
    refilter();
}

QString Dataset::indexFieldNames() const
{
    return m_indexNames.join(QLatin1Char(';'));
}

void Dataset::setFilter(FilterFactory factory)
{
    // Only stored; the view uses it the next time it is rebuilt.
    m_filterFactory = std::move(factory);
}

bool Dataset::keeps(const RowFilter &filter, int row) const
{
    // With no filter, every row is kept.
    return !filter || filter(storedRecord(row));
}

void Dataset::rebuildView()
{
    const RowFilter filter = currentFilter();
    const RowSequence &ordered = m_orders->active().rows;
    if (!filter) {
        // Unfiltered, the view is the active order as it stands.
        m_view = ordered;
        return;
    }
    // The rows are tested in the order they were read, which is where their values lie in
    // memory, one after the other; then taken in the order of the view.
    std::vector<char> keeps(size_t(rows().rowCount()), 0);
    // keeps is indexed by row number, so rows of the reading order are tested in one pass.
    for (int row : m_orders->reading())
        keeps[size_t(row)] = filter(storedRecord(row));
    std::vector<int> kept;
    for (int row : ordered) {
        if (keeps[size_t(row)])
            kept.push_back(row);
    }
    m_view = RowSequence(kept);
}

void Dataset::refilter()
{
    if (!isActive())
        return;
    // The current row is remembered by row number, as positions change with the rebuild.
    const int row = m_current >= 0 ? m_view[m_current] : -1;
    beginResetModel();
    rebuildView();
    const int position = row >= 0 ? viewPosition(row) : -1;
    // A current row the filter now hides gives way to the first row, with bof set.
    m_current = position >= 0 ? position : (m_view.empty() ? -1 : 0);
    m_bof = position < 0;
    m_eof = m_view.empty();
    endResetModel();
    emit currentChanged();
}

int Dataset::viewPosition(int row) const
{
    // Binary search, valid because the view is always the active order with rows filtered out. -1
    // when the row at its place is another, e.g. a filtered-out row.
    const size_t position = m_view.partitionPoint([&](int a) { return m_orders->less(a, row); });
    return position < m_view.size() && m_view[position] == row ? int(position) : -1;
}

void Dataset::removeFromView(int position)
{
    beginRemoveRows({}, position, position);
    m_view.erase(size_t(position));
    // Worked example: current 3 and position 1 removed gives 2. Current 4 of 5 removed gives 3,
    // the new last row. The only row removed gives -1.
    if (m_current > position || m_current >= int(m_view.size()))
        --m_current;
    endRemoveRows();
}

void Dataset::insertIntoView(int row)
{
    // The row goes where the active order places it; a current row at or after that place moves
    // down one.
    const int position = int(m_view.partitionPoint([&](int a) { return m_orders->less(a, row); }));
    beginInsertRows({}, position, position);
    m_view.insert(size_t(position), row);
    if (m_current >= position)
        ++m_current;
    endInsertRows();
}

// ---- rows told by the store ----

void Dataset::rowAdded(int row)
{
    // Every row enters the orders; the view takes it only when the filter keeps it.
    m_orders->insert(row);
    if (keeps(currentFilter(), row))
        insertIntoView(row);
    // A first row added to an empty view becomes current.
    if (m_current < 0 && !m_view.empty())
        m_current = 0;
    m_bof = m_eof = m_view.empty();
}

void Dataset::rowTaken(int row)
{
    m_orders->remove(row);
    const int position = viewPosition(row);
    if (position >= 0)
        removeFromView(position);
    m_bof = m_eof = m_view.empty();
}

void Dataset::rowChanging(int row, RowVersion next)
{
    // Called before the store changes the row: its old position is held, and it is taken out of
    // the orders where its next version would place it elsewhere.
    m_moving.position = viewPosition(row);
    m_moving.orders = m_orders->takeOutWhereMoved(row, next);
}

void Dataset::rowChanged(int row)
{
    // The held move is cleared so it applies to this change only.
    const Move move = std::exchange(m_moving, {});
    m_orders->putBack(row, move.orders);
    const bool kept = keeps(currentFilter(), row);
    // A row still kept and not moved in the active order stays at its position and is only
    // repainted.
    if (move.position >= 0 && kept && !m_orders->isActiveAmong(move.orders)) {
        emit dataChanged(index(move.position, 0), index(move.position, fieldCount() - 1));
        return;
    }
    // Otherwise it leaves its old position and, if still kept, enters at the new one.
    if (move.position >= 0)
        removeFromView(move.position);
    if (kept)
        insertIntoView(row);
    m_bof = m_eof = m_view.empty();
}

// ---- current row ----

int Dataset::recordCount() const
{
    // Either every live row read or only the rows the filter keeps.
    return m_countsWholeResult ? resultCount() : int(m_view.size());
}

int Dataset::resultCount() const
{
    return int(m_orders->reading().size());
}

void Dataset::setCurrent(int row, bool bof, bool eof)
{
    // currentChanged follows a change of position only; the end flags are set in any case.
    const bool moved = row != m_current;
    m_current = row;
    m_bof = bof || m_view.empty();
    m_eof = eof || m_view.empty();
    if (moved)
        emit currentChanged();
}

bool Dataset::setCurrentRow(int row)
{
    if (!canMove() || row < 0 || row >= int(m_view.size()))
        return false;
    setCurrent(row);
    return true;
}

bool Dataset::first()
{
    if (!canMove())
        return false;
    // On an empty view there is no current row and false is returned.
    setCurrent(m_view.empty() ? -1 : 0, true, false);
    return !m_view.empty();
}

bool Dataset::last()
{
    if (!canMove())
        return false;
    // An empty view gives -1.
    setCurrent(int(m_view.size()) - 1, false, true);
    return !m_view.empty();
}

bool Dataset::next()
{
    if (!canMove())
        return false;
    // At the last row, next only sets eof and does not move.
    if (m_current + 1 >= int(m_view.size())) {
        m_eof = true;
        return false;
    }
    setCurrent(m_current + 1);
    return true;
}

bool Dataset::prior()
{
    if (!canMove())
        return false;
    // At the first row, or with none, prior only sets bof.
    if (m_current <= 0) {
        m_bof = true;
        return false;
    }
    setCurrent(m_current - 1);
    return true;
}

bool Dataset::locate(const QString &field, const QVariant &value)
{
    return locate(QStringList{field}, QVariantList{value});
}

bool Dataset::locate(const QStringList &fields, const QVariantList &values)
{
    // Field and value lists of different lengths find nothing.
    if (!canMove() || fields.size() != values.size())
        return false;
    QList<int> indexes;
    QVariantList wanted;
    try {
        for (int i = 0; i < fields.size(); ++i) {
            const int f = requireField(fields[i]);
            indexes.append(f);
            // Values are converted to the field's kind, so the text "12" finds integer 12.
            wanted.append(toFieldValue(m_fields[f].def.kind, values[i]));
        }
    } catch (const DatasetError &) {
        // A value failing conversion ends the search false instead of throwing.
        return false;  // a value that no row can hold
    }
    const auto matches = [&](int position) {
        for (int i = 0; i < indexes.size(); ++i) {
            if (!sameValue(value(position, indexes[i]), wanted[i]))
                return false;
        }
        return true;
    };

    // Fields that lead the order are found by halving; others by reading the view.
    const QList<int> &orderFields = m_orders->active().fields;
    // Halving needs stored fields that are exactly the leading fields of the active order, in the
    // same sequence. With order A;B, locate(A) halves, while locate(B) and locate(B, A) read the
    // view.
    const bool leading = std::all_of(indexes.begin(), indexes.end(), [&](int f) {
        return f < m_storedCount;
    }) && orderFields.mid(0, indexes.size()) == indexes;
    int found = -1;
    if (leading) {
        // The partition point is the first row not less than the wanted values, so a match there
        // is the first in the view, as the scan also finds.
        const int position = int(m_view.partitionPoint([&](int row) {
            const RowVersion v = rows().version(row);
            for (int i = 0; i < indexes.size(); ++i) {
                const int c = rows().compare(v, indexes[i], wanted[i]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        }));
        if (position < int(m_view.size()) && matches(position))
            found = position;
    } else {
        for (int position = 0; position < int(m_view.size()); ++position) {
            if (matches(position)) {
                found = position;
                break;
            }
        }
    }
    if (found < 0)
        return false;
    setCurrent(found);
    return true;
}

bool Dataset::findNearest(const QString &text)
{
    const QList<int> &orderFields = m_orders->active().fields;
    if (!canMove() || orderFields.isEmpty() || m_view.empty())
        return false;
    // Only the first order field is searched.
    const int f = orderFields.first();
    QVariant wanted;
    try {
        wanted = toFieldValue(m_fields[f].def.kind, text);
    } catch (const DatasetError &) {
        // Text that does not convert to the field's kind is compared as text.
        wanted = text;
    }
    const size_t nearest = m_view.partitionPoint([&](int row) {
        return rows().compare(rows().version(row), f, wanted) < 0;
    });
    // Past the last row, the last row becomes current. With an order by name and "M", the first
    // row whose name is not less than "M" is taken, or the last row when all are less.
    const int position = std::min(int(nearest), int(m_view.size()) - 1);
    setCurrent(position);
    return true;
}

int Dataset::rowWithValues(const QList<int> &fields, const QVariantList &values) const
{
    const bool stored = std::all_of(fields.begin(), fields.end(), [&](int f) { return f < m_storedCount; });
    const bool hasNull = std::any_of(values.begin(), values.end(), [](const QVariant &v) { return v.isNull(); });
    // The index on the fields is used only for stored fields and values with no null.
    if (stored && !hasNull && !fields.isEmpty()) {
        RowIndex &rows = rowIndex(fields);
        // With no key made from the values, no row can match.
        const std::optional<RowIndex::Key> key = rows.keyOf(values);
        return key ? rows.find(*key) : -1;
    }
    // A calculated field, or a null searched for (a table without a key): the rows are read.
    for (int row : m_orders->reading()) {
        // Rows are scanned in reading order, so the first match there is returned; a null matches
        // only a null.
        const Record record = storedRecord(row);
        bool equal = true;
        for (int i = 0; i < fields.size() && equal; ++i) {
            const QVariant v = record.value(fields[i]);
            equal = v.isNull() == values[i].isNull() && sameValue(v, values[i]);
        }
        if (equal)
            return row;
    }
    return -1;
}

QVariant Dataset::lookup(const QString &keyField, const QVariant &key,
                         const QString &resultField) const
{
    // A null key finds nothing.
    if (!isActive() || key.isNull())
        return {};
    const int result = fieldIndex(resultField);
    const int keyIndex = fieldIndex(keyField);
    // Unknown names give null here instead of throwing.
    if (result < 0 || keyIndex < 0)
        return {};
    const int row = rowWithValues({keyIndex}, {key});
    if (row < 0)
        return {};
    return storedRecord(row).value(result);
}

// ---- values ----

Record Dataset::currentRecord() const
{
    // During an entry, the buffer is the record, so calculated fields see the entered values.
    if (m_state == State::Edit || m_state == State::Insert)
        return Record(*this, m_buffer);
    return Record(*this, rows(), m_current >= 0 ? rows().version(m_view[m_current]) : RowVersion::None);
}

QVariant Dataset::calculatedValue(int field, const Record &record) const
{
    const Field &f = m_fields[field];
    if (f.calculation)
        return f.calculation(record);
    // A lookup field reads its key from this record's stored field and asks the other dataset for
    // the result field.
    if (f.lookup && f.lookupKey >= 0)
        return f.lookup->lookup(f.lookupKeyField, record.stored(f.lookupKey), f.lookupResultField);
    return {};
}

QVariant Dataset::fieldValue(int field) const
{
    const bool entry = m_state == State::Edit || m_state == State::Insert;
    // Outside an entry, with no current row, every field reads null; in Insert the buffer is read
    // even with no current row.
    if ((!entry && m_current < 0) || field < 0 || field >= fieldCount())
        return {};
    return currentRecord().value(field);
}

QVariant Dataset::fieldValue(const QString &name) const
{
    return fieldValue(requireField(name));
}

QString Dataset::displayText(const QString &name) const
{
    const int f = requireField(name);
    return m_fields[f].def.shownText(fieldValue(f));
}

QString Dataset::editText(const QString &name) const
{
    const int f = requireField(name);
    return m_fields[f].def.text(fieldValue(f), m_fields[f].def.editFormat);
}

QVariant Dataset::value(int row, int field) const
{
    return record(row).value(field);
}

QString Dataset::displayText(int row, int field) const
{
    return m_fields[field].def.shownText(value(row, field));
}

Record Dataset::record(int row) const
{
    // The row under edit shows the buffer in the model as well; a row being inserted is not in the
    // view.
    if (row == m_current && m_state == State::Edit)
        return Record(*this, m_buffer);
    return storedRecord(m_view[row]);
}

QVariant Dataset::toFieldValue(FieldDef::Kind kind, const QVariant &value)
{
    // A null stays null for every kind.
    if (value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    // Text is trimmed for parsing; the Text kind keeps the value untrimmed.
    const QString text = isText ? value.toString().trimmed() : QString();
    switch (kind) {
    case FieldDef::Kind::Text:
        return value.toString();
    case FieldDef::Kind::Money: {
        if (!isText)
            return value.toDouble();
        // Empty text is a null amount, not zero.
        if (text.isEmpty())
            return {};
        bool ok = false;
        const double number = LeValor(text, &ok);
        if (!ok)
            throw DatasetError(MensagemNaoNumerico(text));
        return number;
    }
    case FieldDef::Kind::Date: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        if (!isText)
            return value.toDate();
        // Text with no digit is a null date; other text must be a valid date in dd/MM/yyyy or it
        // throws.
        if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            return {};  // an empty mask
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            throw DatasetError(QStringLiteral("'%1' não é uma data válida").arg(text));
        return date;
    }
    case FieldDef::Kind::Integer: {
        if (!isText)
            return value.toInt();
        // Empty text is a null integer; text such as "12a" throws.
        if (text.isEmpty())
            return {};
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok)
            throw DatasetError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
        return number;
    }
    case FieldDef::Kind::Blob:
        return value.toByteArray();
    }
    // Reached only for a kind outside the cases above.
    return value;
}

// ---- editing ----

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void Dataset::edit()
{
    // Already in an entry: nothing changes.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!isActive())
        throw DatasetError(QStringLiteral("%1 está fechado.").arg(m_name));
    // An empty view has no row to edit, so an insert is started instead.
    if (m_view.empty()) {
        append();
        return;
    }
    m_editRow = m_view[m_current];
    // The buffer starts as a copy of the current row's stored values.
    m_buffer = rows().values(rows().version(m_editRow));
    setState(State::Edit);
}

void Dataset::append()
{
    if (!isActive())
        throw DatasetError(QStringLiteral("%1 está fechado.").arg(m_name));
    // An entry starts only from Browse.
    if (m_state != State::Browse)
        throw DatasetError(QStringLiteral("%1 já tem um registro em edição.").arg(m_name));
    // A new entry holds one null per stored field.
    m_buffer = QVariantList(m_storedCount);
    m_editRow = -1;
    setState(State::Insert);
    emit currentChanged();
}

void Dataset::setFieldValue(const QString &name, const QVariant &value)
{
    setFieldValue(requireField(name), value);
}

void Dataset::setFieldValue(int field, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatasetError(QStringLiteral("%1 não está em modo de edição ou inclusão.").arg(m_name));
    // Only stored fields take values; calculated and lookup fields are refused.
    if (field < 0 || field >= m_storedCount)
        throw DatasetError(QStringLiteral("%1: o campo %2 não pode ser alterado.")
                               .arg(m_name, field < 0 ? QString() : m_fields[field].def.name));
    const QVariant converted = toFieldValue(m_fields[field].def.kind, value);
    QVariant &slot = m_buffer[field];
    // A value that is the same, null or not, changes nothing and signals nothing.
    if (slot.isNull() == converted.isNull() && sameValue(slot, converted))
        return;
    slot = converted;
    // Only an edited row is in the view and needs repainting.
    if (m_state == State::Edit && m_current >= 0)
        emit dataChanged(index(m_current, 0), index(m_current, fieldCount() - 1));
    emit fieldChanged(field);
}

int Dataset::addBeforePost(std::function<void()> check)
{
    // Ids start at 1 and never repeat; the checks run in QHash order, not the order they were
    // added.
    m_beforePost.insert(++m_nextCheckId, std::move(check));
    return m_nextCheckId;
}

void Dataset::removeBeforePost(int id)
{
    m_beforePost.remove(id);
}

void Dataset::checkEntry() const
{
    // A check refuses the entry by throwing.
    for (const auto &check : std::as_const(m_beforePost))
        check();
    // Qt's driver would send a null key as an empty text: a key must have a value.
    for (int f : std::as_const(m_keyFields)) {
        if (m_buffer.at(f).isNull())
            throw DatasetError(QStringLiteral("O campo '%1' deve ter um valor.")
                                   .arg(m_fields[f].def.displayLabel()));
    }
}

Dataset::Undo Dataset::postRow()
{
    Undo undo;
    undo.state = m_state;
    // Outside an entry the returned Undo has row -1, so undo() does nothing with it.
    if (m_state != State::Edit && m_state != State::Insert)
        return undo;
    checkEntry();
    // Written changes are made final first, so the snapshot and undo hold only this post.
    if (changes().hasApplied())
        commitUpdates();  // what was written is the database's now

    // A new row takes the next row number, the count before it is added.
    const int row = m_state == State::Insert ? rows().rowCount() : m_editRow;
    // The snapshot is taken before the store changes, so undo can put the row back.
    undo.change = changes().snapshot(row, rows());
    undo.buffer = m_buffer;
    undo.editRow = m_editRow;
    undo.currentRow = m_current >= 0 ? m_view[m_current] : -1;

    if (m_state == State::Insert) {
        m_data->add(rows().write(m_buffer), Status::Inserted);
        changes().logInsert(row);
    } else if (!rows().equals(rows().version(row), m_buffer)) {
        // An edit that changed no value logs nothing and writes nothing.
        changes().logChange(row, rows().version(row));
        m_data->replace(row, rows().write(m_buffer));
    }
    m_buffer.clear();
    m_editRow = -1;
    // The posted row may have moved or been filtered out; then the current position stays, within
    // the view.
    const int position = viewPosition(row);
    m_current = position >= 0 ? position : std::min(m_current, int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    setState(State::Browse);
    emit currentChanged();
    return undo;
}

void Dataset::post()
{
    postRow();
}

void Dataset::undo(const Undo &undo)
{
    const int row = undo.change.row;
    // Nothing was posted.
    if (row < 0)
        return;
    // A live row leaves every view before its old version comes back; a new row beyond the count
    // was never added.
    if (row < rows().rowCount() && changes().isLive(row))
        m_data->take(row);
    changes().restore(undo.change, rows());
    // Placed again only when the restored row is live.
    if (changes().isLive(row))
        m_data->place(row);
    m_buffer = undo.buffer;
    m_editRow = undo.editRow;
    // The row current before the post is found again by number, or the nearest position is kept.
    const int position = undo.currentRow >= 0 ? viewPosition(undo.currentRow) : -1;
    m_current = position >= 0 ? position : std::min(m_current, int(m_view.size()) - 1);
    if (m_current < 0 && !m_view.empty())
        m_current = 0;
    m_bof = m_eof = m_view.empty();
    setState(undo.state);
    emit currentChanged();
}

void Dataset::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // An edited row showed the buffer, so it is repainted with its stored values.
    const bool editing = m_state == State::Edit;
    m_buffer.clear();
    m_editRow = -1;
    setState(State::Browse);
    if (editing && m_current >= 0)
        emit dataChanged(index(m_current, 0), index(m_current, fieldCount() - 1));
    emit currentChanged();
}

void Dataset::remove()
{
    // During an insert there is no stored row to delete; the entry just goes.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // An edit is dropped before its row is deleted.
    cancel();
    if (!isActive() || m_current < 0)
        throw DatasetError(QStringLiteral("%1 não tem registro para excluir.").arg(m_name));
    // Written changes are made final first, as in postRow.
    if (changes().hasApplied())
        commitUpdates();
    const int row = m_view[m_current];
    // The row leaves every view before the deletion is logged.
    m_data->take(row);
    // A new row deleted before being written needs no statement and loses its version.
    if (changes().logDelete(row, rows().version(row)))
        rows().setVersion(row, RowVersion::None);
    // Keeps the current position within the shrunk view.
    m_current = std::min(std::max(m_current, 0), int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    emit currentChanged();
}

// ---- held changes ----

bool Dataset::hasPendingUpdates() const
{
    return changes().hasPending();
}

ChangeLog::Target Dataset::target() const
{
    ChangeLog::Target t;
    t.table = m_table;
    for (int f = 0; f < m_storedCount; ++f)
        t.columns.append(m_fields[f].def.name);
    t.keyFields = m_keyFields;
    return t;
}

void Dataset::applyUpdates()
{
    if (!hasPendingUpdates())
        return;
    if (m_table.isEmpty())
        throw DatasetError(QStringLiteral("%1 não grava alterações.").arg(m_name));
    const std::vector<int> pending = changes().pending();
    // A store with its own writer for new rows writes such a row alone, so a new row among other
    // pending changes is refused.
    const bool newRows = m_data->insertWriter()
        && std::any_of(pending.begin(), pending.end(),
                       [this](int row) { return changes().status(row) == Status::Inserted; });
    if (newRows && pending.size() != 1)
        throw DatasetError(QStringLiteral("%1: um registro novo é gravado sozinho.").arg(m_name));
    try {
        // The connection, opened again first if it was lost: for the table's own writer too.
        const QSqlDatabase db = database();
        if (newRows)
            applyNewRow(pending.front());
        else
            changes().apply(db, rows(), target());
    } catch (const DatasetError &error) {
        failed(error);
        throw;
    }
}

void Dataset::applyNewRow(int row)
{
    const QVariantList stored = m_data->insertWriter()(rows().values(rows().version(row)));
    // What the writer wrote counts as applied, to be made final by commitUpdates.
    changes().markApplied();
    // When the database kept the values as sent, nothing changes in the views.
    if (rows().equals(rows().version(row), stored))
        return;
    // What the database gave (a number) is held, and the row placed by it in every view.
    const int current = m_current >= 0 ? m_view[m_current] : -1;
    // The stored values replace the row in every view, which may move it in the order.
    m_data->replace(row, rows().write(stored));
    const int position = current >= 0 ? viewPosition(current) : -1;
    if (position >= 0)
        m_current = position;
    emit currentChanged();
}

void Dataset::commitUpdates()
{
    changes().commit(rows());
}

void Dataset::cancelUpdates()
{
    cancel();
    // The current row is remembered by number; a cancelled new row is gone, and then the first row
    // becomes current.
    const int currentRow = m_current >= 0 ? m_view[m_current] : -1;
    changes().cancel(
        rows(), [&](int row) { m_data->take(row); }, [&](int row) { m_data->place(row); });
    const int position = currentRow >= 0 ? viewPosition(currentRow) : -1;
    m_current = position >= 0 ? position : (m_view.empty() ? -1 : 0);
    m_bof = m_eof = m_view.empty();
    emit currentChanged();
}

void Dataset::postAndApply()
{
    // The Undo lets any failure put the row and the entry back as before the post, so the user can
    // try again.
    const Undo posted = postRow();
    try {
        applyUpdates();
    } catch (const ChangeLog::StaleRow &stale) {
        undo(posted);
        // The row edited is read again: changed, the entry gives way to what is stored now;
        // gone, the row leaves every view with the entry.
        if (m_state == State::Edit && stale.row == m_editRow && !m_keyFields.isEmpty()) {
            // A row still stored was changed by another user; none stored means it was deleted.
            if (const std::optional<QVariantList> stored = readStored(stale.row)) {
                replaceStored(stale.row, *stored);
                throw DatasetError(
                    QStringLiteral("O registro não foi gravado: ele foi alterado por outro usuário."),
                    DatasetError::Cause::Changed);
            }
            dropRow(stale.row);
            throw deletedError();
        }
        // Other refused rows, or a table without a key, just pass the error on.
        throw;
    } catch (const DatasetError &) {
        undo(posted);
        throw;
    }
    // Reached only when every change was written.
    commitUpdates();
}

DatasetError Dataset::deletedError()
{
    return DatasetError(QStringLiteral("Este registro foi excluído por outro usuário."),
                        DatasetError::Cause::Deleted);
}

void Dataset::rereadCurrent()
{
    // Only a current row in Browse of a keyed table can be found again.
    if (m_state != State::Browse || m_current < 0 || m_table.isEmpty() || m_keyFields.isEmpty())
        return;
    const int row = m_view[m_current];
    if (changes().status(row) != Status::Unchanged)
        return;  // a change of this program's not yet written stays as it is
    const std::optional<QVariantList> stored = readStored(row);
    // The row is no longer in the table.
    if (!stored) {
        dropRow(row);
        throw deletedError();
    }
    // A row unchanged in the database is left alone.
    if (!rows().equals(rows().version(row), *stored))
        replaceStored(row, *stored);
}

void Dataset::rereadRow(const QVariantList &key)
{
    if (m_state != State::Browse || m_table.isEmpty() || m_keyFields.isEmpty())
        return;
    const int row = rowWithValues(m_keyFields, key);
    // A row unknown here, or one with a change not yet written, is left as it is.
    if (row < 0 || changes().status(row) != Status::Unchanged)
        return;
    // The current row is remembered by number, as the change may move it.
    const int current = m_current >= 0 ? m_view[m_current] : -1;
    const std::optional<QVariantList> stored = readStored(row);
    if (!stored)
        m_data->drop(row);
    else if (!rows().equals(rows().version(row), *stored))
        m_data->replace(row, rows().write(*stored));
    else
        return;
    // The current row is found again after the row moved; a dropped row leaves the position to be
    // kept within the view.
    if (current >= 0) {
        const int position = viewPosition(current);
        if (position >= 0)
            m_current = position;
    }
    if (m_current >= int(m_view.size()))
        m_current = int(m_view.size()) - 1;
    m_bof = m_eof = m_view.empty();
    emit currentChanged();
}

std::optional<QVariantList> Dataset::readStored(int row) const
{
    try {
        // No value means the table no longer holds the row.
        return m_data->readRow(database(), target(), row);
    } catch (const DatasetError &error) {
        failed(error);
        throw;
    }
}

// The row takes the values read again, in every view over the rows (an entry of this view
// is dropped), and stays current here.
void Dataset::replaceStored(int row, const QVariantList &values)
{
    // The entry is dropped first, as its buffer no longer matches the row.
    cancel();
    m_data->replace(row, rows().write(values));
    const int position = viewPosition(row);
    if (position >= 0)
        m_current = position;
    m_bof = m_eof = m_view.empty();
    emit currentChanged();
}

// A row the table holds no more leaves every view (an entry of this view with it); here the
// row that took its place becomes current, or the one before when it was the last.
void Dataset::dropRow(int row)
{
    cancel();
    m_data->drop(row);
    // Dropping may empty the current position; the first row then becomes current.
    if (m_current < 0 && !m_view.empty())
        m_current = 0;
    m_bof = m_eof = m_view.empty();
    emit currentChanged();
}

void Dataset::removeAndApply()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (changes().hasApplied())
        commitUpdates();
    // The snapshot is taken before remove() changes the row, so undo can bring it back.
    Undo removed;
    if (m_current >= 0) {
        removed.change = changes().snapshot(m_view[m_current], rows());
        removed.currentRow = removed.change.row;
    }
    remove();
    try {
        applyUpdates();
    } catch (const ChangeLog::StaleRow &) {
        // Without a key, the row is found by every old value, so a refusal may mean a change: the
        // row comes back.
        if (m_keyFields.isEmpty()) {
            undo(removed);
            throw;
        }
        // Found by its key alone: another user deleted the row. It is gone, as asked.
        changes().markApplied();
        // The deletion is taken as done, so commit drops the row from the store.
        commitUpdates();
        throw deletedError();
    } catch (const DatasetError &) {
        // Any other failure brings the row back.
        undo(removed);
        throw;
    }
    commitUpdates();
}

// ---- model ----

int Dataset::rowCount(const QModelIndex &parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : int(m_view.size());
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    // Out-of-range indexes, as during a reset, give null.
    if (!index.isValid() || index.row() >= int(m_view.size()) || index.column() >= fieldCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const FieldDef::Kind kind = m_fields[index.column()].def.kind;
        // Numbers align right, other kinds left.
        if (kind == FieldDef::Kind::Money || kind == FieldDef::Kind::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Column headers show the field's display label; other headers follow the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < fieldCount())
        return m_fields[section].def.displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}
