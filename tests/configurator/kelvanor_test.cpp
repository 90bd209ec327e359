/*
 * Tests the configurator window with no server involved, covering its startup, field validation,
 * saving of the six-line settings file and the folder choosers. They also cover Esc and Enter
 * handling, the timed status pause, and creating or replacing embedded databases. Most tests open
 * the window through the fixture, fill the fields and press a button. They then check the scripted
 * message boxes, the collected status lines, the closing count and the bytes of the settings file.
 * Some tests need root and change the process's users, groups or file modes. One test swaps in the
 * desktop choosers and puts the scripted ones back through a scope guard.
 */
#include "kelvanorfixture.h"

#include "desktopdialogs.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "interface.h"
#include "recordingplatform.h"
#include "uFunc.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Box = ScriptedDialogs::Box;
using Icon = Dialogs::Icon;

// Every quote is removed wherever it occurs, and an empty string stays empty.
TEST(RemoveCaracter, TiraCadaOcorrencia)
{
    EXPECT_EQ(RemoveCaracter('"', "\"/srv/dados\""), "/srv/dados");
    EXPECT_EQ(RemoveCaracter('"', "a\"\"b\"c"), "abc");
    EXPECT_EQ(RemoveCaracter('"', "sem aspas"), "sem aspas");
    EXPECT_EQ(RemoveCaracter('"', ""), "");
}

