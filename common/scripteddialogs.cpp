/*
 * Plays the Dialogs interface for the tests. Every call is recorded as a Box, and each question,
 * prompt or chooser takes the next answer from a single queue, whatever kind of answer was queued.
 * A mismatched kind gets the call's cancel value: false, no text, or an empty path. A call that
 * finds the queue empty is noted in m_unanswered, and leftovers() turns boxes not taken, answers
 * not used and questions not answered into lines for the test's failure message.
 */
#include "scripteddialogs.h"

#include <QPrinter>
#include <QStringList>

ScriptedDialogs &ScriptedDialogs::instance()
{
    auto *scripted = dynamic_cast<ScriptedDialogs *>(&Dialogs::current());
    Q_ASSERT_X(scripted, "ScriptedDialogs::instance", "the scripted dialogs are not installed");
    return *scripted;
}

void ScriptedDialogs::message(Icon icon, const QString &title, const QString &text)
{
    m_boxes.append({Kind::Message, icon, title, text, false});
}

ScriptedDialogs::Answer ScriptedDialogs::nextAnswer(const Box &box)
{
    // The box is recorded before the queue is checked, so the test sees it even when no answer was
    // queued.
    m_boxes.append(box);
    if (m_answers.isEmpty()) {
        // The answer is an empty optional, which a question reads as no and a prompt or chooser
        // reads as cancelled.
        m_unanswered.append(box.text);
        return std::optional<QString>();
    }
    return m_answers.dequeue();
}

bool ScriptedDialogs::question(const QString &title, const QString &text, bool defaultYes)
{
    const Answer answer = nextAnswer({Kind::Question, Icon::Question, title, text, defaultYes});
    // An answer queued by answerInput or answerFile reaches a question as a string, so the
    // question answers false.
    if (const bool *yes = std::get_if<bool>(&answer))
        return *yes;
    return false;
}

std::optional<QString> ScriptedDialogs::inputText(const QString &title, const QString &label,
                                                  const QString &, bool)
{
    const Answer answer = nextAnswer({Kind::Input, Icon::None, title, label, false});
    if (const auto *text = std::get_if<std::optional<QString>>(&answer))
        return *text;
    return std::nullopt;
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &, const QString &)
{
    const Answer answer = nextAnswer({Kind::OpenFile, Icon::None, title, {}, false});
    // answerFile("") gives an empty path, which the caller takes as cancelled.
    if (const auto *path = std::get_if<std::optional<QString>>(&answer))
        return path->value_or(QString());
    return {};
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &, const QString &)
{
    const Answer answer = nextAnswer({Kind::SaveFile, Icon::None, title, {}, false});
    if (const auto *path = std::get_if<std::optional<QString>>(&answer))
        return path->value_or(QString());
    return {};
}

QString ScriptedDialogs::existingDirectory(const QString &title, const QString &)
{
    const Answer answer = nextAnswer({Kind::Directory, Icon::None, title, {}, false});
    if (const auto *path = std::get_if<std::optional<QString>>(&answer))
        return path->value_or(QString());
    return {};
}

bool ScriptedDialogs::choosePrinter(QPrinter &printer, const QString &title)
{
    const Answer answer = nextAnswer({Kind::Print, Icon::None, title, {}, false});
    const auto *path = std::get_if<std::optional<QString>>(&answer);
    // A bool answer, an empty optional or an empty path cancels printing; for example,
    // answerFile("a.pdf") sends the output to a.pdf.
    if (!path || path->value_or(QString()).isEmpty())
        return false;
    printer.setOutputFileName(**path);
    return true;
}

void ScriptedDialogs::answerQuestion(bool yes)
{
    m_answers.enqueue(yes);
}

void ScriptedDialogs::answerInput(const std::optional<QString> &text)
{
    m_answers.enqueue(text);
}

void ScriptedDialogs::answerFile(const QString &path)
{
    m_answers.enqueue(std::optional<QString>(path));
}

QList<ScriptedDialogs::Box> ScriptedDialogs::takeBoxes()
{
    return std::exchange(m_boxes, {});
}

QStringList ScriptedDialogs::takeTexts()
{
    QStringList texts;
    // Taking the boxes clears them, so they no longer appear in leftovers().
    for (const Box &box : takeBoxes())
        texts.append(box.text);
    return texts;
}

QStringList ScriptedDialogs::leftovers() const
{
    QStringList left;
    for (const Box &box : m_boxes)
        left.append(QStringLiteral("caixa não conferida: [%1] %2").arg(box.title, box.text));
    for (const QString &text : m_unanswered)
        left.append(QStringLiteral("pergunta sem resposta: %1").arg(text));
    // The queue holds only answers that nothing asked for, so they are reported as a count.
    if (!m_answers.isEmpty())
        left.append(QStringLiteral("%1 resposta(s) não usada(s)").arg(m_answers.size()));
    return left;
}

void ScriptedDialogs::reset()
{
    m_boxes.clear();
    m_answers.clear();
    m_unanswered.clear();
}
