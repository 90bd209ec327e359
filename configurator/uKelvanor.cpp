#include "uKelvanor.h"
#include "ui_uKelvanor.h"

#include "connectionsettings.h"
#include "dialogs.h"
#include "direitosarquivo.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdtarget.h"
#include "formkeys.h"
#include "platform.h"
#include "uFunc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIntValidator>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QUrl>
#include <tuple>

double TfrmKelvanor::s_pauseFactor = 1.0;

namespace {

const QString urlFirebird = QStringLiteral("https://firebirdsql.org/en/about-firebird/");

// A regular file at path (a directory of that name is not a database file).
bool ArquivoExiste(const QString &path)
{
    return QFileInfo(path).isFile();
}

// Where a folder chooser opens: the field's folder when it exists, else the desktop.
QString InicioDoSeletor(const QString &diretorio)
{
    if (!diretorio.isEmpty() && QFileInfo(diretorio).isDir())
        return diretorio;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// The entries of a directory whose names match pattern, in ascending name order. A missing
// or empty directory name lists nothing (the field is typed letter by letter); a directory
// that exists but cannot be read is an error.
bool ListaDiretorio(const QString &diretorio, const QString &padrao, QDir::Filters tipos,
                    QStringList &nomes)
{
    nomes.clear();
    if (diretorio.isEmpty())
        return true;
    const QFileInfo info(diretorio);
    if (!info.isDir())
        return true;
    if (!info.isReadable() || !info.isExecutable())
        return false;
    // Matched without regard to case, as on the Windows machines the names come from.
    nomes = QDir(diretorio).entryList({padrao}, tipos | QDir::NoDotAndDotDot, QDir::Name);
    return true;
}

QPixmap LogoFirebird(int lado)
{
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient chama(lado * 0.5, lado * 0.65, lado * 0.55);
    chama.setColorAt(0.0, QColor(255, 214, 64));
    chama.setColorAt(0.6, QColor(240, 120, 20));
    chama.setColorAt(1.0, QColor(190, 30, 20));
    painter.setBrush(chama);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, lado - 4, lado - 4));
    QFont fonte = painter.font();
    fonte.setBold(true);
    fonte.setPixelSize(lado / 3);
    painter.setFont(fonte);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("FB"));
    return pixmap;
}

} // namespace

