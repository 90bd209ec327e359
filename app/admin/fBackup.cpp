#include "fBackup.h"
#include "ui_fBackup.h"

#include "connectionsettings.h"
#include "dataset.h"
#include "dialogs.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "firebirderror.h"
#include "formkeys.h"
#include "programa.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

TF_Backup *F_Backup = nullptr;

TF_Backup::TF_Backup(QWidget *parent) : JanelaSeparada(parent), ui(new Ui::F_Backup)
{
    ui->setupUi(this);
    F_Backup = this;

    FormKeys::attach(this)->enterAsTab().helpContext(7).calculator();

    connect(ui->BtnBck, &QPushButton::clicked, this, &TF_Backup::BtnBckClick);
    connect(ui->ButRestore, &QPushButton::clicked, this, &TF_Backup::ButRestoreClick);
    connect(ui->ButFechar, &QPushButton::clicked, this, &TF_Backup::ButFecharClick);
    connect(ui->ButEdtDatabase, &QToolButton::clicked, this, [this] {
        EscolheArquivo(ui->EdtDatabase, QFileInfo(ui->EdtDatabase->text()).path(),
                       QStringLiteral("Base de dados Firebird (*.fdb)"));
    });
    connect(ui->ButEditRestore, &QToolButton::clicked, this, [this] {
        EscolheArquivo(ui->EditRestore, Programa::diretorio(),
                       QStringLiteral("Arquivos de backup (*.bck);;Arquivos de backup (*.fbk)"));
    });
    connect(ui->ButEdtLocal, &QToolButton::clicked, this, [this] {
        const QString escolhido = Dialogs::current().existingDirectory(QStringLiteral("Selecionar"),
                                                                       ui->EdtLocal->text());
        if (!escolhido.isEmpty())
            ui->EdtLocal->setText(QDir::toNativeSeparators(escolhido));
    });

    connect(&m_execucao, &FirebirdServiceRun::line, this, &TF_Backup::FDIBBackup1Progress);
    connect(&m_execucao, &FirebirdServiceRun::failed, this, &TF_Backup::FDIBBackup1Error);
    connect(&m_execucao, &FirebirdServiceRun::succeeded, this, &TF_Backup::FDIBBackup1AfterExecute);
}

TF_Backup::~TF_Backup()
{
    if (F_Backup == this)
        F_Backup = nullptr;
    delete ui;
}

QString TF_Backup::NomeDoBackup(const QString &pasta, const QDateTime &momento)
{
    return ConnectionSettings::joinDatabasePath(
        pasta, QStringLiteral("BackupBasedeDados") + momento.toString(QStringLiteral("ddMMyyyyHHmmss"))
                   + QStringLiteral(".bck"));
}

void TF_Backup::EscolheArquivo(QLineEdit *campo, const QString &inicio, const QString &filtro)
{
    const QString escolhido = Dialogs::current().openFileName(QStringLiteral("Selecionar"), inicio,
                                                              filtro);
    if (!escolhido.isEmpty())
        campo->setText(QDir::toNativeSeparators(escolhido));
}

void TF_Backup::FormShow()
{
    // The whole host of the settings: a longer name cut short could never be reached.
    const ConnectionSettings &conexao = F_Tabelas->Parametros();
    ui->EdtUsuario->setText(conexao.userName);
    ui->EdtSenha->setText(conexao.password);
    ui->EdtDatabase->setText(conexao.database);
    ui->EdtHost->setText(conexao.server);
    const QVariant pasta = F_Tabelas->TbParametros->fieldValue(QStringLiteral("K_DIR_BACKUP"));
    ui->EdtLocal->setText(pasta.isNull()
                              ? ConnectionSettings::joinDatabasePath(
                                  QDir::toNativeSeparators(Programa::diretorio()),
                                  QStringLiteral("backup"))
                              : pasta.toString());
}

bool TF_Backup::FormClose()
{
    // The server is at work: the window stays until it has finished.
    return !m_execucao.isRunning();
}

