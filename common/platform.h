#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The calls that leave the program: the desktop's calculator, the help pages, web pages and
// the beep. The programs set DesktopPlatform as the default; the tests install
// RecordingPlatform.
class Platform
{
public:
    virtual ~Platform() = default;

    // Each returns false when the desktop could not do it; the caller tells the user.
    virtual bool startCalculator() = 0;
    virtual bool showHelp(int context) = 0;  // 0: the contents page
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void beep() = 0;

    static Platform &current();
    // Takes no ownership; passing nullptr restores the default.
    static void install(Platform *platform);
    // The desktop's own calls (DesktopPlatform, set by PreparaInterface); no ownership.
    static void setDefault(Platform *platform);
};
