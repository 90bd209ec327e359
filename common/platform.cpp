#include "platform.h"

#include "desktopplatform.h"

namespace {
Platform *instalado = nullptr;
}

Platform &Platform::current()
{
    static DesktopPlatform padrao;
    return instalado ? *instalado : padrao;
}

void Platform::install(Platform *platform)
{
    instalado = platform;
}
