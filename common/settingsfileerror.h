#pragma once

#include "erro.h"

// Reading or writing the connection settings file failed; message() says why, in Portuguese.
class SettingsFileError : public Erro
{
public:
    using Erro::Erro;
};
