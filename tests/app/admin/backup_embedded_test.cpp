// The backup window on the embedded database: the cases of backup_test.cpp, and the checks
// that need no server.
#include "backuptest.h"

#include "arquivobackup.h"
#include "fParametros.h"
#include "backupcheck.h"
#include "fTabelas.h"
#include "recordingplatform.h"
#include "servidormudo.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <csignal>
#include <sys/stat.h>

INSTANTIATE_TEST_SUITE_P(Embedded, BackupTest, ::testing::Values(Site::Embedded));

namespace {

class JanelaBackupTest : public AdminTest
{
protected:
    TF_Backup *abreBackup() { return abre(&TF_Menu::CpiadeSegurana1Click, F_Backup); }
    QLineEdit *campo(const char *nome) { return controle<QLineEdit>(F_Backup, nome); }
    QPushButton *botao(const char *nome) { return controle<QPushButton>(F_Backup, nome); }
    QString log() { return controle<QPlainTextEdit>(F_Backup, "Memo1")->toPlainText(); }
};

TEST(NomeDoBackup, DataEHoraComOSeparadorDaPasta)
{
    const QDateTime momento(QDate(2026, 3, 7), QTime(9, 5, 30));
    EXPECT_EQ(TF_Backup::NomeDoBackup("/srv/copias", momento),
              "/srv/copias/BackupBasedeDados07032026090530.bck");
    EXPECT_EQ(TF_Backup::NomeDoBackup("C:\\Zorv\\backup", momento),
              "C:\\Zorv\\backup\\BackupBasedeDados07032026090530.bck");
    EXPECT_EQ(TF_Backup::NomeDoBackup("/srv", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
              "/srv/BackupBasedeDados31122026235959.bck");
}

TEST_F(JanelaBackupTest, CamposDaConexaoComOHostInteiroEAPastaDoPrograma)
{
    entraGerente();
    ConnectionSettings parametros = F_Tabelas->Parametros();
    parametros.server = QStringLiteral("servidor-de-dados.escritorio.local");
    parametros.password = QStringLiteral("segredo");
    F_Tabelas->setParametros(parametros);
    abreBackup();
    EXPECT_EQ(F_Backup->windowTitle(), "Cópia de Segurança da Base de Dados");
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(campo("EdtHost")->text(), "servidor-de-dados.escritorio.local");
    EXPECT_EQ(campo("EdtSenha")->text(), "segredo");
    EXPECT_EQ(campo("EdtSenha")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(campo("EdtDatabase")->text(), banco.path());
    EXPECT_EQ(campo("EdtLocal")->text(), pasta.path() + "/backup");  // PARA_SIS is empty
    auto *porta = controle<QSpinBox>(F_Backup, "EdtPorta");
    EXPECT_EQ(porta->value(), 3050);

    // A port typed once stays for the next opening.
    porta->setValue(3051);
    clica(botao("ButFechar"));
    EXPECT_TRUE(menu->isEnabled());
    abreBackup();
    EXPECT_EQ(porta->value(), 3051);
    campo("EdtUsuario")->setFocus();
    tecla(Qt::Key_F1);
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList{"help 7"});
}

// Installed, the settings file beside the program links to the office's shared folder: the
// backups go there too, where every member may write, and not beside the program.
TEST_F(JanelaBackupTest, PastaPropostaAoLadoDoArquivoDeConfiguracao)
{
    const QString compartilhada = pasta.filePath("var/lib/zorv");
    ASSERT_TRUE(QDir().mkpath(compartilhada));
    ASSERT_TRUE(QFile::rename(Programa::arquivoIni(), compartilhada + "/Kelvanor.ini"));
    ASSERT_TRUE(QFile::link("var/lib/zorv/Kelvanor.ini", Programa::arquivoIni()));
    entraGerente();
    abreBackup();
    EXPECT_EQ(campo("EdtLocal")->text(), compartilhada + "/backup");
}

TEST_F(JanelaBackupTest, PastaInexistenteCriadaDepoisDaPerguntaSemIniciarOBackup)
{
    entraGerente();
    abreBackup();
    const QString nova = pasta.filePath("nova");
    campo("EdtLocal")->setText(nova);

    ScriptedDialogs::instance().answerQuestion(false);
    clica(botao("BtnBck"));
    auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].text, "Diretório inexistente! Deseja criá-lo?");
    EXPECT_TRUE(caixas[0].defaultYes);
    EXPECT_FALSE(QFileInfo::exists(nova));

