/*
 * Runs a private Firebird server for tests. The constructor picks a free loopback port and builds
 * a root under a temporary folder: links to the installed engine's files, copies of its character
 * sets and security database, and its own settings files. It then sets SYSDBA's password in that
 * copy, starts the server binary and waits until the port answers, and the destructor stops it.
 * inicia and para return at once when the server is already in the state they would bring about.
 * target and settings describe how to reach a database through this server.
 */
#include "servidorproprio.h"

#include "testserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The installed engine's folder (character sets, messages, plugins) and its security
// database, as Debian's packages place them.
const QString instalacao = QStringLiteral(ZORV_FIREBIRD_ROOT);
// The file is always copied into the root before use, so only the copy ever changes.
const QString segurancaInstalada = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
const QString servidor = QStringLiteral("/usr/sbin/firebird");

// Every setup failure surfaces as a std::runtime_error that carries the text.
[[noreturn]] void falha(const QString &texto)
{
    throw std::runtime_error(texto.toStdString());
}

// A port of 127.0.0.1 that nothing listens on now.
int portaLivre()
{
    // Binding to port 0 lets the kernel choose a port, which getsockname reads back. The socket is
    // closed before returning, so the port is only known to be free at this moment.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&endereco), tamanho) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&endereco), &tamanho) == 0;
    if (s >= 0)
        ::close(s);
    if (!ok)
        falha(QStringLiteral("no free port"));
    return ntohs(endereco.sin_port);
}

bool atende(int porta)
{
    // A completed connect means something accepts on the port. A refusal or any socket error
    // counts as not listening.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = htons(quint16(porta));
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) == 0;
    if (s >= 0)
        ::close(s);
    return ok;
}

void escreve(const QString &caminho, const QByteArray &texto)
{
    QFile arquivo(caminho);
    // A short write counts as a failure, just as a failed open does.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size())
        falha(QStringLiteral("cannot write ") + caminho);
}

} // namespace

// m_raiz and m_porta are computed in the initializer list, before m_pasta's validity is checked.
// m_pasta must be declared before m_raiz so its path is ready, and portaLivre can throw before any
// check runs.
ServidorProprio::ServidorProprio() : m_raiz(m_pasta.filePath(QStringLiteral("raiz"))), m_porta(portaLivre())
{
    if (!m_pasta.isValid())
        falha(QStringLiteral("no temporary folder for the server"));
    // An empty install path or a missing server binary stops here, before any file is made.
    if (instalacao.isEmpty() || !QFileInfo::exists(servidor))
        falha(QStringLiteral("no installed Firebird server (package firebird3.0-server)"));
    preparaRaiz();
    inicia();
}

ServidorProprio::~ServidorProprio()
{
    para();
}

