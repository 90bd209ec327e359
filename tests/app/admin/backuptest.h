#pragma once

#include "admintest.h"

#include "fBackup.h"
#include "firebirdtarget.h"
#include "programa.h"
#include "testserver.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

enum class Site { Embedded, Server };

inline void PrintTo(Site site, std::ostream *os)
{
    *os << (site == Site::Embedded ? "embedded" : "server");
}

// The program on a database with rows in every table: embedded (test_admin) or on the
// local Firebird server (test_admin_server), its folder for backups named in PARA_SIS.
class BackupTest : public AdminTest, public ::testing::WithParamInterface<Site>
{
protected:
    void SetUp() override;

    QString caminho(const QString &nome) const;  // a file of the site's folder
    ConnectionSettings conexao(const QString &banco) const;  // the settings of a database
    std::optional<FirebirdTarget> servidor() const;

    TF_Backup *abreBackup() { return abre(&TF_Menu::CpiadeSegurana1Click, F_Backup); }
    QLineEdit *campo(const char *nome) { return controle<QLineEdit>(F_Backup, nome); }
    QPushButton *botao(const char *nome) { return controle<QPushButton>(F_Backup, nome); }
    QStringList log() { return controle<QPlainTextEdit>(F_Backup, "Memo1")->toPlainText().split('\n'); }
    // Presses a button that starts the service and waits for the run to end.
    void executa(const char *nomeBotao);
    // The backup files in the folder.
    QStringList backups() const;

    std::optional<TestServer> m_server;
    QString m_pastaBackup;
    QString m_banco;
};