    ScriptedDialogs::instance().answerQuestion(true);
    clica(botao("BtnBck"));
    EXPECT_EQ(ProgramTest::caixas().size(), 1);
    EXPECT_TRUE(QFileInfo(nova).isDir());
    EXPECT_TRUE(QDir(nova).isEmpty());
    EXPECT_FALSE(F_Backup->EmExecucao());
    EXPECT_TRUE(log().isEmpty());
    // The owner's and the group's only, handing its group down to what is written there.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(nova).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 02770u);

    // A folder that cannot be made (a missing parent) is told, with the system's reason.
    const QString impossivel = pasta.filePath("falta/nova");
    campo("EdtLocal")->setText(impossivel);
    ScriptedDialogs::instance().answerQuestion(true);
    clica(botao("BtnBck"));
    EXPECT_EQ(textos(), QStringList({"Diretório inexistente! Deseja criá-lo?",
                                     QStringLiteral("Não foi possível criar o diretório \"%1\"! "
                                                    "Verifique se o diretório acima dele existe "
                                                    "e se você tem permissão para gravar nele."
                                                    "\n\nDetalhe: No such file or directory")
                                         .arg(impossivel)}));
}

// An empty folder is no folder: one stored empty before, one the parameters now store as
// null and one emptied in the window all give the folder proposed when none is set.
TEST_F(JanelaBackupTest, PastaVaziaNosParametrosOuNoCampoPropoeAPastaPadrao)
{
    inserir(QStringLiteral("PARA_SIS"), {QStringLiteral("K_PROPRIET"), QStringLiteral("K_DIR_BACKUP")},
            {QStringLiteral("ESCRITÓRIO"), QStringLiteral("")});
    const QString padrao = pasta.path() + "/backup";
    entraGerente();
    abreBackup();
    EXPECT_EQ(campo("EdtLocal")->text(), padrao);
    clica(botao("ButFechar"));

    abre(&TF_Menu::ParmetrosdoSistema1Click, F_Parametros);
    EXPECT_TRUE(controle<QLineEdit>(F_Parametros, "EditK_DIR_BACKUP")->text().isEmpty());
    clica(controle<QPushButton>(F_Parametros, "ButEditar"));
    clica(controle<QPushButton>(F_Parametros, "ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(tabela("SELECT K_PROPRIET, K_DIR_BACKUP FROM PARA_SIS"), QStringList{"ESCRITÓRIO|NULL"});
    abreBackup();
    EXPECT_EQ(campo("EdtLocal")->text(), padrao);

    campo("EdtLocal")->clear();
    ScriptedDialogs::instance().answerQuestion(false);
    clica(botao("BtnBck"));
    EXPECT_EQ(textos(), QStringList{"Diretório inexistente! Deseja criá-lo?"});
    EXPECT_EQ(campo("EdtLocal")->text(), padrao);
}

// A server that takes the connection and never answers is said not to answer, the engine's
// words below.
TEST_F(JanelaBackupTest, ServidorQueNaoRespondeDitoEmPortugues)
{
    ServidorMudo mudo;
    FirebirdTarget::setConnectTimeout(2);
    const auto restaura = qScopeGuard([] { FirebirdTarget::setConnectTimeout(15); });
    entraGerente();
    abreBackup();
    campo("EdtLocal")->setText(pasta.path());
    campo("EdtHost")->setText("127.0.0.1");
    controle<QSpinBox>(F_Backup, "EdtPorta")->setValue(mudo.porta());
    clica(botao("BtnBck"));
    ASSERT_TRUE(esperaAte([] { return !F_Backup->EmExecucao(); }));
    const QString esperado = QStringLiteral(
        "O servidor 127.0.0.1 aceitou a conexão na porta %1, mas não respondeu em 2 segundos. "
        "Verifique se o host e a porta são os do servidor Firebird e se ele está funcionando."
        "\n\nDetalhe: connection rejected by remote interface").arg(mudo.porta());
    EXPECT_EQ(textos(), QStringList{esperado});
    EXPECT_EQ(log(), "Erro\n" + esperado);
    EXPECT_TRUE(QDir(pasta.path()).entryList({"BackupBasedeDados*"}).isEmpty());
}

namespace {

// The other process (tests/app/admin/backupfilho.cpp), beside this test program, started
// with the lock files of its engine in a folder of its own under pasta: an engine killed
// halfway leaves them behind, and no other test should meet them. Its database is a copy,
// which no other engine opens.
void iniciaFilho(QProcess *filho, const QTemporaryDir &pasta, const QStringList &args,
                 QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment())
{
    const QString travas = pasta.filePath("travas-do-filho");
    QDir().mkpath(travas);
    ambiente.insert("FIREBIRD_LOCK", travas);
    filho->setProcessEnvironment(ambiente);
    filho->start(QCoreApplication::applicationDirPath() + "/zorv_backup_filho", args);
}

} // namespace

// A backup whose program is killed halfway leaves no file under a backup name; the next
// backup into the folder removes the half-written one.
TEST_F(JanelaBackupTest, BackupMortoNoMeioNaoDeixaArquivoDeBackup)
{
    const QString copias = pasta.filePath("copias");
    ASSERT_TRUE(QDir().mkpath(copias));
    const QString daquele = pasta.filePath("filho.fdb");
    ASSERT_TRUE(QFile::copy(banco.path(), daquele));
    const QDateTime agora = QDateTime::currentDateTime();
    QProcess filho;
    iniciaFilho(&filho, pasta, {daquele, TF_Backup::NomeDoBackup(copias, agora), "para"});
    ASSERT_TRUE(filho.waitForReadyRead(60000)) << filho.readAllStandardError().toStdString();
    ASSERT_EQ(filho.readAllStandardOutput(), "parado\n");
    // The engine is writing the file when the program dies.
    EXPECT_EQ(QDir(copias).entryList(QDir::Files).size(), 1);
    ::kill(pid_t(filho.processId()), SIGKILL);
    ASSERT_TRUE(filho.waitForFinished(30000));
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QDir(copias).entryList({"*.bck"}, QDir::Files).isEmpty())
        << QDir(copias).entryList(QDir::Files).join(' ').toStdString();

    const QString depois = TF_Backup::NomeDoBackup(copias, agora.addSecs(1));
    ArquivoBackup::grava(FirebirdTarget::fromSettings(banco.settings()), depois, {});
    EXPECT_EQ(QDir(copias).entryList(QDir::Files), QStringList{QFileInfo(depois).fileName()});
}

// The backup folder of an office is one every member may write. A link planted under the
// name the backup is written to is refused and named; one put there while the engine writes
// takes neither the backup nor its name nor its rights: the file it names stays as it was,
// and no file is left under a backup's name.
TEST_F(JanelaBackupTest, LinkNoLugarDoArquivoTemporarioNuncaESeguido)
{
    const QString copias = pasta.filePath("copias");
    ASSERT_TRUE(QDir().mkpath(copias));
    ASSERT_EQ(::chmod(QFile::encodeName(copias).constData(), 02770), 0);
    const QString alvo = pasta.filePath("alheio");
    QFile alheio(alvo);
    ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
    alheio.write("intocado\n");
    alheio.close();
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
    const QString final = TF_Backup::NomeDoBackup(copias, QDateTime::currentDateTime());
    const QString temporario = ArquivoBackup::temporario(final);
    const FirebirdTarget base = FirebirdTarget::fromSettings(banco.settings());

    ASSERT_TRUE(QFile::link(alvo, temporario));
    try {
        ArquivoBackup::grava(base, final, {});
        ADD_FAILURE() << "backed up through the link";
    } catch (const Erro &erro) {
        EXPECT_TRUE(erro.message().startsWith("O link simbólico " + temporario + " está numa pasta"))
            << erro.what();
    }
    ASSERT_TRUE(QFile::remove(temporario));

    int linhas = 0;
    try {
        ArquivoBackup::grava(base, final, [&](const QString &) {
            if (++linhas == 1) {
                ASSERT_TRUE(QFile::remove(temporario) && QFile::link(alvo, temporario));
            }
        });
        ADD_FAILURE() << "the backup took the name of what was put in its place";
    } catch (const Erro &erro) {
        EXPECT_TRUE(erro.message().startsWith("O arquivo temporário " + temporario
                                              + " do backup foi apagado ou substituído"))
            << erro.what();
    }
    QFile depois(alvo);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), "intocado\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(copias).entryList({"*.bck"}, QDir::Files | QDir::System), QStringList());
}

