/*
 * Thin wrappers over the ISC client calls on the native attachment of a QSqlDatabase.
 * FirebirdTransaction starts a transaction on that attachment and rolls it back on destruction
 * unless commit succeeded first. FirebirdStatement prepares its SQL inside a transaction,
 * describes the parameters once, and each execute binds a list of QVariants to them, runs the
 * statement in the given transaction and returns the number of rows inserted, updated or deleted.
 * The statement reads the transaction's handles directly, so the transaction must outlive its
 * preparation and each execution.
 */
#include "firebirdstatement.h"

#include "firebirderror.h"
#include "isccall.h"

#include <ibase.h>

#include <QDate>
#include <QSqlDriver>
#include <vector>

// The handles are held as plain unsigned values and passed by address to the ISC calls, which is
// correct only when isc_db_handle has that size.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned));

using IscCall::check;

// ---- transaction ----

FirebirdTransaction::FirebirdTransaction(const QSqlDatabase &database) : m_database(IscCall::nativeHandle(database))
{
    ISC_STATUS_ARRAY status;
    // One database and no parameter block, so the transaction runs with the engine's default
    // parameters.
    isc_start_transaction(status, &m_handle, 1, &m_database, 0, nullptr);
    check(status);
}

FirebirdTransaction::~FirebirdTransaction()
{
    // A successful commit zeroes m_handle, so only an uncommitted transaction is rolled back here;
    // the rollback's status is not checked, so the destructor never throws.
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &m_handle);
    }
}

void FirebirdTransaction::commit()
{
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    check(status);
}

// ---- statement ----

struct FirebirdStatement::Parameters
{
    // The area always has room for at least one XSQLVAR, because the first describe is made with
    // room for one even when the statement takes none.
    explicit Parameters(short count) : area(XSQLDA_LENGTH(std::max<short>(count, 1))), indicators(count)
    {
        sqlda()->version = SQLDA_VERSION1;
        sqlda()->sqln = std::max<short>(count, 1);
    }
    XSQLDA *sqlda() { return reinterpret_cast<XSQLDA *>(area.data()); }

    std::vector<char> area;
    std::vector<ISC_SHORT> indicators;
    std::vector<short> described;  // the type of each parameter, as the server described it
    std::vector<short> charset;
};

FirebirdStatement::FirebirdStatement(FirebirdTransaction &transaction, const QString &sql)
    : m_database(transaction.m_database)
{
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, &m_database, &m_handle);
    check(status);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(status, &transaction.m_handle, &m_handle, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    check(status);

    // Describe first with room for one parameter; sqld then gives the real count, e.g. 3
    // parameters give sqld = 3, and the area is rebuilt with room for 3 and described again.
    m_parameters = std::make_unique<Parameters>(1);
    isc_dsql_describe_bind(status, &m_handle, SQLDA_VERSION1, m_parameters->sqlda());
    check(status);
    const short count = m_parameters->sqlda()->sqld;
    if (count > 1) {
        m_parameters = std::make_unique<Parameters>(count);
        isc_dsql_describe_bind(status, &m_handle, SQLDA_VERSION1, m_parameters->sqlda());
        check(status);
    }
    XSQLDA *sqlda = m_parameters->sqlda();
    for (short i = 0; i < sqlda->sqld; ++i) {
        // Clearing the low bit drops the nullable flag, leaving the bare type to compare against
        // SQL_TEXT or SQL_VARYING.
        m_parameters->described.push_back(short(sqlda->sqlvar[i].sqltype & ~1));
        m_parameters->charset.push_back(sqlda->sqlvar[i].sqlsubtype);
    }
}

FirebirdStatement::~FirebirdStatement()
{
    // After the attachment is gone the handle is no longer valid: nothing left to free.
    ISC_STATUS_ARRAY status;
    if (m_handle)
        isc_dsql_free_statement(status, &m_handle, DSQL_drop);
}

