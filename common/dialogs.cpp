#include "dialogs.h"

#include <QtGlobal>

namespace {

// Before a program installs its boxes (or in a program without windows), a box is written
// to the error output and a question takes its default answer, as Enter would.
class SemJanelas : public Dialogs
{
public:
    void message(Icon, const QString &title, const QString &text) override
    {
        qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    }
    bool question(const QString &title, const QString &text, bool defaultYes) override
    {
        message(Icon::Question, title, text);
        return defaultYes;
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool choosePrinter(QPrinter &, const QString &) override { return false; }
};

Dialogs *padrao = nullptr;
Dialogs *instalado = nullptr;

} // namespace

Dialogs &Dialogs::current()
{
    static SemJanelas semJanelas;
    if (instalado)
        return *instalado;
    return padrao ? *padrao : semJanelas;
}

void Dialogs::install(Dialogs *dialogs)
{
    instalado = dialogs;
}

void Dialogs::setDefault(Dialogs *dialogs)
{
    padrao = dialogs;
}
