// Shared main of every test program: Qt on the offscreen platform, embedded Firebird with
// lock files of its own, scripted dialogs and platform, then GoogleTest.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "ambientefirebird.h"
#include "dialogs.h"
#include "fFunc.h"
#include "platform.h"
#include "recordingplatform.h"
#include "scripteddialogs.h"

namespace {

// Each test starts with no box, no queued answer and no program-wide state; a test that
// leaves a box unchecked or an answer unused makes the run fail, naming it.
class DialogGuard : public ::testing::EmptyTestEventListener
{
public:
    DialogGuard(ScriptedDialogs &dialogs, RecordingPlatform &platform)
        : m_dialogs(dialogs), m_platform(platform) {}

    bool failed() const { return m_failed; }

    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_dialogs.reset();
        m_platform.reset();
        UsuarioAtual.clear();
        NivelAtual.clear();
        SenhaDigitada.clear();
        RespostaDaPesquisa.clear();
        TextoMensagem.clear();
        CodigoNovo.clear();
        TotalRegistros = 0;
    }

    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        const QStringList left = m_dialogs.leftovers();
        if (left.isEmpty())
            return;
        m_failed = true;
        fprintf(stderr, "[  DIALOGS ] %s.%s deixou:\n", info.test_suite_name(), info.name());
        for (const QString &line : left)
            fprintf(stderr, "    %s\n", qPrintable(line));
    }

private:
    ScriptedDialogs &m_dialogs;
    RecordingPlatform &m_platform;
    bool m_failed = false;
};

} // namespace

int main(int argc, char **argv)
{
    // Also set when CTest lists the tests at build time, without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Beside the offscreen platform's usual screen (first, so the primary one), the screens a
    // test may put a window on: the demo users' 900x600 and a larger one (ProgramTest::tela).
    const QString telas = QDir::tempPath()
        + QStringLiteral("/zorv-tests-telas-%1.json").arg(QCoreApplication::applicationPid());
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile arquivo(telas);
        if (arquivo.open(QIODevice::WriteOnly)
            && arquivo.write(R"({"screens": [
                {"name": "", "x": 0, "y": 0, "width": 800, "height": 800},
                {"name": "900x600", "x": 800, "y": 0, "width": 900, "height": 600},
                {"name": "1280x1024", "x": 1700, "y": 0, "width": 1280, "height": 1024}]})") > 0)
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + telas.toLocal8Bit());
    }
    QApplication app(argc, argv);
    QFile::remove(telas);
    // As in the programs: the embedded engine shared between processes, with lock files of
    // its own (test.sh names the folder), so a test run as root never leaves files the local
    // server cannot open.
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    ::testing::InitGoogleTest(&argc, argv);

    // No test ever shows a real box or leaves the program: both seams are scripted.
    ScriptedDialogs dialogs;
    Dialogs::install(&dialogs);
    RecordingPlatform platform;
    Platform::install(&platform);

    auto *guard = new DialogGuard(dialogs, platform);
    ::testing::UnitTest::GetInstance()->listeners().Append(guard);  // owned by GoogleTest

    const int result = RUN_ALL_TESTS();
    return result != 0 || guard->failed() ? 1 : 0;
}
