#pragma once

#include "platform.h"

#include <QStringList>

// The platform of the tests: nothing leaves the program; each call is recorded as a line
// ("calculator", "help 13", "url https://...", "beep") and answers with the result set.
class RecordingPlatform : public Platform
{
public:
    static RecordingPlatform &instance();  // the installed one

    bool startCalculator() override;
    bool showHelp(int context) override;
    bool openUrl(const QUrl &url) override;
    void beep() override;

    void setResult(bool result) { m_result = result; }  // what the calls answer; true at start
    QStringList takeCalls();
    void reset();

private:
    QStringList m_calls;
    bool m_result = true;
};
