// The backup window on the local Firebird server: the cases of backup_test.cpp, and the
// refusal of a wrong password.
#include "backuptest.h"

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
    EXPECT_TRUE(caixas[0].text.contains("password")) << caixas[0].text.toStdString();
    const QStringList linhas = log();
    ASSERT_EQ(linhas.first(), "Erro");
    EXPECT_EQ(linhas.mid(1).join('\n'), caixas[0].text);
    for (const QString &texto : {linhas.join('\n'), caixas[0].title, caixas[0].text})
        EXPECT_FALSE(texto.contains("Errada-7q"));
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(F_Backup->isVisible());
}

} // namespace
