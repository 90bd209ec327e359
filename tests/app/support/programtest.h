#pragma once

#include "fMenu.h"
#include "fSenha.h"
#include "scripteddialogs.h"
#include "testdatabase.h"

#include <QList>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// The program as its user finds it: a fresh embedded database, Kelvanor.ini in a folder of
// its own, the main window with its openers and the login window. A test writes its rows
// first (inserir), then starts the program (inicia) and logs in (entra), which opens the
// tables.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A row written through a connection of the test's own (values bound in column order).
    void inserir(const QString &tabela, const QStringList &colunas, const QVariantList &valores);
    // The rows of a statement read through a new connection: what another user finds.
    QList<QVariantList> linhas(const QString &sql);

    // The main block: the main window, hidden, with its openers, then the login window,
    // shown unless the program has already ended.
    void inicia();
    // Starts the program and logs the user in, as the login window does; the main window
    // is then active.
    void entra(const QString &usuario, const QString &senhaUsuario);

    // Runs the deletions that closed windows left for the event loop.
    static void processaExclusoes();

    template <typename T = QWidget>
    static T *controle(const QWidget *janela, const char *nome)
    {
        T *encontrado = janela->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(encontrado, nullptr) << nome;
        return encontrado;
    }

    // Clicks as the mouse does: the button takes the focus, then it is pressed.
    static void clica(QWidget *controle);
    // Types into the focused control, accented letters included.
    static void digita(const QString &texto);
    static void tecla(int key);  // a key to the focused control
    static QWidget *foco();

    // A screen of the test platform by name ("900x600", "1280x1024"), and a window put on it
    // (at its top-left corner) before it is shown, so that it sizes itself by that screen.
    static QScreen *tela(const QString &nome);
    static void poeNaTela(QWidget *janela, const QString &nome);

    static QList<ScriptedDialogs::Box> caixas() { return ScriptedDialogs::instance().takeBoxes(); }
    static QStringList textos() { return ScriptedDialogs::instance().takeTexts(); }

    QTemporaryDir pasta;
    TestDatabase banco;
    std::unique_ptr<TF_Menu> menu;
    std::unique_ptr<TF_Senha> senha;
};

// The register windows' tests: ANA, "Funcional", is registered and logs in with entra().
class RegisterTest : public ProgramTest
{
protected:
    void SetUp() override;
    void entra() { ProgramTest::entra(QStringLiteral("ANA"), QStringLiteral("ABC123")); }
};
