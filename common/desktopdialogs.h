#pragma once

#include "dialogs.h"

// The seam's boxes and choosers on the desktop, drawn by Qt Widgets with Portuguese buttons
// (beside DesktopPlatform, the seam's calls that leave the program).
class DesktopDialogs : public Dialogs
{
public:
    void message(Icon icon, const QString &title, const QString &text) override;
    bool question(const QString &title, const QString &text, bool defaultYes) override;
    std::optional<QString> inputText(const QString &title, const QString &label,
                                     const QString &initial, bool password) override;
    QString openFileName(const QString &title, const QString &directory,
                         const QString &filter) override;
    QString existingDirectory(const QString &title, const QString &directory) override;
    QString saveFileName(const QString &title, const QString &proposed,
                         const QString &filter) override;
    bool choosePrinter(QPrinter &printer, const QString &title) override;
};