TfrmKelvanor::TfrmKelvanor(const QString &programDirectory, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmKelvanor>()),
      m_diretorioPrograma(QDir::cleanPath(programDirectory))
{
    ui->setupUi(this);

    setFixedWidth(500);
    setWindowTitle(QStringLiteral("Kelvanor - Versão: ") + VersaoDoPrograma());
    ui->LabelBASE_ATUAL->setText(QStringLiteral("Base de dados no arquivo atual Kelvanor.ini:"));

    ui->Image2->setIcon(LogoFirebird(ui->Image2->iconSize().width()));
    // Digits only, without Brazil's thousands point: the port goes to the file as typed.
    auto *porta = new QIntValidator(0, 65535, ui->EditPORT);
    QLocale algarismos = QLocale::c();
    algarismos.setNumberOptions(QLocale::RejectGroupSeparator);
    porta->setLocale(algarismos);
    ui->EditPORT->setValidator(porta);
    // The current database is shown, not edited: it takes the colour of the window.
    QPalette somenteLeitura = ui->EditBASE_ATUAL->palette();
    somenteLeitura.setColor(QPalette::Base, somenteLeitura.color(QPalette::Window));
    ui->EditBASE_ATUAL->setPalette(somenteLeitura);
    // The status line keeps its place while hidden, so the window does not jump.
    QSizePolicy politica = ui->LabelSTATUS->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    ui->LabelSTATUS->setSizePolicy(politica);
    ui->LabelSTATUS->hide();

    // Databases start where the settings really live: beside the executable, or, when the
    // settings file there links to the office's shared folder (an installed system, whose
    // program folder nobody may write), in that folder.
    ui->EditPATH->setText(QDir::toNativeSeparators(
        QFileInfo(DireitosArquivo::destinoFinal(ArquivoIni())).path()));
    ui->DirectoryEdit1->setText(
        QDir::toNativeSeparators(QDir(m_diretorioPrograma).filePath(QStringLiteral("sql"))));
    CarregaScripts(ui->DirectoryEdit1->text());

    FormKeys::attach(this)->enterAsTab().cancelButton(ui->ButCancelar);

    connect(ui->ButGravar, &QPushButton::clicked, this, &TfrmKelvanor::ButGravarClick);
    connect(ui->ButCriar, &QPushButton::clicked, this, &TfrmKelvanor::ButCriarClick);
    connect(ui->ButSQL, &QPushButton::clicked, this, &TfrmKelvanor::ButSQLClick);
    connect(ui->ButCancelar, &QPushButton::clicked, this, &TfrmKelvanor::ButCancelarClick);
    connect(ui->ButClose, &QPushButton::clicked, this, &TfrmKelvanor::ButCloseClick);
    connect(ui->ButPATH, &QToolButton::clicked, this, &TfrmKelvanor::ButPATHClick);
    connect(ui->ButDirectoryEdit1, &QToolButton::clicked, this,
            &TfrmKelvanor::ButDirectoryEdit1Click);
    connect(ui->Image2, &QToolButton::clicked, this, &TfrmKelvanor::Image2Click);
    connect(ui->EditBASE, &DropDownComboBox::droppingDown, this, &TfrmKelvanor::EditBASEDropDown);
    connect(ui->EditBASE, &DropDownComboBox::exited, this, &TfrmKelvanor::EditBASEExit);
    connect(ui->DirectoryEdit1, &QLineEdit::textChanged, this, &TfrmKelvanor::DirectoryEdit1Change);
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TfrmKelvanor::CheckBox1Click);
    connect(ui->CheckBoxBANCO_LOCAL, &QCheckBox::toggled, this,
            &TfrmKelvanor::CheckBoxBANCO_LOCALClick);
}

TfrmKelvanor::~TfrmKelvanor() = default;

void TfrmKelvanor::setPauseFactor(double factor)
{
    s_pauseFactor = factor;
}

void TfrmKelvanor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_mostrada) {
        m_mostrada = true;
        if (const QScreen *tela = screen()) {
            QRect area = frameGeometry();
            area.moveCenter(tela->availableGeometry().center());
            move(area.topLeft());
        }
    }
    FormShow();
}

void TfrmKelvanor::FormShow()
{
    if (CarregaArquivoIni())
        CarregaDadosIni();
    CarregaBases(ui->EditPATH->text());
    if (ui->EditBASE->count() == 0)
        ui->EditBASE->setEditText(QStringLiteral("DB.FDB"));
    else
        ui->EditBASE->setCurrentIndex(0);
    ui->EditPATH->setFocus();
}

void TfrmKelvanor::closeEvent(QCloseEvent *event)
{
    // An action under way finishes first: a script run ends the program by itself.
    if (m_ocupado && !m_encerrando) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_encerrado) {
        m_encerrado = true;
        emit programaEncerrado();
    }
}

void TfrmKelvanor::EncerraPrograma()
{
    m_encerrando = true;
    close();
}

QString TfrmKelvanor::ArquivoIni() const
{
    return QDir(m_diretorioPrograma).filePath(ConnectionSettings::fileName());
}

ConnectionSettings TfrmKelvanor::ConfiguracaoDosCampos() const
{
    ConnectionSettings configuracao;
    configuracao.database = ui->EditBASE_ATUAL->text();
    configuracao.port = ui->EditPORT->text();
    configuracao.server = ui->EditHOSTNAME->text();
    configuracao.userName = ui->EditUSERS->text();
    configuracao.password = ui->EditPASSWORD->text();
    return configuracao;
}

