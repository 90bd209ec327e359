#include "dataset.h"

#include "dataseterror.h"
#include "formatovalor.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Nulls first; texts as stored (code units, case counts); other kinds by value.
int compareValues(const QVariant &x, const QVariant &y)
{
    if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString) {
        // The common case first; a null text variant holds a null QString.
        const QString &a = *static_cast<const QString *>(x.constData());
        const QString &b = *static_cast<const QString *>(y.constData());
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
        return QString::compare(a, b);
    }
    const bool xNull = x.isNull();
    const bool yNull = y.isNull();
    if (xNull || yNull)
        return xNull == yNull ? 0 : (xNull ? -1 : 1);
    const int type = x.typeId();
    if (type == y.typeId()) {
        switch (type) {
        case QMetaType::QString:
            return QString::compare(*static_cast<const QString *>(x.constData()),
                                    *static_cast<const QString *>(y.constData()));
        case QMetaType::Double: {
            const double a = *static_cast<const double *>(x.constData());
            const double b = *static_cast<const double *>(y.constData());
            return a < b ? -1 : (b < a ? 1 : 0);
        }
        case QMetaType::QDate: {
            const QDate &a = *static_cast<const QDate *>(x.constData());
            const QDate &b = *static_cast<const QDate *>(y.constData());
            return a < b ? -1 : (b < a ? 1 : 0);
        }
        case QMetaType::QByteArray:
            return x.toByteArray().compare(y.toByteArray());
        default:
            break;
        }
    }
    if (x.canConvert<double>() && y.canConvert<double>() && type != QMetaType::QString
        && y.typeId() != QMetaType::QString) {
        const double a = x.toDouble();
        const double b = y.toDouble();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    return QString::compare(x.toString(), y.toString());
}

bool sameValue(const QVariant &x, const QVariant &y)
{
    return compareValues(x, y) == 0;
}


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

const QVariantList &emptyValues()
{
    static const QVariantList values;
    return values;
}

} // namespace

QString databaseMessage(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.contains(QLatin1String("Cannot transliterate character"), Qt::CaseInsensitive))
        text = QStringLiteral("O texto contém um caractere que o banco de dados não aceita.\n")
            + text;
    return text;
}

// What a post or a removal changed, to put it back when the database refuses it.
struct Dataset::Undo {
    int row = -1;
    QVariantList values;
    RowStatus status = RowStatus::Dead;
    bool hadOriginal = false;
    QVariantList original;
    std::vector<int> log;
    State state = State::Browse;
    QVariantList buffer;
    int editRow = -1;
    int currentRow = -1;  // the row itself, not its place in the view
};

Dataset::Dataset(const QString &name, QObject *parent)
    : QAbstractTableModel(parent), m_name(name)
{
    setObjectName(name);
    m_orderNames.push_back({});
    m_orders.push_back({});
}

Dataset::~Dataset()
{
    for (Dataset *other : std::as_const(m_sharing))
        other->m_sharing.removeAll(this);
}

// ---- source and fields ----

void Dataset::setConnectionName(const QString &connectionName)
{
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
    m_table = table;
}

void Dataset::setQuery(const QList<FieldDef> &fields)
{
    close();
    m_table.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    m_keyFields.clear();
    for (const FieldDef &def : fields) {
        m_fieldIndex.insert(def.name, int(m_fields.size()));
        if (def.key)
            m_keyFields.append(int(m_fields.size()));
        m_fields.push_back({def, {}, -1, nullptr, {}, {}});
    }
    m_storedCount = int(m_fields.size());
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
    m_fieldIndex.insert(field.name, int(m_fields.size()));
    m_fields.push_back({field, std::move(calculation), -1, nullptr, {}, {}});
}

void Dataset::addLookupField(const FieldDef &field, const QString &keyField, Dataset *lookup,
                             const QString &lookupKeyField, const QString &resultField)
{
    const int key = requireField(keyField);
    m_fieldIndex.insert(field.name, int(m_fields.size()));
    m_fields.push_back({field, {}, key, lookup, lookupKeyField, resultField});
}

void Dataset::shareWritesWith(Dataset *other)
{
    if (other == this || m_sharing.contains(other))
        return;
    m_sharing.append(other);
    other->m_sharing.append(this);
}

// ---- opening ----

QSqlDatabase Dataset::database() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        throw DatasetError(QStringLiteral("Não há conexão aberta com o banco de dados."));
    return db;
}

