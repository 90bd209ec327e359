#include "firebirdfailure.h"

#include <ibase.h>

#include <QSqlError>
#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace {

using Cause = FirebirdError::Cause;

// The engine's codes of each kind, tried in this order: the first kind with a code in the
// status is its cause.
struct Kind
{
    Cause cause;
    std::initializer_list<intptr_t> codes;
};

const Kind unreachable{Cause::Unreachable, {isc_network_error, isc_connect_reject}};

const Kind kinds[] = {
    // A connection in use that breaks is told as a network error too: the break comes first.
    {Cause::Lost, {isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection}},
    unreachable,
    {Cause::Refused, {isc_login}},
    {Cause::DiskFull, {isc_gbak_disk_space_ex}},
    {Cause::Exists, {isc_gbak_db_exists}},
    {Cause::BackupFile, {isc_gbak_open_bkup_error}},
    {Cause::Interrupted, {isc_att_shutdown, isc_shutdown, isc_gbak_write_error, isc_io_write_err}},
    {Cause::NotBackup, {isc_gbak_missing_bkup_desc, isc_gbak_inv_bkup_ver, isc_gbak_bkup_corrupt,
                        isc_gbak_unexp_eof, isc_gbak_read_error}},
    {Cause::NoDatabase, {isc_io_open_err, isc_io_create_err}},
    {Cause::InUse, {isc_already_opened, isc_obj_in_use}},
    {Cause::NotDatabase, {isc_bad_db_format}},
    {Cause::Conflict, {isc_update_conflict, isc_deadlock, isc_lock_conflict}},
    {Cause::Duplicate, {isc_unique_key_violation, isc_no_dup}},
    {Cause::Untranslatable, {isc_transliteration_failed}},
};

// Qt's driver gives the SQLCODE of a failure and its text, not the engine's codes.
Cause sqlCause(int sqlCode, const QString &text)
{
    const auto says = [&text](const char *words) {
        return text.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    if (sqlCode == -913 || says("update conflicts") || says("deadlock"))
        return Cause::Conflict;
    if (sqlCode == -803)
        return Cause::Duplicate;
    if (says("Cannot transliterate character"))
        return Cause::Untranslatable;
    // The connection in use broke, or the server shut it down (stopping, or at an
    // administrator's request): either way it must be opened anew.
    if (says("Error reading data from the connection") || says("Error writing data to the connection")
        || says("connection lost to database") || says("connection shutdown"))
        return Cause::Lost;
    return Cause::Other;
}

} // namespace

FirebirdFailure::Codes FirebirdFailure::codes(const intptr_t *status)
{
    Codes found;
    for (const intptr_t *p = status; *p != isc_arg_end;) {
        switch (*p) {
        case isc_arg_gds:
            found.append({p[1], QString()});
            p += 2;
            break;
        case isc_arg_string:
            if (!found.isEmpty() && found.last().argument.isNull())
                found.last().argument = QString::fromUtf8(reinterpret_cast<const char *>(p[1]));
            p += 2;
            break;
        case isc_arg_unix:
            if (!found.isEmpty())
                found.last().systemError = int(p[1]);
            p += 2;
            break;
        case isc_arg_cstring:
            p += 3;
            break;
        default:
            p += 2;
            break;
        }
    }
    return found;
}

FirebirdError::Cause FirebirdFailure::cause(const Codes &codes)
{
    for (const Kind &kind : kinds) {
        for (const auto &[code, argument, systemError] : codes) {
            if (std::find(kind.codes.begin(), kind.codes.end(), code) != kind.codes.end())
                return kind.cause;
            // A write the system refused for want of space (a restore, a new database).
            if (kind.cause == Cause::DiskFull && (systemError == ENOSPC || systemError == EDQUOT))
                return kind.cause;
            // A file too short to hold a database header fails its first read.
            if (kind.cause == Cause::NotDatabase && code == isc_io_error && argument == QLatin1String("read"))
                return kind.cause;
        }
    }
    return Cause::Other;
}

FirebirdError::Cause FirebirdFailure::cause(const Codes &codes, bool waitRanOut)
{
    if (waitRanOut) {
        for (const Code &failure : codes) {
            if (std::find(unreachable.codes.begin(), unreachable.codes.end(), failure.code) != unreachable.codes.end())
                return Cause::NoAnswer;
        }
    }
    return cause(codes);
}

FirebirdError::Cause FirebirdFailure::cause(const QSqlError &error)
{
    bool isNumber = false;
    const int sqlCode = error.nativeErrorCode().toInt(&isNumber);
    return sqlCause(isNumber ? sqlCode : 0, error.databaseText());
}

QString FirebirdFailure::describe(FirebirdError::Cause cause, const QString &engineText)
{
    if (cause == Cause::Untranslatable)
        return QStringLiteral("O texto contém um caractere que o banco de dados não aceita.\n") + engineText;
    if (cause != Cause::Lost)
        return engineText;
    return ComDetalhe(QStringLiteral("A conexão com o servidor foi perdida: o servidor parou ou a rede "
                                     "falhou. Quando o servidor voltar a responder, a conexão será refeita "
                                     "na próxima ação: tente de novo."),
                      engineText);
}
