#pragma once

#include "connectionsettings.h"
#include "firebirdtarget.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own, on a free port of 127.0.0.1: a test may stop it and
// start it again, as an office's server goes away and comes back, without touching the
// local server that the other tests share. It has its own settings, lock files and security
// database (a copy of the installed one, whose SYSDBA takes TestServer::password()), and runs
// as the test's user, who must be able to read the installed security database. Started by
// the constructor, stopped by the destructor; throws std::runtime_error when it cannot run.
class ServidorProprio
{
public:
    ServidorProprio();
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio &) = delete;
    ServidorProprio &operator=(const ServidorProprio &) = delete;

    int porta() const { return m_porta; }
    // Stops the server (its connections are cut), and starts it again on the same port.
    void para();
    void inicia();

    // A file in a folder of the server's, and the server's SYSDBA on it.
    QString arquivo(const QString &nome) const;
    FirebirdTarget target(const QString &database) const;
    ConnectionSettings settings(const QString &database) const;

private:
    void preparaRaiz();

    QTemporaryDir m_pasta;
    QString m_raiz;
    int m_porta = 0;
    QProcess m_servidor;
};
