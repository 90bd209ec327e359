#pragma once

#include <QString>
#include <stdexcept>

// The failures the program reports to its user: message() is the text to show, in
// Portuguese or as the database or the system gave it. Each area throws its own kind.
class Erro : public std::runtime_error
{
public:
    explicit Erro(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};

// A failure told to the user: what happened and what to do, then, on a line of its own, the
// text of the engine or the system that reported it.
inline QString ComDetalhe(const QString &texto, const QString &detalhe)
{
    return texto + QStringLiteral("\n\nDetalhe: ") + detalhe;
}
