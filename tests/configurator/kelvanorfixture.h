/*
 * A gtest fixture that opens the configurator window on a temporary folder given as its program
 * folder. It lets tests find the window's controls by object name, fill the connection fields,
 * read and write Kelvanor.ini in that folder, and read the script list. SetUp sets the static
 * pause factor to 0, and TearDown sets it back to 1 so the setting does not carry into other
 * tests. abre connects the window's status and ending signals to the status list and counter
 * before showing the window, so whatever the window reports while showing is recorded.
 */
#pragma once

#include "scripteddialogs.h"
#include "uKelvanor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The configurator's window opened on a temporary folder that stands for the directory of
// its executable, with the status-line pauses cut to one pass of events.
class KelvanorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the test stops here, before any window is
        // opened on it.
        ASSERT_TRUE(programa.isValid());
        QCoreApplication::setApplicationVersion(QStringLiteral(KELVANOR_VERSION));
        TfrmKelvanor::setPauseFactor(0);
    }

    void TearDown() override { TfrmKelvanor::setPauseFactor(1); }

    // Creates and shows the window as the program does; the boxes of its start stay to be
    // taken by the test.
    void abre()
    {
        // The window takes the temporary folder as its program folder, the same folder arquivoIni
        // uses to build the settings file path.
        janela = std::make_unique<TfrmKelvanor>(programa.path());
        QObject::connect(janela.get(), &TfrmKelvanor::statusMostrado,
                         [this](const QString &texto) { status << texto; });
        QObject::connect(janela.get(), &TfrmKelvanor::programaEncerrado, [this] { ++encerramentos; });
        janela->show();
        QApplication::setActiveWindow(janela.get());
        // The test fails if the window never becomes active; tests send input only after
        // activation. ASSERT here returns only from abre.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    // Opens the window with no settings file, taking the message that says so.
    void abreSemIni()
    {
        abre();
        // The comparison fails unless this message is the only text the dialogs recorded while the
        // window opened.
        EXPECT_EQ(dialogos().takeTexts(),
                  QStringList({"Não foi possível carregar o arquivo Kelvanor.ini de configuração "
                               "da base de dados!"}));
    }

    // Looks up a descendant of the window by object name and type T. When none matches, the test
    // is marked failed but goes on, and nullptr is returned.
    template <typename T = QWidget>
    T *controle(const char *nome) const
    {
        T *c = janela->findChild<T *>(QString::fromLatin1(nome));
        if (!c)
            ADD_FAILURE() << "controle ausente: " << nome;
        return c;
    }
    QLineEdit *edit(const char *nome) const { return controle<QLineEdit>(nome); }
    QComboBox *base() const { return controle<QComboBox>("EditBASE"); }
    QListWidget *scripts() const { return controle<QListWidget>("ListBox1"); }
    void clica(const char *botao) const { controle<QPushButton>(botao)->click(); }

    // Fills the six connection fields. The database name goes into the editable text of the
    // EditBASE combo box, not into its list of entries.
    void preenche(const QString &path, const QString &nome, const QString &host,
                  const QString &porta, const QString &usuario, const QString &senha) const
    {
        edit("EditPATH")->setText(path);
        base()->setEditText(nome);
        edit("EditHOSTNAME")->setText(host);
        edit("EditPORT")->setText(porta);
        edit("EditUSERS")->setText(usuario);
        edit("EditPASSWORD")->setText(senha);
    }

    QString arquivoIni() const { return QDir(programa.path()).filePath("Kelvanor.ini"); }

    QByteArray leIni() const
    {
        QFile file(arquivoIni());
        // A missing or unreadable file yields an empty array, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void escreveIni(const QByteArray &conteudo) const
    {
        QFile file(arquivoIni());
        // WriteOnly truncates any earlier file. A failed open marks the test failed and returns
        // only from this helper.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(conteudo);
    }

    // The check marks of the script list, in order.
    QList<bool> marcas() const
    {
        // For example, three items with only the second one checked give {false, true, false}.
        // Partially checked items count as unchecked.
        QList<bool> resultado;
        for (int i = 0; i < scripts()->count(); ++i)
            resultado << (scripts()->item(i)->checkState() == Qt::Checked);
        return resultado;
    }

    QStringList itens(const QListWidget *lista) const
    {
        QStringList resultado;
        for (int i = 0; i < lista->count(); ++i)
            resultado << lista->item(i)->text();
        return resultado;
    }

    // The one ScriptedDialogs instance is shared by every test. This fixture never clears what it
    // holds.
    static ScriptedDialogs &dialogos() { return ScriptedDialogs::instance(); }

    static void escreveArquivo(const QString &path, const QByteArray &conteudo)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(conteudo);
    }

    // The folder is removed with its contents when the fixture ends. That happens after janela is
    // destroyed, since members are destroyed in reverse order of declaration.
    QTemporaryDir programa;
    std::unique_ptr<TfrmKelvanor> janela;
    // Holds every status text the window emitted, in order, and how many times it reported ending.
    // abre's connections fill both.
    QStringList status;
    int encerramentos = 0;
};