// Without a settings file the window proposes the program folder, the default name DB.FDB with an
// empty list, and every script of the sql folder beside the program, all checked.
TEST_F(KelvanorTest, InicioSemArquivoIni)
{
    // The script folder beside the program: listed in name order, a folder whose name
    // matches included, other files left out.
    QDir(programa.path()).mkpath("sql/040.sql");
    for (const char *nome : {"020_b.sql", "010_a.SQL", "030_c.sql", "leiame.txt"})
        escreveArquivo(QDir(programa.path()).filePath(QStringLiteral("sql/") + nome), "x");

    abreSemIni();

    EXPECT_EQ(janela->windowTitle(), "Kelvanor - Versão: 2.0.0.0");
    EXPECT_EQ(janela->width(), 500);
    EXPECT_EQ(edit("EditPATH")->text(), QDir::toNativeSeparators(programa.path()));
    // The edit text is DB.FDB, yet the list is empty because the folder holds no database files.
    EXPECT_EQ(base()->currentText(), "DB.FDB");
    EXPECT_EQ(base()->count(), 0);
    for (const char *campo : {"EditBASE_ATUAL", "EditHOSTNAME", "EditPORT", "EditUSERS",
                              "EditPASSWORD"})
        EXPECT_EQ(edit(campo)->text(), "") << campo;
    EXPECT_EQ(edit("DirectoryEdit1")->text(),
              QDir::toNativeSeparators(QDir(programa.path()).filePath("sql")));
    // Listed by name whatever the case of the extension; leiame.txt is left out.
    EXPECT_EQ(itens(scripts()), QStringList({"010_a.SQL", "020_b.sql", "030_c.sql", "040.sql"}));
    EXPECT_EQ(marcas(), QList<bool>({true, true, true, true}));
    EXPECT_TRUE(controle<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(controle<QLabel>("LabelSTATUS")->isVisible());
    EXPECT_TRUE(edit("EditPATH")->hasFocus());
    EXPECT_TRUE(edit("EditBASE_ATUAL")->isReadOnly());
    EXPECT_EQ(edit("EditPASSWORD")->echoMode(), QLineEdit::Password);
}

// Installed, the program folder holds a link to the settings in the office's shared folder:
// the databases are proposed there, and a save writes the file the link names.
TEST_F(KelvanorTest, ComOArquivoLigadoAPastaCompartilhadaAsBasesFicamNela)
{
    const QString compartilhada = programa.path() + "/compartilhada";
    ASSERT_TRUE(QDir().mkpath(compartilhada));
    escreveArquivo(compartilhada + "/ESCRITORIO.FDB", "x");
    // A relative link: it points at compartilhada/Kelvanor.ini beside the link itself.
    ASSERT_TRUE(QFile::link("compartilhada/Kelvanor.ini", arquivoIni()));

    abreSemIni();
    // The proposed folder is the one the link leads to, not the program folder.
    EXPECT_EQ(edit("EditPATH")->text(), compartilhada);
    EXPECT_EQ(base()->currentText(), "ESCRITORIO.FDB");

    preenche(compartilhada, "ESCRITORIO.FDB", "localhost", "3050", "SYSDBA", "x");
    clica("ButGravar");
    // After the save the link is still a link, so the save wrote into the file it names.
    EXPECT_TRUE(QFileInfo(arquivoIni()).isSymLink());
    EXPECT_TRUE(leIni().contains("Database=" + compartilhada.toLocal8Bit() + "/ESCRITORIO.FDB\r\n"));
    EXPECT_TRUE(janela->encerrado());
}

// Someone outside the office's group, whose shared folder holds the settings: they can be
// neither read nor saved, and each message says which file and which group, as Zorv does.
TEST_F(KelvanorTest, ForaDoGrupoDoEscritorioDizQualArquivoEQualGrupo)
{
    // Changing users and file owners takes root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as user nobody: needs root";
    const passwd *ninguem = ::getpwnam("nobody");
    ASSERT_NE(ninguem, nullptr);
    const uid_t usuario = ninguem->pw_uid;
    const gid_t grupoDoUsuario = ninguem->pw_gid;
    // The office's group: one of the machine's (a number when it has none to spare).
    const group *users = ::getgrnam("users");
    const gid_t escritorio = users ? users->gr_gid : 4242;
    const QString nomeDoEscritorio = users ? QStringLiteral("users") : QStringLiteral("4242");
    // The test means nothing if nobody's own group were the office group.
    ASSERT_NE(escritorio, grupoDoUsuario);

    // The shared folder as the package makes it, the settings in it readable by the group
    // only, and the link beside the program.
    const QString compartilhada = programa.path() + "/compartilhada";
    const QByteArray ini = "DriverID=FB\r\nDatabase=/srv/ESCRITORIO.FDB\r\nPort=3050\r\nServer=\r\n"
                           "User_Name=SYSDBA\r\nPassword=segredo\r\n";
    ASSERT_TRUE(QDir().mkpath(compartilhada));
    escreveArquivo(compartilhada + "/Kelvanor.ini", ini);
    ASSERT_TRUE(QFile::link("compartilhada/Kelvanor.ini", arquivoIni()));
    const QByteArray pasta = QFile::encodeName(compartilhada);
    const QByteArray arquivo = QFile::encodeName(compartilhada + "/Kelvanor.ini");
    // The program folder must stay reachable by nobody for the link to be followed.
    ASSERT_EQ(::chmod(QFile::encodeName(programa.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(pasta.constData(), 0, escritorio), 0);
    ASSERT_EQ(::chmod(pasta.constData(), 02770), 0);
    ASSERT_EQ(::chown(arquivo.constData(), 0, escritorio), 0);
    // Readable by the group only: nobody, outside it, can neither read nor write the file.
    ASSERT_EQ(::chmod(arquivo.constData(), 0640), 0);

    // Messages name the link and, in brackets, the file it leads to.
    const QString nomes = arquivoIni() + " (guardado em " + compartilhada + "/Kelvanor.ini)";
    const auto motivo = [&](const QString &participio) {
        return "O arquivo " + nomes + " só pode ser " + participio + " pelos usuários do grupo "
            + nomeDoEscritorio + ", e o usuário nobody não faz parte desse grupo. Peça ao "
            "administrador do sistema que inclua o usuário nobody no grupo " + nomeDoEscritorio + ".";
    };
    // The load error with the reason on its own line below it.
    const QString naoCarregou = QStringLiteral("Não foi possível carregar o arquivo Kelvanor.ini de "
                                               "configuração da base de dados!\n")
        + motivo(QStringLiteral("lido"));
    {
        // The process as user nobody in no other group, real ids included (the rights are
        // checked by them), until the guard gives root back.
        std::vector<gid_t> grupos(size_t(std::max(::getgroups(0, nullptr), 0)));
        grupos.resize(size_t(std::max(::getgroups(int(grupos.size()), grupos.data()), 0)));
        // Gives root back on leaving the block; if that fails the process aborts rather than run
        // the other tests as nobody.
        const auto root = qScopeGuard([&] {
            if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0
                || ::setgroups(grupos.size(), grupos.data()) != 0)
                std::abort();
        });
        // Groups go first, then the group ids, and the user id last, because once the user is
        // nobody it can no longer change its groups; the saved ids stay 0 so root can come back.
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setresgid(grupoDoUsuario, grupoDoUsuario, 0), 0);
        ASSERT_EQ(::setresuid(usuario, usuario, 0), 0);

        // The folder it proposes for the databases is the shared one, closed to this user too.
        abre();
        // At startup the settings can't be read, and the database list in the proposed shared
        // folder can't be read either.
        EXPECT_EQ(dialogos().takeTexts(),
                  QStringList({naoCarregou, "Não foi possível carregar os arquivos Firebird de base de dados!"}));
        preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "x");
        clica("ButGravar");
        // The save fails, and the reload after it fails again.
        EXPECT_EQ(dialogos().takeTexts(),
                  QStringList({"Não foi possível gravar a configuração da base de dados!\n" + motivo("gravado"),
                               naoCarregou}));
    }
    // The shared file is unchanged after all this.
    EXPECT_EQ(leIni(), ini);
}

