#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

// Work of one's own on the attachment of an open QIBASE connection, through the client's ISC
// calls on the driver's native handle: Qt's driver ties a prepared statement to the
// transaction it was prepared in, so a statement run once per transaction would be prepared
// again each time. Both classes throw FirebirdError with the server's text; its cause tells
// a conflict with another transaction's lock apart.

// A transaction (concurrency, read-write, waiting on locks): started at construction, rolled
// back at destruction unless committed.
class FirebirdTransaction
{
public:
    explicit FirebirdTransaction(const QSqlDatabase &database);
    ~FirebirdTransaction();
    FirebirdTransaction(const FirebirdTransaction &) = delete;
    FirebirdTransaction &operator=(const FirebirdTransaction &) = delete;

    void commit();

private:
    friend class FirebirdStatement;
    friend class FirebirdCursor;
    unsigned m_database = 0;
    unsigned m_handle = 0;
};

// A statement prepared once and executed in any transaction of the same attachment. Values
// are bound by position: null, text (sent as UTF-8, the driver's connection character set),
// double, date, or anything else as its text, which the server converts.
class FirebirdStatement
{
public:
    FirebirdStatement(FirebirdTransaction &transaction, const QString &sql);
    ~FirebirdStatement();
    FirebirdStatement(const FirebirdStatement &) = delete;
    FirebirdStatement &operator=(const FirebirdStatement &) = delete;

    // Executes with the values; returns the rows it inserted, updated or deleted.
    int execute(FirebirdTransaction &transaction, const QVariantList &values);
    // Whether it was prepared on the attachment the connection holds now.
    bool belongsTo(const QSqlDatabase &database) const;

private:
    struct Parameters;
    unsigned m_database = 0;
    unsigned m_handle = 0;
    std::unique_ptr<Parameters> m_parameters;
};