QString Dataset::selectText() const
{
    if (!m_sql.isEmpty() || m_table.isEmpty())
        return m_sql;
    QStringList columns;
    for (int f = 0; f < m_storedCount; ++f)
        columns.append(m_fields[f].def.name);
    // Rows that come in the order in force need no sort here, only a check.
    QString text = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), m_table);
    if (!m_indexNames.isEmpty())
        text += QStringLiteral(" ORDER BY ") + m_indexNames.join(QStringLiteral(", "));
    return text;
}

void Dataset::setReadProgress(std::function<void(int rowsRead)> progress)
{
    m_readProgress = std::move(progress);
}

void Dataset::readRows()
{
    QSqlDatabase db = database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(selectText()))
        throw DatasetError(databaseMessage(query.lastError()));
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw DatasetError(databaseMessage(query.lastError()));

    const QSqlRecord result = query.record();
    if (m_fieldsFromResult) {
        // The result's columns become the stored fields, before any calculated ones.
        std::vector<Field> added(m_fields.begin() + m_storedCount, m_fields.end());
        m_fields.clear();
        for (int c = 0; c < result.count(); ++c) {
            FieldDef def;
            def.name = result.fieldName(c);
            def.kind = kindOf(result.field(c).metaType());
            def.size = def.kind == FieldDef::Kind::Text ? int(result.field(c).length()) : 0;
            m_fields.push_back({def, {}, -1, nullptr, {}, {}});
        }
        m_storedCount = int(m_fields.size());
        m_fields.insert(m_fields.end(), added.begin(), added.end());
        m_fieldIndex.clear();
        for (int f = 0; f < int(m_fields.size()); ++f)
            m_fieldIndex.insert(m_fields[f].def.name, f);
    }

    std::vector<int> columnOf(m_storedCount);
    for (int f = 0; f < m_storedCount; ++f)
        columnOf[f] = result.indexOf(m_fields[f].def.name);

    // The rows of the source by key, when its rows can stand for ours.
    const Dataset *source = m_rowSource;
    QHash<QString, int> sourceRows;
    if (source && source->isActive() && !source->m_keyFields.isEmpty() && sameStoredFields(*source)) {
        sourceRows.reserve(int(source->m_rows.size()));
        for (int r : source->m_orders[0].rows)
            sourceRows.insert(source->rowKey(source->m_rows[r]), r);
    }

    int rowsRead = 0;
    while (query.next()) {
        if (m_readProgress && ++rowsRead % 1000 == 0)
            m_readProgress(rowsRead);
        QVariantList row(m_storedCount);
        QVariant *values = row.data();
        for (int f = 0; f < m_storedCount; ++f) {
            if (columnOf[f] >= 0)
                values[f] = query.value(columnOf[f]);
        }
        if (!sourceRows.isEmpty()) {
            const auto found = sourceRows.constFind(source->rowKey(row));
            if (found != sourceRows.constEnd() && source->m_rows[*found] == row) {
                m_rows.push_back(source->m_rows[*found]);  // shared until either side changes it
                continue;
            }
        }
        m_rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw DatasetError(databaseMessage(query.lastError()));
    m_status.assign(m_rows.size(), RowStatus::Unchanged);
}

QString Dataset::rowKey(const QVariantList &values) const
{
    QString key;
    for (int f : m_keyFields) {
        key += values.at(f).toString();
        key += QChar(0x1f);
    }
    return key;
}

void Dataset::clearRows()
{
    m_rows.clear();
    m_status.clear();
    m_original.clear();
    m_log.clear();
    m_applied = 0;
    m_orderNames.resize(1);
    m_orders.resize(1);
    m_orders[0].rows.clear();
    m_activeOrder = 0;
    m_view.clear();
    m_hashes.clear();
    m_buffer.clear();
    m_editRow = -1;
    m_current = -1;
    m_bof = m_eof = true;
    m_statements.clear();
}

void Dataset::resolveOrders()
{
    Order &reading = m_orders[0];
    reading.rows.clear();
    reading.rows.reserve(m_rows.size());
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (m_status[r] != RowStatus::Dead && m_status[r] != RowStatus::Deleted)
            reading.rows.push_back(r);
    }
    m_orderNames.resize(1);
    m_orders.resize(1);
    m_activeOrder = 0;
    if (m_indexNames.isEmpty())
        return;
    Order order;
    for (const QString &name : std::as_const(m_indexNames))
        order.fields.append(requireField(name));
    order.rows = reading.rows;
    sortOrder(order);
    m_orderNames.push_back(m_indexNames);
    m_orders.push_back(std::move(order));
    m_activeOrder = 1;
}

void Dataset::load()
{
    clearRows();
    try {
        readRows();
        resolveOrders();
        rebuildView();
    } catch (...) {
        clearRows();
        m_state = State::Inactive;
        throw;
    }
}