// Fields come from the settings file, and the database list holds the folder's Firebird files.
TEST_F(KelvanorTest, InicioLeOArquivoPorPosicaoEListaAsBases)
{
    escreveIni("DriverID=FB\r\nDatabase=/srv/firebird/ZORV.FDB\r\nPort=3051\r\n"
               "Server=192.168.0.1\r\nUser_Name=SYSDBA\r\nPassword=mas=ter\r\n");
    for (const char *nome : {"b.fdb", "A.FDB", "c.gdb"})
        escreveArquivo(QDir(programa.path()).filePath(nome), "x");

    abre();

    EXPECT_TRUE(dialogos().isEmpty());
    EXPECT_EQ(edit("EditBASE_ATUAL")->text(), "/srv/firebird/ZORV.FDB");
    EXPECT_EQ(edit("EditPORT")->text(), "3051");
    EXPECT_EQ(edit("EditHOSTNAME")->text(), "192.168.0.1");
    EXPECT_EQ(edit("EditUSERS")->text(), "SYSDBA");
    EXPECT_EQ(edit("EditPASSWORD")->text(), "mas=ter");
    QStringList bases;
    for (int i = 0; i < base()->count(); ++i)
        bases << base()->itemText(i);
    // Only .fdb files in either case, in name order ignoring case; c.gdb is left out.
    EXPECT_EQ(bases, QStringList({"A.FDB", "b.fdb"}));
    // The first database of the list is the one selected.
    EXPECT_EQ(base()->currentText(), "A.FDB");
}

TEST_F(KelvanorTest, BancoLocalSemServidor)
{
    // Read back from the file: no server (or a blank one) is a database on this computer.
    const struct { QByteArray servidor; bool local; } casos[] = {
        {"", true}, {" ", true}, {"192.168.0.1", false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.servidor.toStdString());
        escreveIni("DriverID=FB\r\nDatabase=/srv/ZORV.FDB\r\nPort=3050\r\nServer=" + caso.servidor
                   + "\r\nUser_Name=SYSDBA\r\nPassword=segredo\r\n");
        abre();
        EXPECT_TRUE(dialogos().isEmpty());
        EXPECT_EQ(controle<QCheckBox>("CheckBoxBANCO_LOCAL")->isChecked(), caso.local);
        for (const char *campo : {"EditHOSTNAME", "EditPORT"})
            EXPECT_EQ(edit(campo)->isEnabled(), !caso.local) << campo;
        // With a local database the port field is left empty even though the file names 3050.
        EXPECT_EQ(edit("EditPORT")->text(), caso.local ? "" : "3050");
    }

    // Checked: host and port emptied and closed; unchecked: open again, Firebird's port
    // proposed.
    auto *local = controle<QCheckBox>("CheckBoxBANCO_LOCAL");
    const auto marca = [local] {
        // Clicks near the left edge, on the indicator, so the click lands inside the area the
        // check box answers to.
        QTest::mouseClick(local, Qt::LeftButton, Qt::NoModifier, QPoint(6, local->height() / 2));
    };
    marca();
    EXPECT_TRUE(local->isChecked());
    EXPECT_FALSE(edit("EditHOSTNAME")->isEnabled());
    EXPECT_EQ(edit("EditHOSTNAME")->text(), "");
    EXPECT_EQ(edit("EditPORT")->text(), "");
    marca();
    EXPECT_FALSE(local->isChecked());
    EXPECT_TRUE(edit("EditHOSTNAME")->isEnabled());
    EXPECT_TRUE(edit("EditPORT")->isEnabled());
    // Unchecking proposes 3050 in the emptied port field.
    EXPECT_EQ(edit("EditPORT")->text(), "3050");

    // Saved without a server: host and port are not asked for, the file names no server.
    marca();
    base()->setEditText("LOCAL.FDB");
    clica("ButGravar");
    EXPECT_TRUE(dialogos().isEmpty());
    EXPECT_TRUE(janela->encerrado());
    // Saved as local, the Port and Server lines are written empty.
    EXPECT_EQ(leIni(), "DriverID=FB\r\nDatabase=" + QDir(programa.path()).filePath("LOCAL.FDB").toLocal8Bit()
                           + "\r\nPort=\r\nServer=\r\nUser_Name=SYSDBA\r\nPassword=segredo\r\n");
}

TEST_F(KelvanorTest, PortaSoComAlgarismos)
{
    // Written to the file as typed: Brazil's thousands point would make it no port at all.
    PreparaInterface(QStringLiteral(":/icones/kelvanor.png"));
    abreSemIni();
    // The point is dropped as it is typed, so 3.050 becomes 3050.
    QTest::keyClicks(edit("EditPORT"), "3.050");
    EXPECT_EQ(edit("EditPORT")->text(), "3050");
}

TEST_F(KelvanorTest, SenhaMostraUmAsteriscoPorCaractere)
{
    PreparaInterface(QStringLiteral(":/icones/kelvanor.png"));
    abreSemIni();
    QTest::keyClicks(edit("EditPASSWORD"), "masterkey");
    // Nine characters typed, nine asterisks shown.
    EXPECT_EQ(edit("EditPASSWORD")->displayText(), "*********");
}

// A file cut after the Port line: the fields read so far keep their values, the rest stay empty,
// and one error box appears.
TEST_F(KelvanorTest, ArquivoIniCurtoParaNaLinhaQueFalta)
{
    escreveIni("DriverID=FB\r\nDatabase=/srv/ZORV.FDB\r\nPort=3051\r\n");
    abre();

    const QList<Box> caixas = dialogos().takeBoxes();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].icon, Icon::Error);
    EXPECT_EQ(caixas[0].title, "Erro ");
    EXPECT_EQ(caixas[0].text, "Não foi possível carregar os dados de configuração da base de dados!");
    EXPECT_EQ(edit("EditBASE_ATUAL")->text(), "/srv/ZORV.FDB");
    EXPECT_EQ(edit("EditPORT")->text(), "3051");
    EXPECT_EQ(edit("EditHOSTNAME")->text(), "");
}

