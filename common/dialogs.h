#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

// The one seam through which the programs show message boxes, ask questions, prompt for a
// line of text, choose files or folders and choose where to print. The programs set
// DesktopDialogs as the default; the tests install ScriptedDialogs, which records every box
// and answers from a queue.
class Dialogs
{
public:
    enum class Icon { Error, Information, Warning, Question, None };

    virtual ~Dialogs() = default;

    // A box with one OK button; returns when it is dismissed.
    virtual void message(Icon icon, const QString &title, const QString &text) = 0;
    // A Sim/Não question with a question icon; true only when Sim is chosen.
    virtual bool question(const QString &title, const QString &text, bool defaultYes) = 0;
    // A one-line prompt; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString &title, const QString &label,
                                             const QString &initial, bool password = false) = 0;
    // File and folder choosers; an empty text when cancelled. The filter is Qt's
    // ("Base de dados Firebird (*.fdb);;Todos (*)").
    virtual QString openFileName(const QString &title, const QString &directory,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(const QString &title, const QString &directory) = 0;
    // A file to write, proposed by its path; an empty text when cancelled.
    virtual QString saveFileName(const QString &title, const QString &proposed,
                                 const QString &filter) = 0;
    // The print dialog over a printer the caller prepared: the user chooses the printer (or
    // a file) and the pages, set on it; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer, const QString &title) = 0;

    static Dialogs &current();
    // Takes no ownership; passing nullptr restores the default.
    static void install(Dialogs *dialogs);
    // The program's own boxes (DesktopDialogs, set by PreparaInterface); takes no ownership.
    static void setDefault(Dialogs *dialogs);
};