void TfrmKelvanor::Pausa(int segundos)
{
    Espera(qRound(segundos * s_pauseFactor));
}

void TfrmKelvanor::MostraStatus(const QString &texto, int segundos)
{
    ui->LabelSTATUS->setText(texto);
    ui->LabelSTATUS->show();
    emit statusMostrado(texto);
    repaint();
    Pausa(segundos);
}

void TfrmKelvanor::setOcupado(bool ocupado)
{
    m_ocupado = ocupado;
    if (ocupado)
        m_focoAntes = QApplication::focusWidget();
    for (QWidget *controle : {static_cast<QWidget *>(ui->GroupBoxCONFIGURACAO),
                              static_cast<QWidget *>(ui->GroupBoxSCRIPTS),
                              static_cast<QWidget *>(ui->ButGravar),
                              static_cast<QWidget *>(ui->ButCriar),
                              static_cast<QWidget *>(ui->ButSQL),
                              static_cast<QWidget *>(ui->ButCancelar),
                              static_cast<QWidget *>(ui->ButClose)})
        controle->setEnabled(!ocupado);
    if (!ocupado && m_focoAntes && isAncestorOf(m_focoAntes))
        m_focoAntes->setFocus();
}

bool TfrmKelvanor::ValidaCampos()
{
    // Without a server there is no host or port to give.
    const bool servidor = !ui->CheckBoxBANCO_LOCAL->isChecked();
    const std::tuple<QString, bool, QString> campos[] = {
        {ui->EditPATH->text(), true,
         QStringLiteral("Necessário informar o diretório da base de dados!")},
        {ui->EditBASE->currentText(), true,
         QStringLiteral("Necessário informar o nome da base de dados!")},
        {ui->EditHOSTNAME->text(), servidor,
         QStringLiteral("Necessário informar o hostname da base de dados!")},
        {ui->EditPORT->text(), servidor,
         QStringLiteral("Necessário informar o númer da porta da base de dados!")},
        {ui->EditUSERS->text(), true,
         QStringLiteral("Necessário informar o nome de usuário da base de dados!")},
        {ui->EditPASSWORD->text(), true,
         QStringLiteral("Necessário informar a senha de usuário master da base de dados!")},
    };
    for (const auto &[texto, exigido, mensagem] : campos) {
        if (exigido && texto.isEmpty()) {
            Mensagem(mensagem, 2);
            return false;
        }
    }
    return true;
}

bool TfrmKelvanor::GravaArquivoIni()
{
    ui->EditPATH->setText(RemoveCaracter(QLatin1Char('"'), ui->EditPATH->text()));
    ui->EditBASE_ATUAL->setText(
        ConnectionSettings::joinDatabasePath(ui->EditPATH->text(), ui->EditBASE->currentText()));
    const ConnectionSettings configuracao = ConfiguracaoDosCampos();
    m_linhasIni = configuracao.lines();
    try {
        configuracao.write(ArquivoIni());
    } catch (const SettingsFileError &erro) {
        // Why, under it: which file, and which group may write it.
        Mensagem(QStringLiteral("Não foi possível gravar a configuração da base de dados!\n")
                     + erro.message(),
                 1);
        return false;
    }
    MostraStatus(QStringLiteral("Dados de configuração gravados no arquivo Kelvanor.ini!"), 2);
    ui->LabelSTATUS->hide();
    return true;
}

bool TfrmKelvanor::CarregaArquivoIni()
{
    try {
        m_linhasIni = ConnectionSettings::readLines(ArquivoIni());
    } catch (const SettingsFileError &erro) {
        // A file that is there and cannot be read is told with its reason (which group may
        // read it); none at all is a first start.
        QString texto = QStringLiteral("Não foi possível carregar o arquivo Kelvanor.ini de "
                                       "configuração da base de dados!");
        if (erro.cause() != SettingsFileError::Cause::Missing)
            texto += QLatin1Char('\n') + erro.message();
        Mensagem(texto, 2);
        return false;
    }
    return true;
}