// Each empty field has its own message, and the first empty field in form order is the one
// reported.
TEST_F(KelvanorTest, ValidaCamposNaOrdemComSuasMensagens)
{
    const struct {
        const char *campo;
        QString mensagem;
    } casos[] = {
        {"EditPATH", "Necessário informar o diretório da base de dados!"},
        {"EditBASE", "Necessário informar o nome da base de dados!"},
        {"EditHOSTNAME", "Necessário informar o hostname da base de dados!"},
        {"EditPORT", "Necessário informar o númer da porta da base de dados!"},
        {"EditUSERS", "Necessário informar o nome de usuário da base de dados!"},
        {"EditPASSWORD", "Necessário informar a senha de usuário master da base de dados!"},
    };
    abreSemIni();
    // Saving and creating validate the same fields in the same order with the same messages.
    for (const char *botao : {"ButGravar", "ButCriar"}) {
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(botao) + " sem " + caso.campo);
            preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");
            // Every field after the empty one is empty too: only the first is reported.
            bool vazio = false;
            for (const auto &c : casos) {
                vazio = vazio || c.campo == caso.campo;
                if (!vazio)
                    continue;
                if (QByteArray(c.campo) == "EditBASE")
                    base()->setEditText("");
                else
                    edit(c.campo)->setText("");
            }
            // Focus is put elsewhere on purpose, so the check below can show the message does not
            // move it.
            scripts()->setFocus();
            clica(botao);

            const QList<Box> caixas = dialogos().takeBoxes();
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_EQ(caixas[0].icon, Icon::Information);
            EXPECT_EQ(caixas[0].title, "Informação ");
            EXPECT_EQ(caixas[0].text, caso.mensagem);
            // The check shows no file was written, the window stays open and nothing was logged.
            EXPECT_TRUE(scripts()->hasFocus());  // the focus is not moved
            EXPECT_FALSE(QFile::exists(arquivoIni()));
            EXPECT_FALSE(janela->encerrado());
            EXPECT_TRUE(status.isEmpty());
        }
    }

    // Blanks are not empty.
    preenche(" ", " ", " ", " ", " ", " ");
    clica("ButGravar");
    EXPECT_TRUE(janela->encerrado());
    EXPECT_TRUE(QFile::exists(arquivoIni()));
}

// The save rewrites the file with exactly six lines and then ends the window.
TEST_F(KelvanorTest, GravarEscreveAsSeisLinhasEEncerra)
{
    // Lines of an older file (one added by hand) do not survive.
    escreveIni("DriverID=FB\r\nDatabase=/velha/DB.FDB\r\nPort=1\r\nServer=x\r\nUser_Name=y\r\n"
               "Password=z\r\nLinha=extra\r\n");
    // Sets the older file to mode 0644, so the check below can show how its mode is kept.
    ASSERT_TRUE(QFile::setPermissions(arquivoIni(), QFile::ReadOwner | QFile::WriteOwner
                                          | QFile::ReadGroup | QFile::ReadOther));
    abre();
    EXPECT_TRUE(dialogos().isEmpty());
    const QString diretorio = programa.path() + "/dados";
    // The folder is typed inside quotes; the written path has them removed.
    preenche('"' + diretorio + '"', "BASE.FDB", "192.168.0.10", "3050", "João", "se=nha");

    clica("ButGravar");

    const QByteArray esperado = "DriverID=FB\r\nDatabase=" + diretorio.toLocal8Bit()
        + "/BASE.FDB\r\nPort=3050\r\nServer=192.168.0.10\r\nUser_Name=Jo\xE3o\r\n"
          "Password=se=nha\r\n";
    EXPECT_EQ(leIni(), esperado);
    // The older file was 0644: its mode stays, less what others could read.
    EXPECT_EQ(QFile::permissions(arquivoIni()), QFile::ReadOwner | QFile::WriteOwner
                  | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(edit("EditPATH")->text(), diretorio);
    EXPECT_EQ(edit("EditBASE_ATUAL")->text(), diretorio + "/BASE.FDB");
    // The fields show what was read back from the file after it was written.
    EXPECT_EQ(edit("EditPASSWORD")->text(), "se=nha");  // read back after the save
    EXPECT_EQ(status, QStringList({"Dados de configuração gravados no arquivo Kelvanor.ini!"}));
    EXPECT_FALSE(controle<QLabel>("LabelSTATUS")->isVisibleTo(janela.get()));
    EXPECT_TRUE(janela->encerrado());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(encerramentos, 1);
    EXPECT_TRUE(dialogos().isEmpty());
}

TEST_F(KelvanorTest, GravarQueNaoConsegueEscreverEncerraMesmoAssim)
{
    abreSemIni();
    // A folder with the settings file's name blocks both writing it and reading it back.
    ASSERT_TRUE(QDir(programa.path()).mkdir("Kelvanor.ini"));  // nothing can replace it
    preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");

    clica("ButGravar");

    // Each message with its reason under it, naming the file.
    const QList<Box> caixas = dialogos().takeBoxes();
    // Two error boxes: the write failure, then the reload failure, each naming the file.
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[0].title, "Erro ");
    EXPECT_TRUE(caixas[0].text.startsWith("Não foi possível gravar a configuração da base de dados!\n"
                                          "Não foi possível gravar o arquivo " + arquivoIni() + ": "))
        << caixas[0].text.toStdString();
    EXPECT_TRUE(caixas[1].text.startsWith("Não foi possível carregar o arquivo Kelvanor.ini de "
                                          "configuração da base de dados!\nNão foi possível ler o "
                                          "arquivo " + arquivoIni() + ": "))
        << caixas[1].text.toStdString();
    // Nothing is logged, yet the window still ends.
    EXPECT_TRUE(status.isEmpty());
    EXPECT_TRUE(janela->encerrado());
}

