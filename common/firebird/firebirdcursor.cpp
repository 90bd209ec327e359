/*
 * Reads the rows of one SELECT through the ISC API. The constructor allocates and prepares the
 * statement, sizes the descriptor to the column count, and lays out one row buffer with each
 * column at an 8-byte-aligned offset. It then points the descriptor into that buffer and executes
 * in the cursor's transaction. next() fetches each row into the same buffer, so every accessor
 * reads the current row only. When the rows run out, next() closes the statement and commits the
 * transaction. value() turns a column into a QVariant that keeps its type even when null.
 */
#include "firebirdcursor.h"

#include "firebirderror.h"
#include "isccall.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

using IscCall::check;

namespace {

// A DATE is the days since 17 November 1858, Julian day 2,400,001.
constexpr qint32 julianDayOfDayZero = 2400001;

// Replaces whatever area was held before; make_unique value-initializes the array, so every field
// starts at zero before version and sqln are set.
XSQLDA *descriptor(std::unique_ptr<char[]> &area, short count)
{
    area = std::make_unique<char[]>(XSQLDA_LENGTH(count));
    auto *sqlda = reinterpret_cast<XSQLDA *>(area.get());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = count;
    return sqlda;
}

FirebirdCursor::Type typeOf(const XSQLVAR &var)
{
    // The lowest bit of sqltype is the nullable flag, so it is masked off before the type is
    // compared.
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT:
        return FirebirdCursor::Type::Text;
    case SQL_DOUBLE:
    case SQL_FLOAT:
        return FirebirdCursor::Type::Number;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A scaled integer such as NUMERIC(9,2) has a negative scale and is read as a fractional
        // Number.
        return var.sqlscale < 0 ? FirebirdCursor::Type::Number : FirebirdCursor::Type::Integer;
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        return FirebirdCursor::Type::Date;
    case SQL_BLOB:
        return FirebirdCursor::Type::Blob;
    default:
        return FirebirdCursor::Type::Other;
    }
}

} // namespace

FirebirdCursor::FirebirdCursor(const QSqlDatabase &database, const QString &select) : m_transaction(database)
{
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, &m_transaction.m_database, &m_statement);
    check(status);
    XSQLDA *sqlda = descriptor(m_descriptor, 1);
    const QByteArray text = select.toUtf8();
    // The statement is prepared with room for one column. When sqld shows more, a descriptor of
    // the right size is made and described again.
    isc_dsql_prepare(status, &m_transaction.m_handle, &m_statement, 0, text.constData(), SQL_DIALECT_V6, sqlda);
    check(status);
    if (sqlda->sqld > sqlda->sqln) {
        sqlda = descriptor(m_descriptor, sqlda->sqld);
        isc_dsql_describe(status, &m_statement, SQLDA_VERSION1, sqlda);
        check(status);
    }

    // One buffer for every value of a row, each at an offset aligned for its type.
    m_columns.resize(size_t(sqlda->sqld));
    size_t size = 0;
    for (short i = 0; i < sqlda->sqld; ++i) {
        const XSQLVAR &var = sqlda->sqlvar[i];
        Column &column = m_columns[size_t(i)];
        column.type = typeOf(var);
        column.sqlType = short(var.sqltype & ~1);
        column.scale = var.sqlscale;
        column.length = var.sqllen;
        // Offsets round up to a multiple of 8: a 5-byte text at 0 puts the next column at 8. A
        // VARYING column adds its 2-byte length prefix, so sqllen 10 takes 12 bytes.
        column.offset = (size + 7) & ~size_t(7);
        size = column.offset + size_t(var.sqllen) + (column.sqlType == SQL_VARYING ? sizeof(short) : 0);
    }
    // At least one byte is allocated, so data() is never null even with no columns.
    m_buffer.assign(std::max<size_t>(size, 1), 0);
    for (short i = 0; i < sqlda->sqld; ++i) {
        XSQLVAR &var = sqlda->sqlvar[i];
        var.sqldata = m_buffer.data() + m_columns[size_t(i)].offset;
        // These pointers point into m_columns, so the vector must not be resized after this point.
        var.sqlind = &m_columns[size_t(i)].indicator;
        var.sqltype |= 1;  // every column may be null: the indicator is always written
    }

    // No input descriptor is passed, so the statement takes no parameters.
    isc_dsql_execute(status, &m_transaction.m_handle, &m_statement, SQLDA_VERSION1, nullptr);
    check(status);
}