void TfrmKelvanor::CarregaDadosIni()
{
    // Taken by position, lines 2 to 6; the first line (the driver) is not read.
    QLineEdit *const campos[] = {ui->EditBASE_ATUAL, ui->EditPORT, ui->EditHOSTNAME,
                                 ui->EditUSERS, ui->EditPASSWORD};
    qsizetype linha = 1;
    for (QLineEdit *campo : campos) {
        if (linha >= m_linhasIni.size()) {
            Mensagem(QStringLiteral("Não foi possível carregar os dados de configuração da base "
                                    "de dados!"),
                     1);
            return;
        }
        campo->setText(TextoDepoisDe(m_linhasIni.at(linha++), QLatin1Char('=')));
    }
    // A file without a server (or with a blank one) names a database on this computer.
    const QSignalBlocker bloqueio(ui->CheckBoxBANCO_LOCAL);
    ui->CheckBoxBANCO_LOCAL->setChecked(ui->EditHOSTNAME->text().trimmed().isEmpty());
    CheckBoxBANCO_LOCALClick();
}

void TfrmKelvanor::CarregaBases(const QString &diretorio)
{
    // The list is refilled; what is typed in the field stays.
    const QString texto = ui->EditBASE->currentText();
    ui->EditBASE->clear();
    ui->EditBASE->setEditText(texto);
    QStringList bases;
    if (!ListaDiretorio(diretorio, QStringLiteral("*.fdb"), QDir::Files, bases)) {
        Mensagem(QStringLiteral("Não foi possível carregar os arquivos Firebird de base de dados!"),
                 1);
        return;
    }
    ui->EditBASE->addItems(bases);
    ui->EditBASE->setCurrentIndex(-1);
    ui->EditBASE->setEditText(texto);
}

