#include "firebirdconnection.h"

#include "fbclient.h"
#include "firebirderror.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

using FbClient::Owned;
using FbClient::ParameterBlock;
using FbClient::Status;

namespace {

const int sqlDialect = 3;

void addCredentials(ParameterBlock &dpb, const FirebirdTarget &target)
{
    dpb.tag(isc_dpb_utf8_filename);
    if (!target.user.isEmpty())
        dpb.text(isc_dpb_user_name, target.user);
    if (!target.password.isEmpty())
        dpb.text(isc_dpb_password, target.password);
}

} // namespace

FirebirdConnection::FirebirdConnection(const FirebirdTarget &target)
{
    m_attachment = FbClient::guarded([&target] {
        Status status;
        Owned<Firebird::IProvider> provider(FbClient::master()->getDispatcher());
        ParameterBlock dpb(status, Firebird::IXpbBuilder::DPB);
        addCredentials(dpb, target);
        dpb.text(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
        return provider->attachDatabase(&status, target.attachName().toUtf8().constData(),
                                        dpb.length(), dpb.data());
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
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.decode(bytes);
    }
    execute(text);
}

void FirebirdConnection::createDatabase(const FirebirdTarget &target)
{
    FbClient::guarded([&target] {
        Status status;
        Owned<Firebird::IProvider> provider(FbClient::master()->getDispatcher());
        ParameterBlock dpb(status, Firebird::IXpbBuilder::DPB);
        addCredentials(dpb, target);
        dpb.text(isc_dpb_lc_ctype, QStringLiteral("WIN1252"));
        dpb.text(isc_dpb_set_db_charset, QStringLiteral("WIN1252"));
        dpb.number(isc_dpb_sql_dialect, sqlDialect);
        Owned<Firebird::IAttachment> attachment(provider->createDatabase(
            &status, target.attachName().toUtf8().constData(), dpb.length(), dpb.data()));
        attachment->detach(&status);
        attachment.forget();
    });
}
