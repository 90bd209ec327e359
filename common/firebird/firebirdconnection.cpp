/*
 * Opens and uses one Firebird attachment. openAttachment builds the database parameter block from
 * the target's credentials and the caller's options, then attaches or creates the database through
 * ExecutaSemTravar. A failure becomes a FirebirdError that says in Portuguese when the database is
 * in use or the server did not answer. A connection keeps its attachment until destruction and
 * runs each execute in a transaction of its own. createDatabase and dropDatabase each open a
 * temporary attachment and end it themselves.
 */
#include "firebirdconnection.h"

#include "fbclient.h"
#include "firebirderror.h"
#include "firebirdfailure.h"

#include "semtravar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>

using FbClient::Owned;
using FbClient::ParameterBlock;
using FbClient::Status;

namespace {

// Dialect 3 is used both for each executed statement and for a newly created database.
const int sqlDialect = 3;

void addCredentials(ParameterBlock &dpb, const FirebirdTarget &target)
{
    // This tag makes the server read the database name as UTF-8, which matches the bytes sent by
    // openAttachment.
    dpb.tag(isc_dpb_utf8_filename);
    if (!target.user.isEmpty())
        dpb.text(isc_dpb_user_name, target.user);
    if (!target.password.isEmpty())
        dpb.text(isc_dpb_password, target.password);
    // A server that takes the connection but never answers would hold the caller for the
    // client's default of three minutes.
    if (!target.isEmbedded())
        dpb.number(isc_dpb_connect_timeout, target.answerTimeout());
}

// The failure of an attach, create or drop, with its cause where the user can act on it.
FirebirdError describeFailure(Firebird::IStatus *status, const FirebirdTarget &target,
                              qint64 elapsedMs)
{
    using Cause = FirebirdError::Cause;
    const auto codes = FbClient::errorCodes(status);
    const Cause cause = FbClient::reachCause(codes, target, elapsedMs);
    // Only the causes the user can act on get a Portuguese sentence naming the database or host;
    // every other cause keeps the client's own text.
    if (cause == Cause::InUse)
        return FirebirdError(QStringLiteral("A base de dados %1 está aberta por outro programa "
                                            "e não pode ser usada agora.")
                                 .arg(target.database),
                             Cause::InUse);
    if (cause == Cause::NoAnswer)
        return FirebirdError(QStringLiteral("O servidor %1 não respondeu em %2 segundos.")
                                 .arg(target.host)
                                 .arg(target.answerTimeout()),
                             Cause::NoAnswer);
    return FirebirdError(FbClient::describe(status), cause);
}

// Attaches to (or creates) the database of target on a worker thread while the windows go
// on painting.
Firebird::IAttachment *openAttachment(const FirebirdTarget &target, bool create,
                                      const std::function<void(ParameterBlock &)> &options)
{
    // The lambda fills this in by reference; it stays null when the attach throws.
    Firebird::IAttachment *attachment = nullptr;
    ExecutaSemTravar([&] {
        // The clock starts before the attach so that describeFailure can tell whether the answer
        // timeout ran out.
        QElapsedTimer clock;
        clock.start();
        Status status;
        try {
            // Owned releases the provider when the lambda ends, whether the attach succeeded or
            // failed.
            Owned<Firebird::IProvider> provider(FbClient::master()->getDispatcher());
            ParameterBlock dpb(status, Firebird::IXpbBuilder::DPB);
            addCredentials(dpb, target);
            options(dpb);
            const QByteArray name = target.attachName().toUtf8();
            attachment = create
                ? provider->createDatabase(&status, name.constData(), dpb.length(), dpb.data())
                : provider->attachDatabase(&status, name.constData(), dpb.length(), dpb.data());
        } catch (const Firebird::FbException &e) {
            // Only client failures are translated here; any other exception passes through
            // unchanged.
            throw describeFailure(e.getStatus(), target, clock.elapsed());
        }
    });
    return attachment;
}

} // namespace

FirebirdConnection::FirebirdConnection(const FirebirdTarget &target)
{
    // Connections use the UTF8 character set, so statement texts sent as UTF-8 are read as such.
    m_attachment = openAttachment(target, false, [](ParameterBlock &dpb) {
        dpb.text(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
    });
}

FirebirdConnection::~FirebirdConnection()
{
    FbClient::abandon(m_attachment);
}

void FirebirdConnection::execute(const QString &sql)
{
    FbClient::guarded([this, &sql] {
        Status status;
        Owned<Firebird::ITransaction> transaction(
            m_attachment->startTransaction(&status, 0, nullptr));
        const QByteArray text = sql.toUtf8();
        m_attachment->execute(&status, transaction.get(), unsigned(text.size()), text.constData(),
                              sqlDialect, nullptr, nullptr, nullptr, nullptr);
        transaction->commit(&status);
        transaction.forget();
    });
}

void FirebirdConnection::executeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FirebirdError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Scripts are UTF-8; one saved by a Windows editor in its ANSI code page is not valid
    // UTF-8 and is read as Windows-1252 rather than with its accents replaced.
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    // The decoder flags invalid UTF-8 instead of failing, so the same bytes are decoded again as
    // Windows-1252.
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.decode(bytes);
    }
    execute(text);
}

void FirebirdConnection::createDatabase(const FirebirdTarget &target)
{
    Owned<Firebird::IAttachment> attachment(openAttachment(target, true, [](ParameterBlock &dpb) {
        // Both the connection character set and the database default are WIN1252 for a new
        // database.
        dpb.text(isc_dpb_lc_ctype, QStringLiteral("WIN1252"));
        dpb.text(isc_dpb_set_db_charset, QStringLiteral("WIN1252"));
        dpb.number(isc_dpb_sql_dialect, sqlDialect);
    }));
    // If detach fails, attachment still owns the object, and its destructor abandons it.
    FbClient::guarded([&attachment] {
        Status status;
        attachment->detach(&status);
        attachment.forget();
    });
}

void FirebirdConnection::dropDatabase(const FirebirdTarget &target)
{
    Owned<Firebird::IAttachment> attachment(openAttachment(target, false, [](ParameterBlock &) {}));
    Status status;
    try {
        attachment->dropDatabase(&status);
        attachment.forget();
    } catch (const Firebird::FbException &e) {
        // An elapsed time of 0 keeps any timeout of one second or more from counting as run out,
        // so NoAnswer is not reported for a drop.
        throw describeFailure(e.getStatus(), target, 0);
    }
}
