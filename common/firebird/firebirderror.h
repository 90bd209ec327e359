#pragma once

#include "erro.h"

// Every failure of the Firebird wrapper: message() is the server's or the driver's own text.
class FirebirdError : public Erro
{
public:
    using Erro::Erro;
};