FirebirdCursor::~FirebirdCursor()
{
    // The transaction, not committed when the reading stopped early, is rolled back after.
    ISC_STATUS_ARRAY status;
    if (m_statement)
        isc_dsql_free_statement(status, &m_statement, DSQL_drop);
}

QString FirebirdCursor::columnName(int column) const
{
    // aliasname holds the AS name when the query gives one, otherwise the column's own name.
    const XSQLVAR &var = reinterpret_cast<const XSQLDA *>(m_descriptor.get())->sqlvar[column];
    return QString::fromUtf8(var.aliasname, var.aliasname_length);
}

bool FirebirdCursor::next()
{
    // After the end, next() returns false without calling the server again.
    if (m_done)
        return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result = isc_dsql_fetch(status, &m_statement, SQLDA_VERSION1,
                                             reinterpret_cast<XSQLDA *>(m_descriptor.get()));
    if (result == 0)
        return true;
    // 0 is a row and 100 is the end of the rows; any other result throws through IscCall::fails.
    if (result != 100)
        IscCall::fails(status);
    m_done = true;
    // A fully read cursor closes its statement and commits here, so the destructor only frees the
    // handle.
    isc_dsql_free_statement(status, &m_statement, DSQL_close);
    check(status);
    m_transaction.commit();
    return false;
}

bool FirebirdCursor::isNull(int column) const
{
    return m_columns[size_t(column)].indicator < 0;
}

QStringView FirebirdCursor::text(int column)
{
    const Column &c = m_columns[size_t(column)];
    const char *bytes = data(column);
    qsizetype length = c.length;
    // A VARYING value starts with its 2-byte length. A TEXT value uses its full declared length,
    // including padding.
    if (c.sqlType == SQL_VARYING) {
        short stored;
        std::memcpy(&stored, bytes, sizeof stored);
        length = stored;
        bytes += sizeof stored;
    }
    // Most texts are ASCII: widened in place, without a new string.
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    // Non-ASCII bytes are decoded as UTF-8 into m_text. Either returned view stays valid only
    // until the next text call.
    if (!ascii) {
        m_text = QString::fromUtf8(bytes, length);
        return m_text;
    }
    // The scratch buffer grows as needed but never shrinks.
    if (m_ascii.size() < size_t(length))
        m_ascii.resize(size_t(length));
    for (qsizetype i = 0; i < length; ++i)
        m_ascii[size_t(i)] = char16_t(static_cast<unsigned char>(bytes[i]));
    return QStringView(m_ascii.data(), length);
}

double FirebirdCursor::number(int column) const
{
    const Column &c = m_columns[size_t(column)];
    const char *bytes = data(column);
    const auto read = [bytes](auto value) {
        std::memcpy(&value, bytes, sizeof value);
        return value;
    };
    switch (c.sqlType) {
    case SQL_DOUBLE:
        return read(double());
    case SQL_FLOAT:
        return double(read(float()));
    // For example, a stored 12345 with scale -2 gives 123.45.
    default:
        // A scaled whole number, as Qt's driver turns it into a double.
        return double(integer(column)) * std::pow(10.0, c.scale);
    }
}

qint64 FirebirdCursor::integer(int column) const
{
    const char *bytes = data(column);
    const auto read = [bytes](auto value) {
        std::memcpy(&value, bytes, sizeof value);
        return qint64(value);
    };
    // Any type other than SHORT or LONG is read as a 64-bit integer.
    switch (m_columns[size_t(column)].sqlType) {
    case SQL_SHORT:
        return read(ISC_SHORT());
    case SQL_LONG:
        return read(ISC_LONG());
    default:
        return read(ISC_INT64());
    }
}