void TfrmKelvanor::CarregaScripts(const QString &diretorio)
{
    ui->ListBox1->clear();
    QStringList scripts;
    if (!ListaDiretorio(diretorio, QStringLiteral("*.sql"), QDir::Files | QDir::Dirs, scripts)) {
        Mensagem(QStringLiteral("Não foi possível carregar os arquivos de script sql para execução "
                                "na base de dados!"),
                 1);
        return;
    }
    for (const QString &nome : scripts) {
        auto *item = new QListWidgetItem(nome, ui->ListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TfrmKelvanor::LimpaCampos()
{
    ui->CheckBoxBANCO_LOCAL->setChecked(false);
    ui->EditPATH->clear();
    ui->EditBASE->clear();
    ui->EditBASE->clearEditText();
    ui->EditBASE_ATUAL->clear();
    ui->EditPORT->clear();
    ui->EditHOSTNAME->clear();
    ui->EditUSERS->clear();
    ui->EditPASSWORD->clear();
    ui->DirectoryEdit1->clear();
    ui->ListBox1->clear();
    ui->LabelSTATUS->clear();
    ui->EditPATH->setFocus();
}

bool TfrmKelvanor::VerificaDiretorio()
{
    const QString diretorio = ui->EditPATH->text();
    if (QFileInfo(diretorio).isDir())
        return true;
    if (!Confirma(QStringLiteral("Diretório inexistente! Deseja criá-lo?"), 1))
        return false;
    // One level only: its parent must exist. The office's, as every folder the programs make:
    // the databases another member creates or restores there go in it too.
    QString motivo;
    if (!DireitosArquivo::criaPastaDoGrupo(diretorio, &motivo)) {
        Mensagem(QStringLiteral("Não foi possível criar o diretório %1: %2").arg(diretorio, motivo),
                 1);
        return false;
    }
    return true;
}

void TfrmKelvanor::CriaBancoDeDados()
{
    const QString falhou = QStringLiteral("Não foi possível criar a base de dados!");
    if (!GravaArquivoIni()) {
        Mensagem(falhou, 1);
        return;
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The port of the field is used: a server on another port is the one the user means.
        FirebirdConnection::createDatabase(FirebirdTarget::fromSettings(ConfiguracaoDosCampos()));
    } catch (const FirebirdError &) {
        Mensagem(falhou, 1);
        return;
    }
    MostraStatus(QStringLiteral("Base de dados criada com sucesso!"), 2);
    ui->LabelSTATUS->hide();
}

bool TfrmKelvanor::ConectaBancoDeDados()
{
    const QString falhou = QStringLiteral("Não foi possível abrir a base de dados!");
    if (!GravaArquivoIni()) {
        Mensagem(falhou, 1);
        return false;
    }
    try {
        m_conexao = std::make_unique<FirebirdConnection>(
            FirebirdTarget::fromSettings(ConfiguracaoDosCampos()));
    } catch (const FirebirdError &) {
        Mensagem(falhou, 1);
        return false;
    }
    MostraStatus(QStringLiteral("Base de dados aberta com sucesso!"), 3);
    return true;
}

void TfrmKelvanor::ExecutaScripts()
{
    const int total = ui->ListBox1->count();
    if (total == 0)
        return;
    ui->Gauge1->setRange(0, total);
    ui->Gauge1->setValue(0);
    const QDir diretorio(ui->DirectoryEdit1->text());
    for (int i = 0; i < total && !m_interrompido; ++i) {
        const QListWidgetItem *item = ui->ListBox1->item(i);
        if (item->checkState() == Qt::Checked) {
            const QString nome = item->text();
            try {
                MostraStatus(QStringLiteral("Executando o script SQL do arquivo ") + nome
                                 + QStringLiteral("..."),
                             1);
                // The whole file is one command, committed on its own.
                m_conexao->executeFile(diretorio.filePath(nome));
                MostraStatus(QStringLiteral(" Arquivo ") + nome
                                 + QStringLiteral(" executado com sucesso!"),
                             1);
            } catch (const FirebirdError &) {
                MostraStatus(QStringLiteral("Não foi possível executar o script SQL do arquivo ")
                                 + nome,
                             2);
            }
        }
        ui->Gauge1->setValue(i + 1);
        repaint();
    }
    if (!m_interrompido)
        MostraStatus(QStringLiteral("Processo concluído!"), 2);
}

void TfrmKelvanor::ButGravarClick()
{
    if (!ValidaCampos())
        return;
    setOcupado(true);
    const auto livre = qScopeGuard([this] { setOcupado(false); });
    GravaArquivoIni();
    if (CarregaArquivoIni())
        CarregaDadosIni();
    // Also when the file could not be written: its message has been shown.
    EncerraPrograma();
}

void TfrmKelvanor::ButCriarClick()
{
    if (!ValidaCampos())
        return;
    setOcupado(true);
    const auto livre = qScopeGuard([this] { setOcupado(false); });
    if (!VerificaDiretorio())
        return;
    // Without the settings nothing further is done: above all no database is replaced.
    if (!GravaArquivoIni())
        return;
    const QString base = ui->EditBASE_ATUAL->text();
    if (ArquivoExiste(base)) {
        if (!Confirma(QStringLiteral("Base de dados ") + ui->EditBASE->currentText()
                          + QStringLiteral(" já existe neste diretório. Deseja substituí-la?"),
                      2))
            return;
        if (!SubstituiBase())
            return;
    }
    CriaBancoDeDados();
}

bool TfrmKelvanor::SubstituiBase()
{
    // The engine drops the database only when no one else is attached to it: deleting the
    // file behind its back would leave the connected users writing into a deleted file.
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        FirebirdConnection::dropDatabase(FirebirdTarget::fromSettings(ConfiguracaoDosCampos()));
        return true;
    } catch (const FirebirdError &erro) {
        switch (erro.cause()) {
        case FirebirdError::Cause::NotDatabase:
            // Nothing the engine could use: replaced as any other file.
            QFile::remove(ui->EditBASE_ATUAL->text());
            return true;
        case FirebirdError::Cause::InUse:
            Mensagem(QStringLiteral("A base de dados ") + ui->EditBASE->currentText()
                         + QStringLiteral(" está em uso por outro programa e não foi substituída. "
                                          "Feche os programas que a usam e tente novamente."),
                     1);
            return false;
        default:
            Mensagem(QStringLiteral("Não foi possível criar a base de dados!"), 1);
            return false;
        }
    }
}

void TfrmKelvanor::ButSQLClick()
{
    const QString base = ui->EditBASE_ATUAL->text();
    if (!ArquivoExiste(base)) {
        Mensagem(QStringLiteral("Arquivo ") + base + QStringLiteral(" inexistente!"), 1);
        return;
    }
    setOcupado(true);
    const auto livre = qScopeGuard([this] { setOcupado(false); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ConectaBancoDeDados()) {
        ExecutaScripts();
        m_conexao.reset();
        ui->LabelSTATUS->hide();
    }
    QApplication::restoreOverrideCursor();
    // Whether the database opened or not, the run ends the program.
    EncerraPrograma();
}

void TfrmKelvanor::Interrompe()
{
    m_interrompido = true;
}

void TfrmKelvanor::ButCancelarClick()
{
    LimpaCampos();
}

void TfrmKelvanor::ButCloseClick()
{
    EncerraPrograma();
}

void TfrmKelvanor::ButPATHClick()
{
    const QString escolhido = Dialogs::current().existingDirectory(
        QStringLiteral("Diretório da base de dados"), InicioDoSeletor(ui->EditPATH->text()));
    if (!escolhido.isEmpty())
        ui->EditPATH->setText(QDir::toNativeSeparators(escolhido));
}

void TfrmKelvanor::ButDirectoryEdit1Click()
{
    const QString escolhido = Dialogs::current().existingDirectory(
        QStringLiteral("Diretório dos arquivos de script SQL"),
        InicioDoSeletor(ui->DirectoryEdit1->text()));
    if (!escolhido.isEmpty())
        ui->DirectoryEdit1->setText(QDir::toNativeSeparators(escolhido));
}

void TfrmKelvanor::EditBASEDropDown()
{
    CarregaBases(ui->EditPATH->text());
}

void TfrmKelvanor::EditBASEExit()
{
    QString texto = ui->EditBASE->currentText();
    if (texto.isEmpty())
        return;
    // Only a to z: accented letters keep their case, as the names always have.
    for (QChar &c : texto) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    ui->EditBASE->setEditText(texto);
}

void TfrmKelvanor::Image2Click()
{
    if (!Platform::current().openUrl(QUrl(urlFirebird)))
        Mensagem(QStringLiteral("A página da web não pode ser carregada!"), 2);
}

void TfrmKelvanor::DirectoryEdit1Change()
{
    CarregaScripts(ui->DirectoryEdit1->text());
}

void TfrmKelvanor::CheckBoxBANCO_LOCALClick()
{
    // No server: host and port are emptied and written so, and the programs open the
    // database file with Firebird's embedded engine. With a server again, Firebird's port.
    const bool local = ui->CheckBoxBANCO_LOCAL->isChecked();
    if (local) {
        ui->EditHOSTNAME->clear();
        ui->EditPORT->clear();
    } else if (ui->EditPORT->text().isEmpty()) {
        ui->EditPORT->setText(QStringLiteral("3050"));
    }
    for (QWidget *controle : {static_cast<QWidget *>(ui->LabelHOSTNAME),
                              static_cast<QWidget *>(ui->EditHOSTNAME),
                              static_cast<QWidget *>(ui->LabelPORT),
                              static_cast<QWidget *>(ui->EditPORT)})
        controle->setEnabled(!local);
}

void TfrmKelvanor::CheckBox1Click()
{
    const Qt::CheckState marca = ui->CheckBox1->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        ui->ListBox1->item(i)->setCheckState(marca);
}
