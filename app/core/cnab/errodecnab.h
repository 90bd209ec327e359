#pragma once

#include "erro.h"

// A bank file that cannot be written or read: message() says why, in Portuguese, for the user.
class ErroDeCnab : public Erro
{
public:
    using Erro::Erro;
};
