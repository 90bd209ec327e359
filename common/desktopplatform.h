#pragma once

#include "platform.h"

// The desktop's own programs: the first calculator found, the help viewer the program
// registers, the default web browser and the system beep.
class DesktopPlatform : public Platform
{
public:
    // Calculators tried in this order; the first one on the PATH is started.
    static const QStringList &calculators();

    bool startCalculator() override;
    bool showHelp(int context) override;
    bool openUrl(const QUrl &url) override;
    void beep() override;

    // The program's help window. Without one, the page of the context under help/ beside
    // the executable opens in the desktop's browser.
    static void setHelpViewer(std::function<bool(int context)> viewer);
    // The page of a context under help/: index.html for 0 (the contents), <context>.html.
    static QString helpPageName(int context);
};