// The one test with the real pause: the window goes on handling events, shows the status
// line, and no other action can start meanwhile.
TEST_F(KelvanorTest, PausaDoStatusMantemAJanelaViva)
{
    // A factor of 1 gives the full pause, which the elapsed-time check below relies on.
    TfrmKelvanor::setPauseFactor(1);
    abreSemIni();
    preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");

    bool visto = false;
    // Fires one second in, while the save's pause is still running, and checks the window from
    // inside it.
    QTimer::singleShot(1000, [&] {
        visto = true;
        const auto *label = controle<QLabel>("LabelSTATUS");
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), "Dados de configuração gravados no arquivo Kelvanor.ini!");
        // Every action button is disabled during the pause, so no second action can start.
        for (const char *botao : {"ButGravar", "ButCriar", "ButSQL", "ButCancelar", "ButClose"})
            EXPECT_FALSE(controle<QPushButton>(botao)->isEnabled()) << botao;
        // Esc would clear the window: it does nothing while the save is under way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(edit("EditHOSTNAME")->text(), "localhost");
        // Closing here is held off, and the window is still visible until the save ends.
        janela->close();  // waits for the save to end
        EXPECT_TRUE(janela->isVisible());
    });
    QElapsedTimer relogio;
    relogio.start();
    clica("ButGravar");

    // The click returns only after the pause, so at least two seconds pass.
    EXPECT_GE(relogio.elapsed(), 2000);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(janela->encerrado());
    EXPECT_EQ(encerramentos, 1);
}

// Esc clears every field and the list of scripts, and leaves the settings file and the window as
// they were.
TEST_F(KelvanorTest, EscLimpaAJanelaENuncaExecutaScripts)
{
    escreveIni("DriverID=FB\r\nDatabase=/srv/ZORV.FDB\r\nPort=3050\r\nServer=h\r\nUser_Name=u\r\n"
               "Password=p\r\n");
    const QByteArray ini = leIni();
    QDir(programa.path()).mkdir("sql");
    escreveArquivo(programa.path() + "/sql/010.sql", "CREATE TABLE T (X INTEGER)");
    abre();
    ASSERT_EQ(scripts()->count(), 1);

    // Esc is pressed once with a button focused and once with a field focused.
    for (const char *foco : {"ButSQL", "EditPORT"}) {
        SCOPED_TRACE(foco);
        preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");
        edit("DirectoryEdit1")->setText(programa.path() + "/sql");
        controle(foco)->setFocus();
        QTest::keyClick(controle(foco), Qt::Key_Escape);

        for (const char *campo : {"EditPATH", "EditBASE_ATUAL", "EditHOSTNAME", "EditPORT",
                                  "EditUSERS", "EditPASSWORD", "DirectoryEdit1"})
            EXPECT_EQ(edit(campo)->text(), "") << campo;
        EXPECT_EQ(base()->currentText(), "");
        EXPECT_EQ(scripts()->count(), 0);
        EXPECT_EQ(controle<QLabel>("LabelSTATUS")->text(), "");
        EXPECT_TRUE(edit("EditPATH")->hasFocus());
        EXPECT_FALSE(janela->encerrado());
        EXPECT_TRUE(status.isEmpty());
        EXPECT_TRUE(dialogos().isEmpty());
        // The file on disk is byte for byte what it was before Esc.
        EXPECT_EQ(leIni(), ini);
    }
}

// Enter moves focus like Tab, and the typed name is not added to the list.
TEST_F(KelvanorTest, EnterAvancaComoTabSemChegarAoCampo)
{
    escreveArquivo(programa.path() + "/A.FDB", "x");
    abreSemIni();
    edit("EditPATH")->setFocus();

    QTest::keyClick(edit("EditPATH"), Qt::Key_Return);
    EXPECT_TRUE(base()->hasFocus());
    base()->setEditText("NOVA.FDB");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_TRUE(edit("EditHOSTNAME")->hasFocus());
    // Only A.FDB is in the list; NOVA.FDB stays typed text.
    EXPECT_EQ(base()->count(), 1);  // the typed name was not added to the list
    EXPECT_EQ(edit("EditPATH")->text(), QDir::toNativeSeparators(programa.path()));
    EXPECT_TRUE(dialogos().isEmpty());
}