// Without a UTF-8 locale (LANG unset, as in a new user's login shell) a backup folder with
// accents works as well.
TEST_F(JanelaBackupTest, PastaComAcentosSemLocaleUtf8)
{
    const QString copias = pasta.filePath("Cópias de segurança");
    ASSERT_TRUE(QDir().mkpath(copias));
    const QString arquivo = TF_Backup::NomeDoBackup(copias, QDateTime::currentDateTime());
    const QString daquele = pasta.filePath("filho.fdb");
    ASSERT_TRUE(QFile::copy(banco.path(), daquele));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *variavel : {"LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"})
        ambiente.remove(variavel);
    QProcess filho;
    iniciaFilho(&filho, pasta, {daquele, arquivo}, ambiente);
    ASSERT_TRUE(filho.waitForFinished(60000));
    EXPECT_EQ(filho.exitCode(), 0) << filho.readAllStandardError().toStdString();
    QString saida;
    EXPECT_EQ(BackupCheck::runGbak({"-c", arquivo, pasta.filePath("Restaurada.fdb")}, {}, &saida), 0)
        << saida.toStdString();
}

TEST_F(JanelaBackupTest, RestauracaoPedeBaseEArquivoEConfirmacao)
{
    entraGerente();
    abreBackup();
    const QString aviso = QStringLiteral(
        "Na restauração de backup é necessário informar o nome da base de dados Firebird que não "
        "esteja em uso no momento! Caso seja uma base de dados existente ocorrerá erro na "
        "restauração.");

    campo("EdtDatabase")->clear();
    clica(botao("ButRestore"));
    EXPECT_EQ(textos(), QStringList({aviso, "Necessário informar a base de dados para backup ou "
                                            "restauração dos dados!"}));
    EXPECT_EQ(foco(), campo("EdtDatabase"));

    const QString nova = pasta.filePath("nova.fdb");
    campo("EdtDatabase")->setText(nova);
    clica(botao("ButRestore"));
    EXPECT_EQ(textos(), QStringList({aviso, "Necessário informar o arquivo de backup para "
                                            "restauração dos dados!"}));
    EXPECT_EQ(foco(), campo("EditRestore"));

    campo("EditRestore")->setText(pasta.filePath("copia.fbk"));
    ScriptedDialogs::instance().answerQuestion(false);
    clica(botao("ButRestore"));
    EXPECT_EQ(textos(), QStringList({aviso, "Confirma a restauração do backup?"}));
    EXPECT_FALSE(F_Backup->EmExecucao());
    EXPECT_FALSE(QFileInfo::exists(nova));
}

} // namespace
