#pragma once

#include "dialogs.h"

#include <QList>
#include <QQueue>
#include <variant>

// The dialogs of the tests: every box is recorded and every question, prompt or chooser
// is answered from a queue the test fills beforehand. A test takes the boxes it expects;
// whatever is left at its end (a box nobody looked at, an answer nobody asked for, a
// question with no answer queued) fails it.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Message, Question, Input, OpenFile, Directory, SaveFile, Print };

    struct Box {
        Kind kind = Kind::Message;
        Icon icon = Icon::None;
        QString title;
        QString text;
        bool defaultYes = false;  // questions only
    };

    static ScriptedDialogs &instance();  // the installed one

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

    // Answers, used in the order queued whatever the kind of box that asks.
    void answerQuestion(bool yes);
    void answerInput(const std::optional<QString> &text);
    // Also folders, and the print dialog: the printer then writes that PDF file. Empty =
    // cancelled.
    void answerFile(const QString &path);

    QList<Box> takeBoxes();
    QStringList takeTexts();  // the texts of takeBoxes()
    bool isEmpty() const { return m_boxes.isEmpty(); }

    // What a test left behind: boxes not taken, answers not used, questions not answered.
    QStringList leftovers() const;
    void reset();

private:
    using Answer = std::variant<bool, std::optional<QString>>;
    Answer nextAnswer(const Box &box);

    QList<Box> m_boxes;
    QQueue<Answer> m_answers;
    QStringList m_unanswered;
};
