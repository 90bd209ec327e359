#pragma once

#include "firebirdstatement.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <vector>

// A forward read of a SELECT on the attachment of an open QIBASE connection, through the
// client's ISC calls on the driver's native handle, in a transaction of its own. The values
// are handed out as the client wrote them into its buffers: Qt's driver makes a QVariant of
// every value of every row (a text decoded into a new string, a null converted to its type),
// which at 100,000 bills costs more than the engine's own fetch (see bench/README.md, the
// login). Throws FirebirdError with the server's text.
class FirebirdCursor
{
public:
    // How a column's values are handed out.
    enum class Type {
        Text,     // text(): VARCHAR and CHAR, decoded from UTF-8 (the connection's set)
        Number,   // number(): DOUBLE, FLOAT, and NUMERIC/DECIMAL with a scale
        Integer,  // integer(): SMALLINT, INTEGER, BIGINT without a scale
        Date,     // julianDay(): DATE, and the date of a TIMESTAMP
        Blob,     // blob(): the bytes of a BLOB
        Other,    // value() only
    };

    FirebirdCursor(const QSqlDatabase &database, const QString &select);
    ~FirebirdCursor();
    FirebirdCursor(const FirebirdCursor &) = delete;
    FirebirdCursor &operator=(const FirebirdCursor &) = delete;

    int columnCount() const { return int(m_columns.size()); }
    QString columnName(int column) const;
    Type type(int column) const { return m_columns[size_t(column)].type; }

    // The next row; false after the last, when the transaction is committed.
    bool next();

    bool isNull(int column) const;
    // The characters, valid until the next call of text().
    QStringView text(int column);
    double number(int column) const;
    qint64 integer(int column) const;
    qint32 julianDay(int column) const;
    QByteArray blob(int column);
    // The value as Qt's driver would give it (the null of its type for a null).
    QVariant value(int column);

private:
    struct Column
    {
        Type type = Type::Other;
        short sqlType = 0;
        short scale = 0;
        short length = 0;
        size_t offset = 0;  // of the value in m_buffer
        short indicator = 0;
    };

    const char *data(int column) const { return m_buffer.data() + m_columns[size_t(column)].offset; }

    FirebirdTransaction m_transaction;
    std::unique_ptr<char[]> m_descriptor;  // the XSQLDA the client fills
    std::vector<Column> m_columns;
    std::vector<char> m_buffer;
    unsigned m_statement = 0;
    bool m_done = false;
    QString m_text;                  // a text with characters beyond ASCII
    std::vector<char16_t> m_ascii;   // a text of ASCII characters only, widened
};
