// The backup window on the local Firebird server: the cases of backup_test.cpp, and the
// refusal of a wrong password.
#include "backuptest.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

INSTANTIATE_TEST_SUITE_P(Server, BackupTest, ::testing::Values(Site::Server));

namespace {

using BackupNoServidor = BackupTest;
INSTANTIATE_TEST_SUITE_P(Server, BackupNoServidor, ::testing::Values(Site::Server));

TEST_P(BackupNoServidor, SenhaErradaMostraOTextoDoServidorSemASenha)
{
    entraGerente();
    abreBackup();
    campo("EdtSenha")->setText(QStringLiteral("Errada-7q"));
    executa("BtnBck");
    const auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(caixas[0].text,
              QStringLiteral("O servidor %1 não aceitou o usuário SYSDBA com a senha informada. "
                             "Verifique o usuário e a senha.\n\nDetalhe: Your user name and "
                             "password are not defined. Ask your database administrator to set "
                             "up a Firebird login.")
                  .arg(TestServer::host()));
    const QStringList linhas = log();
    ASSERT_EQ(linhas.first(), "Erro");
    EXPECT_EQ(linhas.mid(1).join('\n'), caixas[0].text);
    for (const QString &texto : {linhas.join('\n'), caixas[0].title, caixas[0].text})
        EXPECT_FALSE(texto.contains("Errada-7q"));
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(F_Backup->isVisible());
}

// A folder this computer sees but the server's user may not write: the server cannot make
// the file, and the user learns where and what to check; nothing is left there.
TEST_P(BackupNoServidor, PastaQueOServidorNaoGravaExplicada)
{
    const QString fechada = QDir(m_pastaBackup).filePath(QStringLiteral("fechada"));
    ASSERT_TRUE(QDir().mkdir(fechada));
    ASSERT_EQ(::chmod(QFile::encodeName(fechada).constData(), 0700), 0);
    entraGerente();
    abreBackup();
    campo("EdtLocal")->setText(fechada);
    executa("BtnBck");
    const auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 1);
    // The server is this computer's: the folder is there, its user may not write in it.
    const QString esperado = QStringLiteral(
        "O servidor Firebird grava o backup com o seu próprio usuário (em geral, firebird), e esse "
        "usuário não tem permissão para gravar no diretório %1. Dê a ele essa permissão ou escolha "
        "um diretório em que ele possa gravar, como /var/lib/firebird/3.0/backup.\n\nDetalhe: "
        "cannot open backup file %1/")
                                 .arg(fechada);
    EXPECT_TRUE(caixas[0].text.startsWith(esperado)) << caixas[0].text.toStdString();
    // The engine may have told a step of its own before it failed: the failure follows.
    const QStringList linhas = log();
    const qsizetype erro = linhas.indexOf(QStringLiteral("Erro"));
    ASSERT_GE(erro, 0);
    EXPECT_EQ(linhas.mid(erro + 1).join('\n'), caixas[0].text);
    EXPECT_EQ(QDir(fechada).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(F_Backup->isVisible());
}

} // namespace
