#include "dialogs.h"

#include "qtdialogs.h"

namespace {
Dialogs *instalado = nullptr;
}

Dialogs &Dialogs::current()
{
    static QtDialogs padrao;
    return instalado ? *instalado : padrao;
}

void Dialogs::install(Dialogs *dialogs)
{
    instalado = dialogs;
}
