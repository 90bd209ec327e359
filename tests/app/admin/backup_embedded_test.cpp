// The backup window on the embedded database: the cases of backup_test.cpp, and the checks
// that need no server.
#include "backuptest.h"

#include "fTabelas.h"
#include "recordingplatform.h"

#include <QDateTime>
#include <QDir>
#include <QSpinBox>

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

    // A folder that cannot be made (an empty name, a missing parent) is told.
    for (const QString &impossivel : {QString(), pasta.filePath("falta/nova")}) {
        campo("EdtLocal")->setText(impossivel);
        ScriptedDialogs::instance().answerQuestion(true);
        clica(botao("BtnBck"));
        EXPECT_EQ(textos(), QStringList({"Diretório inexistente! Deseja criá-lo?",
                                         QStringLiteral("Não foi possível criar o diretório \"%1\"!")
                                             .arg(impossivel)}));
    }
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
