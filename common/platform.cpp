/*
 * Decides which Platform current() hands out: the installed one first, then the default, then a
 * built-in one whose calls all report failure and whose beep does nothing.
 */
#include "platform.h"

namespace {

// Before a program installs the desktop's calls: nothing leaves the program.
class SemDesktop : public Platform
{
public:
    bool startCalculator() override { return false; }
    bool showHelp(int) override { return false; }
    bool openUrl(const QUrl &) override { return false; }
    void beep() override {}
};

Platform *padrao = nullptr;
Platform *instalado = nullptr;

} // namespace

Platform &Platform::current()
{
    static SemDesktop semDesktop;
    // install(nullptr) clears this, so the default is used again.
    if (instalado)
        return *instalado;
    return padrao ? *padrao : semDesktop;
}

void Platform::install(Platform *platform)
{
    instalado = platform;
}

void Platform::setDefault(Platform *platform)
{
    padrao = platform;
}