qint32 FirebirdCursor::julianDay(int column) const
{
    // A TIMESTAMP starts with its DATE.
    ISC_DATE day;
    std::memcpy(&day, data(column), sizeof day);
    // A stored 1 gives Julian day 2400002.
    return qint32(day) + julianDayOfDayZero;
}

QByteArray FirebirdCursor::blob(int column)
{
    ISC_QUAD id;
    std::memcpy(&id, data(column), sizeof id);
    ISC_STATUS_ARRAY status;
    isc_blob_handle handle = 0;
    // The blob opens in the cursor's transaction, so it must be read before next() commits at the
    // end of the rows.
    isc_open_blob2(status, &m_transaction.m_database, &m_transaction.m_handle, &handle, &id, 0, nullptr);
    check(status);
    QByteArray bytes;
    char segment[16384];
    for (;;) {
        unsigned short got = 0;
        // isc_segment means the buffer held only part of a segment and more follows, so both it
        // and 0 append what arrived.
        const ISC_STATUS result = isc_get_segment(status, &handle, &got, sizeof segment, segment);
        if (result != 0 && result != isc_segment)
            break;
        bytes.append(segment, got);
    }
    // End-of-blob is the normal way out of the loop. The close uses its own status array so that
    // the read's status is still there to report.
    const bool ended = status[1] == isc_segstr_eof;
    ISC_STATUS_ARRAY closing;
    isc_close_blob(closing, &handle);
    if (!ended)
        IscCall::fails(status);
    return bytes;
}

QVariant FirebirdCursor::value(int column)
{
    const Column &c = m_columns[size_t(column)];
    // A null keeps its column's type, so callers can still tell what kind of value is missing.
    if (isNull(column)) {
        switch (c.type) {
        case Type::Text:
            return QVariant(QMetaType(QMetaType::QString));
        case Type::Number:
            return QVariant(QMetaType(QMetaType::Double));
        case Type::Integer:
            // The integer types map the same way as non-null values below: INT64 to LongLong,
            // SHORT and LONG to Int.
            return QVariant(QMetaType(c.sqlType == SQL_INT64 ? QMetaType::LongLong : QMetaType::Int));
        case Type::Date:
            return QVariant(QMetaType(c.sqlType == SQL_TIMESTAMP ? QMetaType::QDateTime : QMetaType::QDate));
        case Type::Blob:
            return QVariant(QMetaType(QMetaType::QByteArray));
        case Type::Other:
            break;
        }
        return {};
    }
    switch (c.type) {
    case Type::Text:
        return text(column).toString();
    case Type::Number:
        return number(column);
    case Type::Integer:
        return c.sqlType == SQL_INT64 ? QVariant(qlonglong(integer(column))) : QVariant(int(integer(column)));
    case Type::Date: {
        const QDate date = QDate::fromJulianDay(julianDay(column));
        if (c.sqlType != SQL_TIMESTAMP)
            return date;
        ISC_TIME time;
        // A TIMESTAMP stores its time of day right after its date.
        std::memcpy(&time, data(column) + sizeof(ISC_DATE), sizeof time);
        // ISC_TIME counts ten-thousandths of a second.
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(time / 10)));
    }
    case Type::Blob:
        return blob(column);
    case Type::Other:
        break;
    }
    // Of the remaining types, only BOOLEAN (read from its first byte) and TIME are converted; any
    // other type gives an invalid QVariant.
    if (c.sqlType == SQL_BOOLEAN)
        return bool(*data(column));
    if (c.sqlType == SQL_TYPE_TIME) {
        ISC_TIME time;
        std::memcpy(&time, data(column), sizeof time);
        return QTime::fromMSecsSinceStartOfDay(int(time / 10));
    }
    return {};
}
