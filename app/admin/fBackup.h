#pragma once

#include "firebirdservicerun.h"
#include "janelaseparada.h"

namespace Ui {
class F_Backup;
}

// Backup of the database to a dated file, and restore of a backup file into a new
// database, through the services of the Firebird server (or of the embedded engine when the
// settings name no server). The service's lines show in the log as they arrive; the window
// stays responsive while the server works.
class TF_Backup : public JanelaSeparada
{
    Q_OBJECT

public:
    explicit TF_Backup(QWidget *parent = nullptr);
    ~TF_Backup() override;

    bool EmExecucao() const { return m_execucao.isRunning(); }
    // "BackupBasedeDados" + day, month, year, hour, minutes, seconds + ".bck" in pasta.
    static QString NomeDoBackup(const QString &pasta, const QDateTime &momento);

public slots:
    void BtnBckClick();
    void ButRestoreClick();
    void ButFecharClick();

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    // The server, port, credentials and database of the fields; false (and told) when they
    // cannot name one.
    bool AlvoDosCampos(FirebirdTarget *alvo);
    void Executa(FirebirdServiceRun::Service servico, const QString &sucesso);
    void FDIBBackup1BeforeExecute();
    void FDIBBackup1Progress(const QString &linha);
    void FDIBBackup1Error(const QString &mensagem);
    void FDIBBackup1AfterExecute();
    void HabilitaBotoes(bool habilitados);
    void EscolheArquivo(class QLineEdit *campo, const QString &inicio, const QString &filtro);
    // The folder proposed when the parameters name none: "backup" beside the settings file.
    static QString PastaPadrao();

    Ui::F_Backup *ui;
    FirebirdServiceRun m_execucao;
    QString m_sucesso;
};

extern TF_Backup *F_Backup;
