#pragma once

#include "erro.h"

// Reading or writing the connection settings file failed; message() says why, in Portuguese.
class SettingsFileError : public Erro
{
public:
    enum class Cause {
        Other,
        Missing,  // there is no file to read
    };

    explicit SettingsFileError(const QString &message, Cause cause = Cause::Other)
        : Erro(message), m_cause(cause)
    {
    }

    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};