// Leaving the field raises the name's letters: "ação.fdb" becomes "AçãO.FDB", only the plain ASCII
// letters change.
TEST_F(KelvanorTest, NomeDaBaseEmMaiusculasAoSairDoCampo)
{
    abreSemIni();
    base()->setFocus();
    base()->setEditText("ação.fdb");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(base()->currentText(), "AçãO.FDB");

    base()->setFocus();
    // An empty name stays empty when the field loses focus.
    base()->setEditText("");
    edit("EditHOSTNAME")->setFocus();
    EXPECT_EQ(base()->currentText(), "");
}

// Opening the list reads the folder again, picking up files made after startup, and keeps the
// typed text.
TEST_F(KelvanorTest, ListaDeBasesRefeitaAoAbrirMantemOTexto)
{
    abreSemIni();
    base()->setEditText("NOVA.FDB");
    escreveArquivo(programa.path() + "/b.fdb", "x");
    escreveArquivo(programa.path() + "/a.fdb", "x");

    base()->showPopup();
    QStringList bases;
    for (int i = 0; i < base()->count(); ++i)
        bases << base()->itemText(i);
    base()->hidePopup();
    EXPECT_EQ(bases, QStringList({"a.fdb", "b.fdb"}));
    EXPECT_EQ(base()->currentText(), "NOVA.FDB");
}

TEST_F(KelvanorTest, MarcarTodosEDiretorioNovo)
{
    QDir(programa.path()).mkdir("sql");
    QDir(programa.path()).mkdir("outros");
    for (const char *nome : {"sql/1.sql", "sql/2.sql", "outros/3.sql"})
        escreveArquivo(programa.path() + '/' + nome, "x");
    abreSemIni();
    auto *marcarTodos = controle<QCheckBox>("CheckBox1");

    // The box starts checked, so this first click unchecks every script.
    marcarTodos->click();
    EXPECT_EQ(marcas(), QList<bool>({false, false}));
    scripts()->item(0)->setCheckState(Qt::Checked);
    // With one script checked by hand, two clicks check all and then uncheck all.
    marcarTodos->click();
    marcarTodos->click();
    EXPECT_EQ(marcas(), QList<bool>({false, false}));
    // A new directory is listed all marked, whatever the check box shows.
    edit("DirectoryEdit1")->setText(programa.path() + "/outros");
    EXPECT_EQ(itens(scripts()), QStringList({"3.sql"}));
    EXPECT_EQ(marcas(), QList<bool>({true}));
    EXPECT_FALSE(marcarTodos->isChecked());
    // Checking the box again leaves the single script checked.
    marcarTodos->click();
    EXPECT_EQ(marcas(), QList<bool>({true}));
}

TEST_F(KelvanorTest, BotoesDeProcurarDiretorio)
{
    QDir(programa.path()).mkdir("scripts");
    escreveArquivo(programa.path() + "/scripts/1.sql", "x");
    abreSemIni();

    dialogos().answerFile(programa.path() + "/bases");
    controle<QAbstractButton>("ButPATH")->click();
    EXPECT_EQ(edit("EditPATH")->text(), programa.path() + "/bases");
    // An empty answer stands for a cancelled chooser and leaves the field unchanged.
    dialogos().answerFile("");  // cancelled
    controle<QAbstractButton>("ButPATH")->click();
    EXPECT_EQ(edit("EditPATH")->text(), programa.path() + "/bases");

    dialogos().answerFile(programa.path() + "/scripts");
    controle<QAbstractButton>("ButDirectoryEdit1")->click();
    // The script chooser also lists the chosen folder's scripts.
    EXPECT_EQ(itens(scripts()), QStringList({"1.sql"}));

    const QList<Box> caixas = dialogos().takeBoxes();
    // Three boxes, one per chooser opened, the cancelled one included.
    ASSERT_EQ(caixas.size(), 3);
    EXPECT_EQ(caixas[0].kind, ScriptedDialogs::Kind::Directory);
}

TEST_F(KelvanorTest, PaginaDoFirebird)
{
    abreSemIni();
    // Records each platform call as text, so the test can see which URL was asked for.
    auto &plataforma = RecordingPlatform::instance();
    auto *imagem = controle<QAbstractButton>("Image2");
    EXPECT_EQ(imagem->toolTip(), "Clique aqui e saiba mais sobre o Firebird");

    imagem->click();
    const QStringList chamadas = plataforma.takeCalls();
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_TRUE(chamadas[0].startsWith("url https://firebirdsql.org/")) << chamadas[0].toStdString();
    EXPECT_TRUE(dialogos().isEmpty());

    // When the platform reports failure, an information box replaces the page.
    plataforma.setResult(false);
    imagem->click();
    plataforma.takeCalls();
    const QList<Box> caixas = dialogos().takeBoxes();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].title, "Informação ");
    EXPECT_EQ(caixas[0].text, "A página da web não pode ser carregada!");
}