void Dataset::open()
{
    if (isActive())
        return;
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
    if (other.m_storedCount != m_storedCount)
        return false;
    for (int f = 0; f < m_storedCount; ++f) {
        if (other.m_fields[f].def.name != m_fields[f].def.name)
            return false;
    }
    return true;
}

void Dataset::openWithRowsOf(const Dataset &other)
{
    if (isActive())
        return;
    if (!other.isActive() || other.m_table != m_table || other.hasPendingUpdates()
        || !sameStoredFields(other)) {
        open();
        return;
    }
    beginResetModel();
    clearRows();
    m_rows.reserve(other.m_orders[0].rows.size());
    for (int row : other.m_orders[0].rows)
        m_rows.push_back(other.m_rows[row]);  // shared until either side changes it
    m_status.assign(m_rows.size(), RowStatus::Unchanged);
    resolveOrders();
    rebuildView();
    opened();
}

void Dataset::opened()
{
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
    clearRows();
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
    if (hasPendingUpdates())
        throw DatasetError(QStringLiteral("Há alterações não gravadas em %1.").arg(m_name));
    cancel();
    commitUpdates();

    // The current row is found again by its key (its place where the table has none).
    QVariantList currentKey;
    const int oldPosition = m_current;
    if (m_current >= 0) {
        for (int f : std::as_const(m_keyFields))
            currentKey.append(m_rows[m_view[m_current]].at(f));
    }

    beginResetModel();
    try {
        load();
    } catch (...) {
        endResetModel();
        emit stateChanged(m_state);
        emit currentChanged();
        throw;
    }
    int position = -1;
    if (!currentKey.isEmpty()) {
        const int row = rowWithValues(m_keyFields, currentKey);
        position = row >= 0 ? viewPosition(row) : -1;
    }
    if (position < 0 && !m_view.empty())
        position = std::clamp(oldPosition, 0, int(m_view.size()) - 1);
    m_current = position;
    m_bof = m_eof = m_view.empty();
    endResetModel();
    emit currentChanged();
}

int Dataset::execute()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        throw DatasetError(databaseMessage(db.lastError()));
    int affected = 0;
    {
        QSqlQuery query(db);
        bool ok = query.prepare(m_sql);
        if (ok) {
            for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
                query.bindValue(QLatin1Char(':') + it.key(), it.value());
            ok = query.exec();
        }
        if (!ok) {
            const QString message = databaseMessage(query.lastError());
            query.finish();
            db.rollback();
            throw DatasetError(message);
        }
        affected = query.numRowsAffected();
    }
    if (!db.commit()) {
        const QString message = databaseMessage(db.lastError());
        db.rollback();
        throw DatasetError(message);
    }
    return affected;
}

// ---- fields ----

int Dataset::fieldIndex(const QString &name) const
{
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

bool Dataset::less(const Order &order, int a, int b) const
{
    const QVariantList &x = m_rows[a];
    const QVariantList &y = m_rows[b];
    for (int f : order.fields) {
        const int c = compareValues(x.at(f), y.at(f));
        if (c != 0)
            return c < 0;
    }
    return a < b;
}

void Dataset::sortOrder(Order &order) const
{
    // The database's collation may differ from ours (trailing blanks, some letters): its
    // order is only trusted once checked.
    const auto byOrder = [&](int a, int b) { return less(order, a, b); };
    if (!std::is_sorted(order.rows.begin(), order.rows.end(), byOrder))
        std::sort(order.rows.begin(), order.rows.end(), byOrder);
}

void Dataset::setIndexFieldNames(const QString &names)
{
    QStringList list;
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            list.append(name.trimmed());
    }
    // Orders are of stored fields (known before opening unless they come from the result).
    QList<int> fields;
    for (const QString &name : std::as_const(list)) {
        if (m_fieldsFromResult && !isActive())
            continue;
        const int f = requireField(name);
        if (f >= m_storedCount)
            throw DatasetError(QStringLiteral("%1: '%2' não é um campo gravado.").arg(m_name, name));
        fields.append(f);
    }
    if (!isActive()) {
        m_indexNames = list;
        return;
    }
    m_indexNames = list;
    const auto found = std::find(m_orderNames.begin(), m_orderNames.end(), list);
    if (found != m_orderNames.end()) {
        m_activeOrder = int(found - m_orderNames.begin());
    } else {
        Order order;
        order.fields = fields;
        order.rows = m_orders[0].rows;
        sortOrder(order);
        m_orderNames.push_back(list);
        m_orders.push_back(std::move(order));
        m_activeOrder = int(m_orders.size()) - 1;
    }
    refilter();
}

QString Dataset::indexFieldNames() const
{
    return m_indexNames.join(QLatin1Char(';'));
}