void TF_Backup::ButFecharClick()
{
    close();
}

void TF_Backup::HabilitaBotoes(bool habilitados)
{
    ui->BtnBck->setEnabled(habilitados);
    ui->ButRestore->setEnabled(habilitados);
    ui->ButFechar->setEnabled(habilitados);
}

bool TF_Backup::AlvoDosCampos(FirebirdTarget *alvo)
{
    ConnectionSettings campos;
    campos.server = ui->EdtHost->text();
    campos.port = QString::number(ui->EdtPorta->value());
    campos.database = ui->EdtDatabase->text();
    campos.userName = ui->EdtUsuario->text();
    campos.password = ui->EdtSenha->text();
    try {
        *alvo = FirebirdTarget::fromSettings(campos);
        return true;
    } catch (const FirebirdError &erro) {
        Mensagem(erro.message(), 1);
        return false;
    }
}

void TF_Backup::BtnBckClick()
{
    if (m_execucao.isRunning())
        return;
    // Tested where the program runs; the server writes the file on its own machine.
    const QString pasta = ui->EdtLocal->text();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        if (Confirma(QStringLiteral("Diretório inexistente! Deseja criá-lo?"), 1)
            && (pasta.isEmpty() || !QDir().mkdir(pasta)))
            Mensagem(QStringLiteral("Não foi possível criar o diretório \"%1\"!").arg(pasta), 1);
        return;
    }
    FirebirdTarget alvo;
    if (!AlvoDosCampos(&alvo))
        return;
    const QString arquivo = NomeDoBackup(pasta, QDateTime::currentDateTime());
    Executa([alvo, arquivo](const FirebirdServices::LineCallback &linha) {
        FirebirdServices::backup(alvo, arquivo, linha);
    }, QStringLiteral("Backup concluído com sucesso!"));
}

void TF_Backup::ButRestoreClick()
{
    if (m_execucao.isRunning())
        return;
    Mensagem(QStringLiteral("Na restauração de backup é necessário informar o nome da base de dados "
                            "Firebird que não esteja em uso no momento! Caso seja uma base de "
                            "dados existente ocorrerá erro na restauração."),
             2);
    if (ui->EdtDatabase->text().isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar a base de dados para backup ou restauração "
                                "dos dados!"),
                 2);
        ui->EdtDatabase->setFocus();
        return;
    }
    if (ui->EditRestore->text().isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar o arquivo de backup para restauração dos dados!"), 2);
        ui->EditRestore->setFocus();
        return;
    }
    if (!Confirma(QStringLiteral("Confirma a restauração do backup?"), 2))
        return;
    FirebirdTarget alvo;
    if (!AlvoDosCampos(&alvo))
        return;
    const QString arquivo = ui->EditRestore->text();
    Executa([alvo, arquivo](const FirebirdServices::LineCallback &linha) {
        FirebirdServices::restore(alvo, arquivo, linha);
    }, QStringLiteral("Restauração do backup concluída com sucesso!"));
}

void TF_Backup::Executa(FirebirdServiceRun::Service servico, const QString &sucesso)
{
    m_sucesso = sucesso;
    FDIBBackup1BeforeExecute();
    HabilitaBotoes(false);
    m_execucao.start(std::move(servico));
}

void TF_Backup::FDIBBackup1BeforeExecute()
{
    ui->Memo1->clear();
}

void TF_Backup::FDIBBackup1Progress(const QString &linha)
{
    ui->Memo1->appendPlainText(linha);
}

void TF_Backup::FDIBBackup1Error(const QString &mensagem)
{
    ui->Memo1->appendPlainText(QStringLiteral("Erro"));
    ui->Memo1->appendPlainText(mensagem);
    HabilitaBotoes(true);
    Mensagem(mensagem, 1);
}

void TF_Backup::FDIBBackup1AfterExecute()
{
    ui->Memo1->appendPlainText(QStringLiteral(" "));
    ui->Memo1->appendPlainText(m_sucesso);
    Espera(5);
    HabilitaBotoes(true);
    close();
}