// Running scripts against a current database that no longer exists only shows an error naming it.
TEST_F(KelvanorTest, ExecutarSemABaseAtualNaoFazNada)
{
    escreveIni("DriverID=FB\r\nDatabase=" + programa.path().toLocal8Bit()
               + "/SUMIU.FDB\r\nPort=3050\r\nServer=h\r\nUser_Name=u\r\nPassword=p\r\n");
    const QByteArray ini = leIni();
    abre();

    clica("ButSQL");

    const QList<Box> caixas = dialogos().takeBoxes();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].title, "Erro ");
    // The message names the database's full path.
    EXPECT_EQ(caixas[0].text, "Arquivo " + programa.path() + "/SUMIU.FDB inexistente!");
    EXPECT_FALSE(janela->encerrado());
    EXPECT_TRUE(status.isEmpty());
    // The settings file is untouched and the button stays enabled for another try.
    EXPECT_EQ(leIni(), ini);
    EXPECT_TRUE(controle<QPushButton>("ButSQL")->isEnabled());
}

// Closing ends the window once and writes no settings file.
TEST_F(KelvanorTest, SairEncerraSemGravar)
{
    abreSemIni();
    preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");
    clica("ButClose");
    EXPECT_TRUE(janela->encerrado());
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(QFile::exists(arquivoIni()));
}

// A missing database folder brings a question: No stops everything, and Yes creates one level
// only.
TEST_F(KelvanorTest, GerarComDiretorioInexistente)
{
    abreSemIni();
    const QString novo = programa.path() + "/novo";
    preenche(novo, "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");

    // No: nothing is created or written.
    dialogos().answerQuestion(false);
    clica("ButCriar");
    const QList<Box> pergunta = dialogos().takeBoxes();
    ASSERT_EQ(pergunta.size(), 1);
    EXPECT_EQ(pergunta[0].kind, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(pergunta[0].title, "Atenção ");
    EXPECT_EQ(pergunta[0].text, "Diretório inexistente! Deseja criá-lo?");
    // This question defaults to Yes.
    EXPECT_TRUE(pergunta[0].defaultYes);
    EXPECT_FALSE(QFileInfo::exists(novo));
    EXPECT_FALSE(QFile::exists(arquivoIni()));

    // Yes, but only one level is created: a missing parent is an error with its reason.
    edit("EditPATH")->setText(programa.path() + "/falta/novo");
    dialogos().answerQuestion(true);
    clica("ButCriar");
    const QStringList textos = dialogos().takeTexts();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[1].startsWith("Não foi possível criar o diretório " + programa.path()
                                     + "/falta/novo: "))
        << textos[1].toStdString();
    EXPECT_FALSE(QFile::exists(arquivoIni()));
    EXPECT_FALSE(janela->encerrado());
    EXPECT_TRUE(controle<QPushButton>("ButCriar")->isEnabled());
    EXPECT_TRUE(status.isEmpty());
}

// The folder made for the database is the office's, as every folder the programs make: its
// group's to write (so another member creates and restores databases there too), set-group-ID
// so that what is made in it keeps the group.
TEST_F(KelvanorTest, GerarCriaODiretorioDoGrupo)
{
    abreSemIni();
    const QString novo = programa.path() + "/novo";
    // A blank host is given, so the database is created embedded with no server.
    preenche(novo, "DB.FDB", " ", "3050", "SYSDBA", "x");
    dialogos().answerQuestion(true);
    clica("ButCriar");
    EXPECT_EQ(dialogos().takeTexts(), QStringList({"Diretório inexistente! Deseja criá-lo?"}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(novo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 02770u);
    EXPECT_EQ(status.last(), "Base de dados criada com sucesso!");
}

// When the settings can't be saved, creation stops before anything touches the database file.
TEST_F(KelvanorTest, GerarSemPoderGravarOIniNaoTocaNaBase)
{
    escreveArquivo(programa.path() + "/DB.FDB", "base existente");
    abreSemIni();
    ASSERT_TRUE(QDir(programa.path()).mkdir("Kelvanor.ini"));  // nothing can replace it
    preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");

    clica("ButCriar");

    // No replace question: the existing database is left alone.
    const QStringList textos = dialogos().takeTexts();
    // One box only: the save error, with no replace question.
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith("Não foi possível gravar a configuração da base de dados!\n"))
        << textos[0].toStdString();
    // The existing file still holds its original bytes.
    QFile base(programa.path() + "/DB.FDB");
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    EXPECT_EQ(base.readAll(), "base existente");
    EXPECT_TRUE(status.isEmpty());
    EXPECT_FALSE(janela->encerrado());
    EXPECT_TRUE(controle<QPushButton>("ButCriar")->isEnabled());
}

// Esc in the real folder chooser cancels the chooser and nothing else: every field stays.
TEST_F(KelvanorTest, EscNoSeletorDePastaNaoLimpaAJanela)
{
    abreSemIni();
    preenche(programa.path(), "DB.FDB", "localhost", "3050", "SYSDBA", "masterkey");
    // The scripted dialogs are saved and the desktop ones installed; the guard puts the scripted
    // ones back when the test ends.
    Dialogs *roteiro = &Dialogs::current();
    DesktopDialogs seletores;
    Dialogs::install(&seletores);
    const auto restaura = qScopeGuard([roteiro] { Dialogs::install(roteiro); });
    bool viuOSeletor = false;
    // A zero timer runs once the chooser's modal loop is running, so the chooser can be found as
    // the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget *seletor = QApplication::activeModalWidget();
        ASSERT_NE(seletor, nullptr);
        viuOSeletor = true;
        // Esc goes to the chooser's focused child, or to the chooser itself when nothing inside
        // has focus.
        QTest::keyClick(seletor->focusWidget() ? seletor->focusWidget() : seletor,
                        Qt::Key_Escape);
    });
    controle<QAbstractButton>("ButPATH")->click();

    EXPECT_TRUE(viuOSeletor);
    EXPECT_EQ(edit("EditPATH")->text(), programa.path());
    EXPECT_EQ(edit("EditPASSWORD")->text(), "masterkey");
    EXPECT_EQ(base()->currentText(), "DB.FDB");
}

