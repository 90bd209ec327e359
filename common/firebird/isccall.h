#pragma once

#include <ibase.h>

#include <QSqlDatabase>

// What every use of the client's ISC calls on Qt's own attachment shares.
namespace IscCall {

// Throws FirebirdError with the server's text and its cause when the call failed.
void check(const ISC_STATUS *status);
[[noreturn]] void fails(const ISC_STATUS *status);

// The attachment handle of an open QIBASE connection; throws FirebirdError when it is closed.
isc_db_handle nativeHandle(const QSqlDatabase &database);

} // namespace IscCall
