#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the Firebird wrapper: message() is the server's or the driver's own text.
class FirebirdError : public std::runtime_error
{
public:
    explicit FirebirdError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
