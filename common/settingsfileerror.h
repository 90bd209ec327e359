#pragma once

#include <QString>
#include <stdexcept>

// Reading or writing the connection settings file failed; message() says why, in Portuguese.
class SettingsFileError : public std::runtime_error
{
public:
    explicit SettingsFileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