void Dataset::setFilter(FilterFactory factory)
{
    m_filterFactory = std::move(factory);
}

void Dataset::rebuildView()
{
    const RowFilter filter = m_filterFactory ? m_filterFactory() : RowFilter();
    const std::vector<int> &rows = activeOrder().rows;
    if (!filter) {
        m_view = rows;
        return;
    }
    m_view.clear();
    m_view.reserve(rows.size());
    for (int row : rows) {
        if (filter(Record(*this, m_rows[row])))
            m_view.push_back(row);
    }
}

void Dataset::refilter()
{
    if (!isActive())
        return;
    const int row = m_current >= 0 ? m_view[m_current] : -1;
    beginResetModel();
    rebuildView();
    const int position = row >= 0 ? viewPosition(row) : -1;
    m_current = position >= 0 ? position : (m_view.empty() ? -1 : 0);
    m_bof = position < 0;
    m_eof = m_view.empty();
    endResetModel();
    emit currentChanged();
}

int Dataset::viewPosition(int row) const
{
    const Order &order = activeOrder();
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), row,
                                     [&](int a, int b) { return less(order, a, b); });
    return it != m_view.end() && *it == row ? int(it - m_view.begin()) : -1;
}

void Dataset::detachRow(int row)
{
    for (Order &order : m_orders) {
        const auto it = std::lower_bound(order.rows.begin(), order.rows.end(), row,
                                         [&](int a, int b) { return less(order, a, b); });
        if (it != order.rows.end() && *it == row)
            order.rows.erase(it);
    }
    const int position = viewPosition(row);
    if (position >= 0) {
        beginRemoveRows({}, position, position);
        m_view.erase(m_view.begin() + position);
        if (m_current > position || m_current >= int(m_view.size()))
            --m_current;
        endRemoveRows();
    }
    invalidateHashes();
}

void Dataset::attachRow(int row, const RowFilter &filter)
{
    for (Order &order : m_orders) {
        const auto it = std::lower_bound(order.rows.begin(), order.rows.end(), row,
                                         [&](int a, int b) { return less(order, a, b); });
        order.rows.insert(it, row);
    }
    invalidateHashes();
    if (filter && !filter(Record(*this, m_rows[row])))
        return;
    const Order &order = activeOrder();
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), row,
                                     [&](int a, int b) { return less(order, a, b); });
    const int position = int(it - m_view.begin());
    beginInsertRows({}, position, position);
    m_view.insert(it, row);
    if (m_current >= position)
        ++m_current;
    endInsertRows();
}

// ---- current row ----

int Dataset::recordCount() const
{
    return m_countsWholeResult ? resultCount() : int(m_view.size());
}

int Dataset::resultCount() const
{
    return int(m_orders[0].rows.size());
}

void Dataset::setCurrent(int row, bool bof, bool eof)
{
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
    setCurrent(m_view.empty() ? -1 : 0, true, false);
    return !m_view.empty();
}

bool Dataset::last()
{
    if (!canMove())
        return false;
    setCurrent(int(m_view.size()) - 1, false, true);
    return !m_view.empty();
}

