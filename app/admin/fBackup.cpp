/*
 * Window that runs one backup or restore at a time through FirebirdServiceRun and tells the user
 * how it ended. Each button handler checks its fields and builds a FirebirdTarget with
 * AlvoDosCampos. It then hands Executa a lambda that calls ArquivoBackup::grava or
 * FirebirdServices::restore and turns any FirebirdError into an Erro worded by ExplicaFalha.
 * Executa keeps the success text, clears the log, disables the buttons and starts the run. The
 * run's line, failed and succeeded signals then fill the log, turn the buttons back on, or close
 * the window. FormClose and the early returns in both click handlers keep a running service from
 * being started twice or abandoned.
 */
#include "fBackup.h"
#include "ui_fBackup.h"

#include "arquivobackup.h"
#include "connectionsettings.h"
#include "dataset.h"
#include "dialogs.h"
#include "direitosarquivo.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "firebirderror.h"
#include "formkeys.h"
#include "programa.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>

// Set by the constructor, and cleared by the destructor only while it still points at that window.
TF_Backup *F_Backup = nullptr;

namespace {

// Picks the wording in ExplicaFalha: backup messages name the folder, restore messages name the
// backup file or the new database.
enum class Servico { Backup, Restauracao };

// A server on this computer sees its folders as this program does.
bool NesteComputador(const QString &host)
{
    // Case-insensitive match against the loopback names and this machine's name. "LOCALHOST" gives
    // true; a numeric address of this same machine gives false.
    for (const QString &nome : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("::1"), QSysInfo::machineHostName()}) {
        if (host.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What went wrong and what to do, in the user's words, with the engine's text below it.
// local is where the backup goes (its folder) or the backup file restored.
QString ExplicaFalha(Servico servico, const FirebirdTarget &alvo, const QString &local,
                     const FirebirdError &erro)
{
    using Cause = FirebirdError::Cause;
    const bool backup = servico == Servico::Backup;
    // Empty with the embedded engine, because then the paths are this computer's own.
    const QString noServidor = alvo.isEmbedded() ? QString()
                                                 : QStringLiteral(" no computador do servidor");
    const QString nativo = QDir::toNativeSeparators(local);
    QString texto;
    switch (erro.cause()) {
    // The timeout shown is FirebirdTarget::connectTimeout(), so the text follows whatever limit
    // the connection used.
    case Cause::NoAnswer:
        texto = QStringLiteral("O servidor %1 aceitou a conexão na porta %2, mas não respondeu em "
                               "%3 segundos. Verifique se o host e a porta são os do servidor "
                               "Firebird e se ele está funcionando.")
                    .arg(alvo.host)
                    .arg(alvo.port)
                    .arg(FirebirdTarget::connectTimeout());
        break;
    case Cause::Unreachable:
        texto = QStringLiteral("Não foi possível conectar ao servidor %1 na porta %2. Verifique o "
                               "host e a porta e se o servidor Firebird está funcionando nesse "
                               "computador.")
                    .arg(alvo.host)
                    .arg(alvo.port);
        break;
    case Cause::Refused:
        texto = QStringLiteral("O servidor %1 não aceitou o usuário %2 com a senha informada. "
                               "Verifique o usuário e a senha.")
                    .arg(alvo.host, alvo.user);
        break;
    // For a backup, local is the folder. The cases go from the most specific to the most general.
    // A folder missing here gets the ENOENT text, even for a server. The embedded engine writes as
    // this user, so the EACCES text fits. A server on this computer writes as its own user. A
    // remote server's folder cannot be checked from here at all.
    case Cause::BackupFile:
        if (!backup)
            texto = QStringLiteral("O arquivo de backup %1 não pôde ser aberto. Verifique se ele "
                                   "existe%2 e se pode ser lido.")
                        .arg(nativo, noServidor);
        else if (!QFileInfo(local).isDir())
            texto = ArquivoBackup::semArquivo(local, ENOENT);
        else if (alvo.isEmbedded())
            texto = ArquivoBackup::semArquivo(local, EACCES);
        else if (NesteComputador(alvo.host))
            texto = QStringLiteral("O servidor Firebird grava o backup com o seu próprio usuário "
                                   "(em geral, firebird), e esse usuário não tem permissão para "
                                   "gravar no diretório %1. Dê a ele essa permissão ou escolha um "
                                   "diretório em que ele possa gravar, como "
                                   "/var/lib/firebird/3.0/backup.")
                        .arg(nativo);
        else
            texto = QStringLiteral("O servidor Firebird não conseguiu criar o arquivo de backup "
                                   "no diretório %1. Verifique se esse diretório existe no "
                                   "computador do servidor e se o usuário com que o servidor "
                                   "Firebird funciona tem permissão para gravar nele.")
                        .arg(nativo);
        break;
    // A backup that ran out of space left no file, thanks to ArquivoBackup. A restore may have
    // left a partial database, so the user is told not to use it.
    case Cause::DiskFull:
        texto = backup ? QStringLiteral("Não há espaço livre no disco para gravar o backup no "
                                        "diretório %1%2, e nenhum arquivo de backup foi gravado. "
                                        "Libere espaço nesse disco ou escolha outro diretório, e "
                                        "execute o backup novamente.")
                             .arg(nativo, noServidor)
                       : QStringLiteral("Não há espaço livre no disco para a base de dados %1%2: "
                                        "a restauração foi interrompida e a base de dados pode ter "
                                        "ficado incompleta, não a use. Libere espaço nesse disco e "
                                        "restaure o backup em uma base de dados nova.")
                             .arg(QDir::toNativeSeparators(alvo.database), noServidor);
        break;
    case Cause::NoDatabase:
        texto = (backup ? QStringLiteral("A base de dados %1 não pôde ser aberta. Verifique o "
                                         "diretório e o nome da base de dados%2.")
                        : QStringLiteral("A base de dados %1 não pôde ser criada. Verifique se o "
                                         "diretório existe%2 e se pode ser gravado."))
                    .arg(QDir::toNativeSeparators(alvo.database), noServidor);
        break;
    // Only a restore reaches this case, because a restore always creates the database.
    case Cause::Exists:
        texto = QStringLiteral("A base de dados %1 já existe e não será substituída: a "
                               "restauração cria sempre uma base de dados nova. Informe o nome "
                               "de uma base de dados que ainda não exista.")
                    .arg(QDir::toNativeSeparators(alvo.database));
        break;
    case Cause::NotBackup:
        texto = QStringLiteral("O arquivo %1 não é um backup completo de uma base de dados "
                               "Firebird. Escolha outro arquivo de backup.")
                    .arg(nativo);
        break;
    // As with DiskFull, the backup wording promises no file, while the restore wording warns about
    // the partial database.
    case Cause::Interrupted:
        texto = backup ? QStringLiteral("O backup foi interrompido antes do fim e nenhum arquivo "
                                        "de backup foi gravado. Verifique se há espaço livre no "
                                        "disco e se a base de dados continua disponível, e execute "
                                        "o backup novamente.")
                       : QStringLiteral("A restauração foi interrompida antes do fim e a base de "
                                        "dados %1 pode ter ficado incompleta: não a use. Verifique "
                                        "se há espaço livre no disco e restaure o backup em uma "
                                        "base de dados nova.")
                             .arg(QDir::toNativeSeparators(alvo.database));
        break;
    // Any other cause gets a general text, with the engine's message as the only detail.
    default:
        texto = backup ? QStringLiteral("O backup não foi concluído e nenhum arquivo de backup foi "
                                        "gravado. Verifique os dados da conexão e o detalhe "
                                        "abaixo.")
                       : QStringLiteral("A restauração não foi concluída. Verifique os dados da "
                                        "conexão e o detalhe abaixo.");
        break;
    }
    // The engine's own message always goes below the explanation, whatever the cause.
    return ComDetalhe(texto, erro.message());
}

} // namespace

TF_Backup::TF_Backup(QWidget *parent) : JanelaSeparada(parent), ui(new Ui::F_Backup)
{
    ui->setupUi(this);
    // Set before the signals are connected, so other code can reach the window as soon as it
    // exists.
    F_Backup = this;

    FormKeys::attach(this)->enterAsTab().helpContext(7).calculator();

    connect(ui->BtnBck, &QPushButton::clicked, this, &TF_Backup::BtnBckClick);
    connect(ui->ButRestore, &QPushButton::clicked, this, &TF_Backup::ButRestoreClick);
    connect(ui->ButFechar, &QPushButton::clicked, this, &TF_Backup::ButFecharClick);
    connect(ui->ButEdtDatabase, &QToolButton::clicked, this, [this] {
        // The dialog opens in the folder of the database now typed.
        EscolheArquivo(ui->EdtDatabase, QFileInfo(ui->EdtDatabase->text()).path(),
                       QStringLiteral("Base de dados Firebird (*.fdb)"));
    });
    connect(ui->ButEditRestore, &QToolButton::clicked, this, [this] {
        EscolheArquivo(ui->EditRestore, Programa::diretorio(),
                       QStringLiteral("Arquivos de backup (*.bck);;Arquivos de backup (*.fbk)"));
    });
    connect(ui->ButEdtLocal, &QToolButton::clicked, this, [this] {
        // A cancelled dialog returns an empty string and leaves the field as it was.
        const QString escolhido = Dialogs::current().existingDirectory(QStringLiteral("Selecionar"),
                                                                       ui->EdtLocal->text());
        if (!escolhido.isEmpty())
            ui->EdtLocal->setText(QDir::toNativeSeparators(escolhido));
    });

    // These three signals are the only route by which a run's results reach the window.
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

// The time stamp has 14 digits in the order day, month, year, hour, minutes, seconds. Two backups
// started in the same second get the same name, and daNome then refuses the second one.
QString TF_Backup::NomeDoBackup(const QString &pasta, const QDateTime &momento)
{
    return ConnectionSettings::joinDatabasePath(
        pasta, QStringLiteral("BackupBasedeDados") + momento.toString(QStringLiteral("ddMMyyyyHHmmss"))
                   + QStringLiteral(".bck"));
}

// Cancelling returns an empty string and leaves the field unchanged. A chosen path is shown in
// native separators.
void TF_Backup::EscolheArquivo(QLineEdit *campo, const QString &inicio, const QString &filtro)
{
    const QString escolhido = Dialogs::current().openFileName(QStringLiteral("Selecionar"), inicio,
                                                              filtro);
    if (!escolhido.isEmpty())
        campo->setText(QDir::toNativeSeparators(escolhido));
}

// The port is not filled from the settings; EdtPorta keeps its own value.
void TF_Backup::FormShow()
{
    // The whole host of the settings: a longer name cut short could never be reached.
    const ConnectionSettings &conexao = F_Tabelas->Parametros();
    ui->EdtUsuario->setText(conexao.userName);
    ui->EdtSenha->setText(conexao.password);
    ui->EdtDatabase->setText(conexao.database);
    ui->EdtHost->setText(conexao.server);
    // An empty folder is no folder (a blank one stored before it was kept as null).
    const QString pasta = F_Tabelas->TbParametros->fieldValue(QStringLiteral("K_DIR_BACKUP")).toString();
    ui->EdtLocal->setText(pasta.trimmed().isEmpty() ? PastaPadrao() : pasta);
}

QString TF_Backup::PastaPadrao()
{
    // Beside the settings file where it really lies: the program's folder, or, when the
    // file there links to the office's shared folder (an installed system, whose program
    // folder nobody may write), that folder.
    const QString onde = QFileInfo(DireitosArquivo::destinoFinal(Programa::arquivoIni())).path();
    return ConnectionSettings::joinDatabasePath(QDir::toNativeSeparators(onde), QStringLiteral("backup"));
}

// Returning false refuses the close, so the window cannot go away while FirebirdServiceRun still
// reports work.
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
    // Closing is disabled too, so the window stays while a service runs.
    ui->BtnBck->setEnabled(habilitados);
    ui->ButRestore->setEnabled(habilitados);
    ui->ButFechar->setEnabled(habilitados);
}

bool TF_Backup::AlvoDosCampos(FirebirdTarget *alvo)
{
    ConnectionSettings campos;
    campos.server = ui->EdtHost->text();
    // The spin box value is passed as text, the form ConnectionSettings stores.
    campos.port = QString::number(ui->EdtPorta->value());
    campos.database = ui->EdtDatabase->text();
    campos.userName = ui->EdtUsuario->text();
    campos.password = ui->EdtSenha->text();
    // fromSettings throws FirebirdError for fields that name no target. The user sees the message
    // and *alvo is left as it was.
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
    // A second click while a run is active is ignored.
    if (m_execucao.isRunning())
        return;
    // A field left empty asks for the folder proposed when none is set.
    if (ui->EdtLocal->text().trimmed().isEmpty())
        ui->EdtLocal->setText(PastaPadrao());
    // Tested where the program runs; the server writes the file on its own machine.
    const QString pasta = ui->EdtLocal->text();
    // QFileInfo checks the path on this computer. A remote server's folder must therefore also
    // exist under the same name here.
    if (!QFileInfo(pasta).isDir()) {
        // The office's: its owner and group only, and what is written there keeps its group.
        QString motivo;
        // The folder is created only after the user confirms, and a message appears only if
        // creating it fails. Either way the backup does not start: the user clicks again.
        if (Confirma(QStringLiteral("Diretório inexistente! Deseja criá-lo?"), 1)
            && !DireitosArquivo::criaPastaDoGrupo(pasta, &motivo))
            Mensagem(ComDetalhe(QStringLiteral("Não foi possível criar o diretório \"%1\"! "
                                               "Verifique se o diretório acima dele existe e se "
                                               "você tem permissão para gravar nele.")
                                    .arg(pasta),
                                motivo),
                     1);
        return;
    }
    FirebirdTarget alvo;
    if (!AlvoDosCampos(&alvo))
        return;
    // Computed once, before the run starts, so the file's name records the moment of the click.
    const QString arquivo = NomeDoBackup(pasta, QDateTime::currentDateTime());
    // The lambda captures copies, so the run does not depend on the fields once it has started.
    Executa([alvo, pasta, arquivo](const FirebirdServices::LineCallback &linha) {
        try {
            ArquivoBackup::grava(alvo, arquivo, linha);
        } catch (const FirebirdError &erro) {
            // Only FirebirdError is reworded. An Erro thrown by ArquivoBackup already carries its
            // text and passes through unchanged.
            throw Erro(ExplicaFalha(Servico::Backup, alvo, pasta, erro));
        }
    }, QStringLiteral("Backup concluído com sucesso!"));
}

void TF_Backup::ButRestoreClick()
{
    if (m_execucao.isRunning())
        return;
    // Shown on every restore click, before the fields are checked.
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
    // Passed exactly as typed. For a server, the server resolves the path on its own machine.
    const QString arquivo = ui->EditRestore->text();
    Executa([alvo, arquivo](const FirebirdServices::LineCallback &linha) {
        try {
            FirebirdServices::restore(alvo, arquivo, linha);
        } catch (const FirebirdError &erro) {
            throw Erro(ExplicaFalha(Servico::Restauracao, alvo, arquivo, erro));
        }
    }, QStringLiteral("Restauração do backup concluída com sucesso!"));
}

void TF_Backup::Executa(FirebirdServiceRun::Service servico, const QString &sucesso)
{
    // Stored before the run starts, because FDIBBackup1AfterExecute reads it when succeeded
    // arrives.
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
    // The log keeps the failure text, and the message box repeats it.
    ui->Memo1->appendPlainText(QStringLiteral("Erro"));
    ui->Memo1->appendPlainText(mensagem);
    // Buttons come back so the user can fix the fields and try again; the window stays open.
    HabilitaBotoes(true);
    Mensagem(mensagem, 1);
}

void TF_Backup::FDIBBackup1AfterExecute()
{
    ui->Memo1->appendPlainText(QStringLiteral(" "));
    ui->Memo1->appendPlainText(m_sucesso);
    // The pause keeps the success line visible before the window closes.
    Espera(5);
    // Re-enabled before close, which FormClose accepts because the run has ended.
    HabilitaBotoes(true);
    close();
}
