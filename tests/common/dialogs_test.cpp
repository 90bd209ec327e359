#include "recordingplatform.h"
#include "scripteddialogs.h"

#include <gtest/gtest.h>

// The scripted seam is what every window test stands on: it must hand answers out in order
// and report whatever a test did not look at.
TEST(ScriptedDialogs, RespostasNaOrdemESobras)
{
    ScriptedDialogs dialogs;
    dialogs.answerQuestion(true);
    dialogs.answerInput(QString("ABC"));
    dialogs.answerFile("/tmp/x.bck");
    EXPECT_TRUE(dialogs.question("t", "q", false));
    EXPECT_EQ(dialogs.inputText("t", "Nome:", "", false), std::optional<QString>("ABC"));
    EXPECT_EQ(dialogs.openFileName("Selecionar", "/", "*.bck"), "/tmp/x.bck");
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"q", "Nome:", ""}));
    EXPECT_TRUE(dialogs.leftovers().isEmpty());

    // A question nobody answered, a message nobody checked and an answer nobody used.
    EXPECT_FALSE(dialogs.question("t", "sem resposta", true));
    dialogs.message(Dialogs::Icon::Error, "Erro ", "falhou");
    dialogs.answerQuestion(false);
    EXPECT_EQ(dialogs.leftovers().size(), 4);
    dialogs.reset();
    EXPECT_TRUE(dialogs.leftovers().isEmpty());
}

TEST(RecordingPlatform, RegistraAsChamadas)
{
    auto &platform = RecordingPlatform::instance();
    platform.setResult(false);
    EXPECT_FALSE(platform.startCalculator());
    EXPECT_FALSE(platform.showHelp(13));
    EXPECT_FALSE(platform.openUrl(QUrl("https://firebirdsql.org")));
    platform.beep();
    EXPECT_EQ(platform.takeCalls(),
              QStringList({"calculator", "help 13", "url https://firebirdsql.org", "beep"}));
}