void ServidorProprio::preparaRaiz()
{
    // The engine finds its character sets, messages and plugins beside its firebird.conf: the
    // folder mirrors the installed one, but for the settings. The character sets are copied:
    // the engine does not load them through a link.
    QDir().mkpath(m_raiz + QStringLiteral("/intl"));
    // travas holds the lock files. isql-fb and the server both get it as FIREBIRD_LOCK, so they
    // share one lock folder of their own.
    QDir().mkpath(m_raiz + QStringLiteral("/travas"));
    const QFileInfoList itens = QDir(instalacao).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : itens) {
        const QString nome = item.fileName();
        // These three are written or copied below, so links for them would collide with those
        // files.
        if (nome == QLatin1String("firebird.conf") || nome == QLatin1String("databases.conf")
            || nome == QLatin1String("intl"))
            continue;
        // A failed link is ignored here.
        QFile::link(item.absoluteFilePath(), m_raiz + QLatin1Char('/') + nome);
    }
    for (const QFileInfo &item : QDir(instalacao + QStringLiteral("/intl")).entryInfoList(QDir::Files))
        QFile::copy(item.absoluteFilePath(), m_raiz + QStringLiteral("/intl/") + item.fileName());

    const QString seguranca = m_raiz + QStringLiteral("/security3.fdb");
    if (!QFile::copy(segurancaInstalada, seguranca))
        falha(QStringLiteral("cannot copy %1: the test needs the rights to read it").arg(segurancaInstalada));
    // The copy is made readable and writable by its owner, the user that runs isql-fb and the
    // server.
    QFile::setPermissions(seguranca, QFile::ReadOwner | QFile::WriteOwner);
    escreve(m_raiz + QStringLiteral("/databases.conf"), {});
    escreve(m_raiz + QStringLiteral("/firebird.conf"),
            QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                           "SecurityDatabase = %2\nUdfAccess = None\n")
                .arg(m_porta)
                .arg(seguranca)
                .toUtf8());

    // SYSDBA's password in the copy, through the embedded engine under these settings.
    QProcess isql;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), m_raiz);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz + QStringLiteral("/travas"));
    isql.setProcessEnvironment(ambiente);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), seguranca});
    QString senha = TestServer::password();
    // Quotes in the password are doubled so it stays a single SQL string literal: a'b is written
    // as 'a''b'.
    senha.replace(QLatin1Char('\''), QStringLiteral("''"));
    isql.write(QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp;\ncommit;\n")
                   .arg(senha)
                   .toUtf8());
    isql.closeWriteChannel();
    // With -q, isql prints nothing on success. Any output counts as failure, as do a nonzero exit
    // code or a full minute without ending.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0 || !isql.readAll().trimmed().isEmpty())
        falha(QStringLiteral("cannot set SYSDBA's password in the server's security database"));
}

void ServidorProprio::inicia()
{
    if (m_servidor.state() != QProcess::NotRunning)
        return;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD"), m_raiz);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz + QStringLiteral("/travas"));
    m_servidor.setProcessEnvironment(ambiente);
    // Both streams append to one log, which survives restarts and is named in the error when the
    // server ends at its start.
    m_servidor.setStandardOutputFile(m_pasta.filePath(QStringLiteral("servidor.log")), QIODevice::Append);
    m_servidor.setStandardErrorFile(m_pasta.filePath(QStringLiteral("servidor.log")), QIODevice::Append);
    m_servidor.start(servidor, {});
    if (!m_servidor.waitForStarted())
        falha(QStringLiteral("cannot start ") + servidor);
    // It listens within about a second.
    for (int tentativa = 0; tentativa < 200 && !atende(m_porta); ++tentativa) {
        // A server that exits while starting fails at once instead of waiting out 200 tries of 50
        // ms, about ten seconds.
        if (m_servidor.state() == QProcess::NotRunning)
            falha(QStringLiteral("the server ended at its start; see ") + m_pasta.filePath(QStringLiteral("servidor.log")));
        QThread::msleep(50);
    }
    // One last check after the loop covers a server that began listening only on the final try.
    if (!atende(m_porta))
        falha(QStringLiteral("the server does not listen on port %1").arg(m_porta));
}

void ServidorProprio::para()
{
    if (m_servidor.state() == QProcess::NotRunning)
        return;
    // terminate sends SIGTERM for an orderly shutdown. If the server has not ended after 20
    // seconds, kill sends SIGKILL.
    m_servidor.terminate();
    if (!m_servidor.waitForFinished(20000)) {
        m_servidor.kill();
        m_servidor.waitForFinished();
    }
}

QString ServidorProprio::arquivo(const QString &nome) const
{
    return m_pasta.filePath(nome);
}

// Uses the same host, port and TestServer credentials as settings below. This one fills a
// FirebirdTarget, with the port as a number.
FirebirdTarget ServidorProprio::target(const QString &database) const
{
    FirebirdTarget alvo;
    alvo.host = QStringLiteral("127.0.0.1");
    alvo.port = m_porta;
    alvo.database = database;
    alvo.user = TestServer::user();
    alvo.password = TestServer::password();
    return alvo;
}

ConnectionSettings ServidorProprio::settings(const QString &database) const
{
    ConnectionSettings s;
    s.database = database;
    s.server = QStringLiteral("127.0.0.1");
    // ConnectionSettings holds the port as text, so 40123 becomes "40123".
    s.port = QString::number(m_porta);
    s.userName = TestServer::user();
    s.password = TestServer::password();
    return s;
}