bool Dataset::next()
{
    if (!canMove())
        return false;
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
    if (!canMove() || fields.size() != values.size())
        return false;
    QList<int> indexes;
    QVariantList wanted;
    try {
        for (int i = 0; i < fields.size(); ++i) {
            const int f = requireField(fields[i]);
            indexes.append(f);
            wanted.append(toFieldValue(m_fields[f].def.kind, values[i]));
        }
    } catch (const DatasetError &) {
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
    const QList<int> &orderFields = activeOrder().fields;
    const bool leading = std::all_of(indexes.begin(), indexes.end(), [&](int f) {
        return f < m_storedCount;
    }) && orderFields.mid(0, indexes.size()) == indexes;
    int found = -1;
    if (leading) {
        const auto it = std::lower_bound(m_view.begin(), m_view.end(), 0, [&](int row, int) {
            const QVariantList &v = m_rows[row];
            for (int i = 0; i < indexes.size(); ++i) {
                const int c = compareValues(v.at(indexes[i]), wanted[i]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        const int position = int(it - m_view.begin());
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
    const QList<int> &orderFields = activeOrder().fields;
    if (!canMove() || orderFields.isEmpty() || m_view.empty())
        return false;
    const int f = orderFields.first();
    QVariant wanted;
    try {
        wanted = toFieldValue(m_fields[f].def.kind, text);
    } catch (const DatasetError &) {
        wanted = text;
    }
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), 0, [&](int row, int) {
        return compareValues(m_rows[row].at(f), wanted) < 0;
    });
    const int position = std::min(int(it - m_view.begin()), int(m_view.size()) - 1);
    setCurrent(position);
    return true;
}

int Dataset::hashedRow(int field, const QString &key) const
{
    auto found = m_hashes.find(field);
    if (found == m_hashes.end()) {
        // Built backwards so that the first row in reading order wins.
        const std::vector<int> &rows = m_orders[0].rows;
        QHash<QString, int> hash;
        hash.reserve(qsizetype(rows.size()));
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const QVariant v = field < m_storedCount ? m_rows[*it].at(field)
                                                     : calculatedValue(field, m_rows[*it]);
            if (!v.isNull())
                hash.insert(v.toString(), *it);
        }
        found = m_hashes.insert(field, hash);
    }
    return found->value(key, -1);
}

QVariant Dataset::lookup(const QString &keyField, const QVariant &key,
                         const QString &resultField) const
{
    if (!isActive() || key.isNull())
        return {};
    const int result = fieldIndex(resultField);
    const int keyIndex = fieldIndex(keyField);
    if (result < 0 || keyIndex < 0)
        return {};
    const int row = hashedRow(keyIndex, key.toString());
    if (row < 0)
        return {};
    return result < m_storedCount ? m_rows[row].at(result) : calculatedValue(result, m_rows[row]);
}

int Dataset::rowWithValues(const QList<int> &fields, const QVariantList &values) const
{
    if (fields.size() == 1)
        return values.first().isNull() ? -1 : hashedRow(fields.first(), values.first().toString());
    for (int row : m_orders[0].rows) {
        bool equal = true;
        for (int i = 0; i < fields.size() && equal; ++i)
            equal = sameValue(m_rows[row].at(fields[i]), values[i]);
        if (equal)
            return row;
    }
    return -1;
}

// ---- values ----

const QVariantList &Dataset::currentValues() const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer;
    return m_current >= 0 ? m_rows[m_view[m_current]] : emptyValues();
}

QVariant Dataset::calculatedValue(int field, const QVariantList &values) const
{
    const Field &f = m_fields[field];
    if (f.calculation)
        return f.calculation(Record(*this, values));
    if (f.lookup && f.lookupKey >= 0)
        return f.lookup->lookup(f.lookupKeyField, values.at(f.lookupKey), f.lookupResultField);
    return {};
}

QVariant Dataset::fieldValue(int field) const
{
    const QVariantList &values = currentValues();
    if (values.isEmpty() || field < 0 || field >= fieldCount())
        return {};
    return field < m_storedCount ? values.at(field) : calculatedValue(field, values);
}

QVariant Dataset::fieldValue(const QString &name) const
{
    return fieldValue(requireField(name));
}

QString Dataset::displayText(const QString &name) const
{
    const int f = requireField(name);
    return shownText(m_fields[f].def, fieldValue(f));
}

QString Dataset::editText(const QString &name) const
{
    const int f = requireField(name);
    return formatValue(m_fields[f].def, fieldValue(f), m_fields[f].def.editFormat);
}

QVariant Dataset::value(int row, int field) const
{
    const QVariantList &values = row == m_current && m_state == State::Edit
        ? m_buffer : m_rows[m_view[row]];
    return field < m_storedCount ? values.at(field) : calculatedValue(field, values);
}

QString Dataset::displayText(int row, int field) const
{
    return shownText(m_fields[field].def, value(row, field));
}

QString Dataset::shownText(const FieldDef &field, const QVariant &value)
{
    return field.withMaskLiterals(formatValue(field, value, field.displayFormat));
}

Record Dataset::record(int row) const
{
    return Record(*this, row == m_current && m_state == State::Edit ? m_buffer
                                                                     : m_rows[m_view[row]]);
}

QVariant Dataset::toFieldValue(FieldDef::Kind kind, const QVariant &value)
{
    if (value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    switch (kind) {
    case FieldDef::Kind::Text:
        return value.toString();
    case FieldDef::Kind::Money: {
        if (!isText)
            return value.toDouble();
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
    return value;
}

QString Dataset::formatValue(const FieldDef &field, const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    switch (field.kind) {
    case FieldDef::Kind::Money:
        if (format.isEmpty()) {
            QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
            brasil.setNumberOptions(QLocale::OmitGroupSeparator);
            return brasil.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        }
        return FormataValor(value.toDouble(), format);
    case FieldDef::Kind::Date:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
    case FieldDef::Kind::Blob:
        return {};
    default:
        return value.toString();
    }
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
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!isActive())
        throw DatasetError(QStringLiteral("%1 está fechado.").arg(m_name));
    if (m_view.empty()) {
        append();
        return;
    }
    m_editRow = m_view[m_current];
    m_buffer = m_rows[m_editRow];
    setState(State::Edit);
}

void Dataset::append()
{
    if (!isActive())
        throw DatasetError(QStringLiteral("%1 está fechado.").arg(m_name));
    if (m_state != State::Browse)
        throw DatasetError(QStringLiteral("%1 já tem um registro em edição.").arg(m_name));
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
    if (field < 0 || field >= m_storedCount)
        throw DatasetError(QStringLiteral("%1: o campo %2 não pode ser alterado.")
                               .arg(m_name, field < 0 ? QString() : m_fields[field].def.name));
    const QVariant converted = toFieldValue(m_fields[field].def.kind, value);
    QVariant &slot = m_buffer[field];
    if (slot.isNull() == converted.isNull() && sameValue(slot, converted))
        return;
    slot = converted;
    if (m_state == State::Edit && m_current >= 0)
        emit dataChanged(index(m_current, 0), index(m_current, fieldCount() - 1));
    emit fieldChanged(field);
}

int Dataset::addBeforePost(std::function<void()> check)
{
    m_beforePost.insert(++m_nextCheckId, std::move(check));
    return m_nextCheckId;
}

void Dataset::removeBeforePost(int id)
{
    m_beforePost.remove(id);
}

Dataset::Undo Dataset::postRow()
{
    Undo undo;
    undo.state = m_state;
    if (m_state != State::Edit && m_state != State::Insert)
        return undo;
    for (const auto &check : std::as_const(m_beforePost))
        check();
    // Qt's driver would send a null key as an empty text: a key must have a value.
    for (int f : std::as_const(m_keyFields)) {
        if (m_buffer.at(f).isNull())
            throw DatasetError(QStringLiteral("O campo '%1' deve ter um valor.")
                                   .arg(m_fields[f].def.displayLabel()));
    }
    if (m_applied > 0)
        commitUpdates();  // what was written is the database's now

    const int row = m_state == State::Insert ? int(m_rows.size()) : m_editRow;
    undo.row = row;
    undo.log = m_log;
    undo.buffer = m_buffer;
    undo.editRow = m_editRow;
    undo.currentRow = m_current >= 0 ? m_view[m_current] : -1;
    const RowFilter filter = m_filterFactory ? m_filterFactory() : RowFilter();

    if (m_state == State::Insert) {
        m_rows.push_back(m_buffer);
        m_status.push_back(RowStatus::Inserted);
        m_log.push_back(row);
        attachRow(row, filter);
    } else {
        undo.values = m_rows[row];
        undo.status = m_status[row];
        undo.hadOriginal = m_original.contains(row);
        undo.original = m_original.value(row);
        if (m_rows[row] != m_buffer) {
            detachRow(row);
            if (m_status[row] == RowStatus::Unchanged) {
                m_original.insert(row, m_rows[row]);
                m_status[row] = RowStatus::Modified;
                m_log.push_back(row);
            }
            m_rows[row] = m_buffer;
            attachRow(row, filter);
        }
    }
    m_buffer.clear();
    m_editRow = -1;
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
    if (undo.row < 0)
        return;
    const int row = undo.row;
    const RowStatus now = m_status[row];
    if (now != RowStatus::Dead && now != RowStatus::Deleted)
        detachRow(row);
    m_rows[row] = undo.values;
    m_status[row] = undo.status;
    if (undo.hadOriginal)
        m_original.insert(row, undo.original);
    else
        m_original.remove(row);
    m_log = undo.log;
    if (undo.status != RowStatus::Dead && undo.status != RowStatus::Deleted)
        attachRow(row, m_filterFactory ? m_filterFactory() : RowFilter());
    m_buffer = undo.buffer;
    m_editRow = undo.editRow;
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
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (!isActive() || m_current < 0)
        throw DatasetError(QStringLiteral("%1 não tem registro para excluir.").arg(m_name));
    if (m_applied > 0)
        commitUpdates();
    const int row = m_view[m_current];
    detachRow(row);
    switch (m_status[row]) {
    case RowStatus::Inserted:  // never written: it just goes
        m_status[row] = RowStatus::Dead;
        m_rows[row].clear();
        m_log.erase(std::find(m_log.begin(), m_log.end(), row));
        break;
    case RowStatus::Unchanged:
        m_original.insert(row, m_rows[row]);
        m_log.push_back(row);
        m_status[row] = RowStatus::Deleted;
        break;
    default:
        m_status[row] = RowStatus::Deleted;
        break;
    }
    m_current = std::min(std::max(m_current, 0), int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    emit currentChanged();
}

// ---- held changes ----

bool Dataset::hasPendingUpdates() const
{
    return int(m_log.size()) > m_applied;
}

Dataset::Statement Dataset::changeStatement(int row) const
{
    const RowStatus status = m_status[row];
    const QVariantList &values = m_rows[row];
    const QVariantList &original = m_original.value(row);
    Statement statement;
    statement.counted = status != RowStatus::Inserted;

    // Rows are found by key; a table without one by every old value, one row at most.
    const auto where = [&] {
        QStringList terms;
        const bool keyless = m_keyFields.isEmpty();
        for (int f = 0; f < m_storedCount; ++f) {
            if (!keyless && !m_keyFields.contains(f))
                continue;
            terms.append(m_fields[f].def.name
                         + (keyless ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                    : QStringLiteral(" = ?")));
            statement.values.append(original.at(f));
        }
        return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "))
            + (keyless ? QStringLiteral(" ROWS 1") : QString());
    };

    if (status == RowStatus::Inserted) {
        QStringList columns;
        QStringList marks;
        for (int f = 0; f < m_storedCount; ++f) {
            columns.append(m_fields[f].def.name);
            marks.append(QStringLiteral("?"));
            statement.values.append(values.at(f));
        }
        statement.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_table, columns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    } else if (status == RowStatus::Modified) {
        QStringList sets;
        for (int f = 0; f < m_storedCount; ++f) {
            if (values.at(f).isNull() == original.at(f).isNull()
                && sameValue(values.at(f), original.at(f)))
                continue;
            sets.append(m_fields[f].def.name + QStringLiteral(" = ?"));
            statement.values.append(values.at(f));
        }
        if (!sets.isEmpty())
            statement.sql = QStringLiteral("UPDATE %1 SET %2").arg(m_table, sets.join(QStringLiteral(", ")))
                + where();
    } else if (status == RowStatus::Deleted) {
        statement.sql = QStringLiteral("DELETE FROM %1").arg(m_table) + where();
    }
    return statement;
}

void Dataset::run(QSqlQuery &query, const Statement &statement)
{
    for (int i = 0; i < statement.values.size(); ++i)
        query.bindValue(i, statement.values[i]);
    if (!query.exec())
        throw DatasetError(databaseMessage(query.lastError()));
    if (statement.counted && query.numRowsAffected() != 1)
        throw DatasetError(QStringLiteral(
            "O registro não foi gravado: ele foi alterado ou excluído por outro usuário."));
}

void Dataset::applyUpdates()
{
    if (!hasPendingUpdates())
        return;
    if (m_table.isEmpty())
        throw DatasetError(QStringLiteral("%1 não grava alterações.").arg(m_name));
    std::vector<Statement> statements;
    for (size_t i = m_applied; i < m_log.size(); ++i) {
        Statement statement = changeStatement(m_log[i]);
        if (!statement.sql.isEmpty())
            statements.push_back(std::move(statement));
    }
    QSqlDatabase db = database();
    if (statements.size() == 1) {
        // One statement is its own transaction, which the driver commits; kept prepared,
        // as preparing costs as much as the write. (A statement prepared inside an explicit
        // transaction could not be run again after it.)
        auto cached = m_statements.find(statements[0].sql);
        if (cached == m_statements.end()) {
            QSqlQuery query(db);
            if (!query.prepare(statements[0].sql))
                throw DatasetError(databaseMessage(query.lastError()));
            if (m_statements.size() >= 16)
                m_statements.clear();
            cached = m_statements.insert(statements[0].sql, query);
        }
        try {
            run(*cached, statements[0]);
        } catch (const DatasetError &) {
            m_statements.erase(cached);
            throw;
        }
    } else if (!statements.empty()) {
        if (!db.transaction())
            throw DatasetError(databaseMessage(db.lastError()));
        try {
            for (const Statement &statement : statements) {
                QSqlQuery query(db);
                if (!query.prepare(statement.sql))
                    throw DatasetError(databaseMessage(query.lastError()));
                run(query, statement);
            }
        } catch (...) {
            db.rollback();
            throw;
        }
        if (!db.commit()) {
            const QString message = databaseMessage(db.lastError());
            db.rollback();
            throw DatasetError(message);
        }
    }
    for (size_t i = m_applied; i < m_log.size(); ++i) {
        const int row = m_log[i];
        for (Dataset *other : std::as_const(m_sharing))
            other->receiveWrite(*this, m_status[row], m_original.value(row), m_rows[row]);
    }
    m_applied = int(m_log.size());
}

void Dataset::commitUpdates()
{
    for (int row : m_log) {
        if (m_status[row] == RowStatus::Deleted) {
            m_status[row] = RowStatus::Dead;
            m_rows[row].clear();
        } else if (m_status[row] != RowStatus::Dead) {
            m_status[row] = RowStatus::Unchanged;
        }
        m_original.remove(row);
    }
    m_log.clear();
    m_applied = 0;
}

void Dataset::cancelUpdates()
{
    cancel();
    const int currentRow = m_current >= 0 ? m_view[m_current] : -1;
    const RowFilter filter = m_filterFactory ? m_filterFactory() : RowFilter();
    for (size_t i = m_log.size(); i-- > size_t(m_applied);) {
        const int row = m_log[i];
        switch (m_status[row]) {
        case RowStatus::Inserted:
            detachRow(row);
            m_status[row] = RowStatus::Dead;
            m_rows[row].clear();
            break;
        case RowStatus::Modified:
            detachRow(row);
            m_rows[row] = m_original.take(row);
            m_status[row] = RowStatus::Unchanged;
            attachRow(row, filter);
            break;
        case RowStatus::Deleted:
            m_rows[row] = m_original.take(row);
            m_status[row] = RowStatus::Unchanged;
            attachRow(row, filter);
            break;
        default:
            break;
        }
    }
    m_log.resize(m_applied);
    const int position = currentRow >= 0 ? viewPosition(currentRow) : -1;
    m_current = position >= 0 ? position : (m_view.empty() ? -1 : 0);
    m_bof = m_eof = m_view.empty();
    emit currentChanged();
}

void Dataset::postAndApply()
{
    const Undo posted = postRow();
    try {
        applyUpdates();
    } catch (const DatasetError &) {
        undo(posted);
        throw;
    }
    commitUpdates();
}

void Dataset::addStoredRow(const QVariantList &values)
{
    receiveWrite(*this, RowStatus::Inserted, {}, values);
    for (Dataset *other : std::as_const(m_sharing))
        other->receiveWrite(*this, RowStatus::Inserted, {}, values);
}

void Dataset::removeAndApply()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_applied > 0)
        commitUpdates();
    Undo removed;
    if (m_current >= 0) {
        removed.row = m_view[m_current];
        removed.values = m_rows[removed.row];
        removed.status = m_status[removed.row];
        removed.hadOriginal = m_original.contains(removed.row);
        removed.original = m_original.value(removed.row);
        removed.log = m_log;
        removed.currentRow = removed.row;
    }
    remove();
    try {
        applyUpdates();
    } catch (const DatasetError &) {
        undo(removed);
        throw;
    }
    commitUpdates();
}

void Dataset::receiveWrite(const Dataset &from, RowStatus status, const QVariantList &original,
                           const QVariantList &values)
{
    if (!isActive())
        return;
    // The other dataset's fields, by name, in this dataset's stored order.
    const bool alike = sameStoredFields(from);
    const auto mapped = [&](const QVariantList &source) {
        if (alike)
            return source;  // shared, as the rows are alike
        QVariantList row(m_storedCount);
        for (int f = 0; f < m_storedCount; ++f) {
            const int g = from.fieldIndex(m_fields[f].def.name);
            if (g >= 0 && g < from.storedFieldCount() && g < source.size())
                row[f] = source.at(g);
        }
        return row;
    };
    const RowFilter filter = m_filterFactory ? m_filterFactory() : RowFilter();
    if (status == RowStatus::Inserted) {
        m_rows.push_back(mapped(values));
        m_status.push_back(RowStatus::Unchanged);
        attachRow(int(m_rows.size()) - 1, filter);
        if (m_current < 0 && !m_view.empty())
            m_current = 0;
        m_bof = m_eof = m_view.empty();
        return;
    }
    const QVariantList old = mapped(original);
    QList<int> fields = m_keyFields;
    QVariantList key;
    if (fields.isEmpty()) {
        for (int f = 0; f < m_storedCount; ++f)
            fields.append(f);
    }
    for (int f : std::as_const(fields))
        key.append(old.at(f));
    const int row = rowWithValues(fields, key);
    if (row < 0 || m_status[row] != RowStatus::Unchanged || row == m_editRow)
        return;  // not held here, or being changed here: its own write decides
    detachRow(row);
    if (status == RowStatus::Deleted) {
        m_status[row] = RowStatus::Dead;
        m_rows[row].clear();
    } else {
        m_rows[row] = mapped(values);
        attachRow(row, filter);
    }
    m_bof = m_eof = m_view.empty();
}

// ---- model ----

int Dataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_view.size());
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_view.size()) || index.column() >= fieldCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const FieldDef::Kind kind = m_fields[index.column()].def.kind;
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
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < fieldCount())
        return m_fields[section].def.displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}