bool FirebirdStatement::belongsTo(const QSqlDatabase &database) const
{
    // The size check keeps a handle of any other type from being read as an isc_db_handle.
    const QVariant handle = database.driver()->handle();
    return database.isOpen() && handle.metaType().sizeOf() == sizeof(isc_db_handle)
        && *static_cast<const isc_db_handle *>(handle.constData()) == m_database;
}

int FirebirdStatement::execute(FirebirdTransaction &transaction, const QVariantList &values)
{
    XSQLDA *sqlda = m_parameters->sqlda();
    if (values.size() != sqlda->sqld)
        throw FirebirdError(QStringLiteral("O comando espera %1 valores e recebeu %2.").arg(sqlda->sqld).arg(values.size()));

    // The data of this execution: texts and numbers kept alive until it ends.
    std::vector<QByteArray> texts(values.size());
    std::vector<double> doubles(values.size());
    std::vector<ISC_DATE> dates(values.size());
    for (short i = 0; i < sqlda->sqld; ++i) {
        XSQLVAR &var = sqlda->sqlvar[i];
        const QVariant &value = values.at(i);
        // Every variable is rebound on each call, because the previous execution's buffers are
        // gone; an indicator of -1 marks the value as null.
        var.sqlind = &m_parameters->indicators[i];
        m_parameters->indicators[i] = value.isNull() ? -1 : 0;
        var.sqlscale = 0;
        if (value.isNull()) {
            // A null goes as nullable text of length zero; the indicator alone carries the null,
            // and sqldata only needs an address that lives through this call.
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = 0;
            var.sqlsubtype = 0;
            var.sqldata = reinterpret_cast<ISC_SCHAR *>(&doubles[i]);
        } else if (value.typeId() == QMetaType::Double) {
            doubles[i] = value.toDouble();
            var.sqltype = SQL_DOUBLE | 1;
            var.sqllen = sizeof(double);
            var.sqldata = reinterpret_cast<ISC_SCHAR *>(&doubles[i]);
        } else if (value.typeId() == QMetaType::QDate) {
            // Days since 17 November 1858.
            dates[i] = ISC_DATE(value.toDate().toJulianDay() - 2400001);
            // For example, 1 January 2000 is Julian day 2451545 and is sent as 51544.
            var.sqltype = SQL_TYPE_DATE | 1;
            var.sqllen = sizeof(ISC_DATE);
            var.sqldata = reinterpret_cast<ISC_SCHAR *>(&dates[i]);
        } else {
            // A text longer than the parameter takes is refused by the server, not cut.
            texts[i] = value.toString().toUtf8();
            const short described = m_parameters->described[i];
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = ISC_SHORT(texts[i].size());
            // Text parameters keep their described character set so the server reads the bytes in
            // it; for other types subtype 0 leaves the conversion to the server.
            var.sqlsubtype = (described == SQL_TEXT || described == SQL_VARYING) ? m_parameters->charset[i] : 0;
            var.sqldata = texts[i].data();
        }
    }
    ISC_STATUS_ARRAY status;
    // A statement without parameters gets no XSQLDA at all.
    isc_dsql_execute(status, &transaction.m_handle, &m_handle, SQLDA_VERSION1, sqlda->sqld ? sqlda : nullptr);
    check(status);

    // The counts of the rows the statement changed.
    const char item = isc_info_sql_records;
    char buffer[64];
    isc_dsql_sql_info(status, &m_handle, 1, &item, sizeof buffer, buffer);
    check(status);
    int changed = 0;
    if (buffer[0] == isc_info_sql_records) {
        // The reply is isc_info_sql_records and a two-byte length, then items of one kind byte, a
        // two-byte length and the count; an UPDATE of 5 rows adds its update count of 5, while the
        // select count is skipped.
        const char *p = buffer + 3;
        while (p < buffer + sizeof buffer && *p != isc_info_end) {
            const char kind = *p++;
            const short length = short(isc_vax_integer(p, 2));
            p += 2;
            const int count = int(isc_vax_integer(p, length));
            p += length;
            if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count
                || kind == isc_info_req_delete_count)
                changed += count;
        }
    }
    return changed;
}
