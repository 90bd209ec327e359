#pragma once

#include <QString>
#include <stdexcept>

// A dataset operation that failed: a write the database refused, a statement that did not
// run, a text that is not a value of its field. message() is the text to show the user,
// the database's own where it comes from the database.
class DatasetError : public std::runtime_error
{
public:
    explicit DatasetError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