// Replacing an embedded database (blank host): the engine drops it only when no one else
// is attached; in use, the file and its data stay and the user is told so. A file that is
// no database at all is replaced as before.
TEST_F(KelvanorTest, SubstituirBaseEmbutidaSoQuandoOMotorALibera)
{
    const QString caminho = programa.path() + "/ZORV.FDB";
    // No host is set, so the connection is embedded, as the window uses with a blank host.
    FirebirdTarget alvo;
    alvo.database = caminho;
    alvo.user = QStringLiteral("SYSDBA");
    FirebirdConnection::createDatabase(alvo);
    // Held in a unique_ptr so that the other user's connection can be closed midway with reset.
    auto outroUsuario = std::make_unique<FirebirdConnection>(alvo);
    outroUsuario->execute("CREATE TABLE MARCA (X INTEGER)");
    // Probes for MARCA by inserting into it: success means the table is there, and a FirebirdError
    // means it is gone.
    const auto tabelas = [&] {
        FirebirdConnection conexao(alvo);
        try {
            conexao.execute("INSERT INTO MARCA VALUES (1)");
            return QStringList({"MARCA"});
        } catch (const FirebirdError &) {
            return QStringList();
        }
    };
    abreSemIni();
    preenche(programa.path(), "ZORV.FDB", " ", "3050", "SYSDBA", "masterkey");
    const QString pergunta = "Base de dados ZORV.FDB já existe neste diretório. Deseja substituí-la?";

    dialogos().answerQuestion(true);
    clica("ButCriar");
    EXPECT_EQ(dialogos().takeTexts(),
              QStringList({pergunta, "A base de dados ZORV.FDB está em uso por outro programa e "
                                     "não foi substituída. Feche os programas que a usam e tente "
                                     "novamente."}));
    EXPECT_EQ(tabelas(), QStringList({"MARCA"}));
    // The refused replacement logs no success line.
    EXPECT_FALSE(status.contains("Base de dados criada com sucesso!"));

    outroUsuario.reset();
    dialogos().answerQuestion(true);
    clica("ButCriar");
    EXPECT_EQ(dialogos().takeTexts(), QStringList({pergunta}));
    EXPECT_EQ(status.last(), "Base de dados criada com sucesso!");
    EXPECT_EQ(tabelas(), QStringList());

    // 100000 bytes that are not a database: only the question appears, and the file is replaced.
    escreveArquivo(programa.path() + "/LIXO.FDB", QByteArray(100000, 'x'));
    base()->setEditText("LIXO.FDB");
    dialogos().answerQuestion(true);
    clica("ButCriar");
    EXPECT_EQ(dialogos().takeTexts().size(), 1);  // the question only
    EXPECT_EQ(status.last(), "Base de dados criada com sucesso!");
    alvo.database = programa.path() + "/LIXO.FDB";
    // The replacement opens as a real database.
    EXPECT_NO_THROW(FirebirdConnection{alvo});
    EXPECT_FALSE(janela->encerrado());
}

TEST_F(KelvanorTest, JanelaCabeInteiraNumaTelaDe900x600)
{
    // Room for a window manager's title bar and borders around the window.
    constexpr int moldura = 40;
    abreSemIni();
    EXPECT_LE(janela->height() + moldura, 600);
    EXPECT_LE(janela->minimumSizeHint().height() + moldura, 600);
    // Every caption and button whole inside the window, none squeezed below its own size.
    const QList<QWidget *> controles = janela->findChildren<QWidget *>();
    int vistos = 0;
    // Only the labels and buttons that are visible within the window are checked.
    for (QWidget *c : controles) {
        if (!c->isVisibleTo(janela.get())
            || !(qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c)))
            continue;
        ++vistos;
        // The control's rectangle in window coordinates, which must lie entirely inside the
        // window.
        const QRect area(c->mapTo(janela.get(), QPoint(0, 0)), c->size());
        EXPECT_TRUE(janela->rect().contains(area)) << c->objectName().toStdString();
        EXPECT_GE(c->width(), c->minimumSizeHint().width()) << c->objectName().toStdString();
    }
    // At least 19 controls must be checked, so the loop can't pass by finding none.
    EXPECT_GE(vistos, 19);
}
