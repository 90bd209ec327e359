#pragma once

#include <QString>

class ConnectionSettings;

// Where a database is and who opens it: a server at host and port, or, with an empty host,
// the embedded engine opening the file in this process.
struct FirebirdTarget
{
    static constexpr int defaultPort = 3050;

    QString host;
    int port = defaultPort;
    QString database;  // the path as the server (or this machine, embedded) sees it
    QString user;
    QString password;
    // Seconds the server's answer is awaited when connecting; 0: connectTimeout().
    int answerSeconds = 0;

    bool isEmbedded() const { return host.isEmpty(); }
    // The name the client attaches to: "host/port:path", or the bare path when embedded.
    QString attachName() const;
    // The services manager of the same server.
    QString serviceManager() const;

    // Empty Server: embedded; empty Port: 3050. Throws FirebirdError for a port that is
    // not a number from 1 to 65535.
    static FirebirdTarget fromSettings(const ConnectionSettings &settings);

    // Seconds a connection to a server waits for its answer before giving up; tests
    // shorten it.
    static int connectTimeout();
    static void setConnectTimeout(int seconds);
    int answerTimeout() const { return answerSeconds > 0 ? answerSeconds : connectTimeout(); }
};
