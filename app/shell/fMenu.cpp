/*
 * Builds the main MDI window and wires each menu command and its toolbar twin to one slot. Window
 * commands stay disabled until an opener is registered for them, and opening a window only calls
 * that opener. The database must be opened through AbreBancoDeDados before CarregaDadosFormMenu
 * runs, because that method reads the parameters table unchecked. Window-size preferences come
 * from the current user's row in TbUsuarios. The main window is sized once the frame is known, and
 * event() refits it when the window manager's frame appears or changes afterwards.
 */
#include "fMenu.h"
#include "ui_fMenu.h"

#include "connectionsettings.h"
#include "dataset.h"
#include "erro.h"
#include "fFunc.h"
#include "fSobre.h"
#include "fTabelas.h"
#include "formkeys.h"
#include "platform.h"
#include "programa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

// Global pointer to the single main window, set by the constructor; the destructor clears it only
// when it still points at that instance.
TF_Menu *F_Menu = nullptr;

// Shared with the login window, which shows it when the ini file is missing.
QString TF_Menu::MensagemBancoIndisponivel()
{
    return QStringLiteral(
    "O banco de dados não pode ser aberto no momento! Caso ele não exista ou não esteja "
    "configurado, utilize o programa Kelvanor.EXE para criá-lo ou configurar o diretório e o "
    "nome do banco de dados no arquivo de inicialização no diretório do sistema.");
}

namespace {

// A picture in a corner of the status bar that opens a web page when clicked.
class Figura : public QLabel
{
public:
    // The icon is drawn from the current style at 24 by 24 pixels.
    Figura(const QString &nome, const QString &dica, QStyle::StandardPixmap icone,
           std::function<void()> clique, QWidget *parent)
        : QLabel(parent), m_clique(std::move(clique))
    {
        setObjectName(nome);
        setToolTip(dica);
        setStatusTip(dica);
        setPixmap(style()->standardIcon(icone).pixmap(24, 24));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Any mouse button pressed anywhere on the picture runs the callback; the press is not passed
    // on to QLabel.
    void mousePressEvent(QMouseEvent *) override { m_clique(); }

private:
    std::function<void()> m_clique;
};

// A panel of the status bar; the user and database panels share the width in proportion
// to their design widths and never keep the window from being made narrower.
QLabel *painel(const QString &nome, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(nome);
    label->setFrameShape(QFrame::StyledPanel);
    // Ignored horizontally: the text width sets no minimum, so the stretch factors given when the
    // panel is added decide its share.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

TF_Menu::TF_Menu(QWidget *parent) : QMainWindow(parent), ui(new Ui::F_Menu)
{
    ui->setupUi(this);
    // Published right after the form is built; other windows reach the main window through this
    // global.
    F_Menu = this;

    // Toolbar buttons carry the names the rest of the program knows them by.
    const struct { QAction *acao; const char *nome; QStyle::StandardPixmap icone; } botoes[] = {
        {ui->actButClientes, "ButClientes", QStyle::SP_DirIcon},
        {ui->actSpeedButton1, "SpeedButton1", QStyle::SP_FileDialogDetailedView},
        {ui->actButHistoricos, "ButHistoricos", QStyle::SP_FileDialogListView},
        {ui->actButValores, "ButValores", QStyle::SP_FileDialogContentsView},
        {ui->actButImprimir, "ButImprimir", QStyle::SP_FileIcon},
        {ui->actButParametros, "ButParametros", QStyle::SP_ComputerIcon},
        {ui->actButUsuarios, "ButUsuarios", QStyle::SP_DirHomeIcon},
        {ui->actButBackup, "ButBackup", QStyle::SP_DriveHDIcon},
        {ui->actButCalculadora, "ButCalculadora", QStyle::SP_DesktopIcon},
        {ui->actButAjuda, "ButAjuda", QStyle::SP_DialogHelpButton},
        {ui->actButAbout, "ButAbout", QStyle::SP_MessageBoxInformation},
        {ui->actButFechaJanelas, "ButFechaJanelas", QStyle::SP_TitleBarCloseButton},
        {ui->actButSaida, "ButSaida", QStyle::SP_DialogCloseButton},
    };
    for (const auto &b : botoes) {
        b.acao->setIcon(style()->standardIcon(b.icone));
        // The names go on the tool buttons that the toolbar creates for the actions, so a lookup
        // by name finds the button, not the action.
        ui->ToolBar1->widgetForAction(b.acao)->setObjectName(QString::fromLatin1(b.nome));
    }

    const struct { QAction *menu; QAction *botao; void (TF_Menu::*slot)(); } comandos[] = {
        {ui->Clientes2, ui->actButClientes, &TF_Menu::Clientes2Click},
        {ui->Cobrana1, ui->actSpeedButton1, &TF_Menu::Cobrana1Click},
        {ui->Histricos1, ui->actButHistoricos, &TF_Menu::Histricos1Click},
        {ui->Valores1, ui->actButValores, &TF_Menu::Valores1Click},
        {ui->Emisso1, nullptr, &TF_Menu::Emisso1Click},
        {ui->ConciliacaoBancaria1, nullptr, &TF_Menu::ConciliacaoBancaria1Click},
        {ui->Imprimir1, ui->actButImprimir, &TF_Menu::Imprimir1Click},
        {ui->Calculadora1, ui->actButCalculadora, &TF_Menu::Calculadora1Click},
        {ui->CpiadeSegurana1, ui->actButBackup, &TF_Menu::CpiadeSegurana1Click},
        {ui->UsurioseSenhas1, ui->actButUsuarios, &TF_Menu::UsurioseSenhas1Click},
        {ui->ParmetrosdoSistema1, ui->actButParametros, &TF_Menu::ParmetrosdoSistema1Click},
        {ui->C1, nullptr, &TF_Menu::C1Click},
        {ui->V1, nullptr, &TF_Menu::V1Click},
        {ui->Fechartodas1, ui->actButFechaJanelas, &TF_Menu::ButFechaJanelasClick},
        {ui->ContedodoAjuda1, nullptr, &TF_Menu::ContedodoAjuda1Click},
        {ui->TpicosdoAjuda1, ui->actButAjuda, &TF_Menu::TpicosdoAjuda1Click},
        {ui->Sobreosistema1, ui->actButAbout, &TF_Menu::Sobreosistema1Click},
        {ui->Sair1, ui->actButSaida, &TF_Menu::Sair1Click},
    };
    for (const auto &c : comandos) {
        // A null botao means the command lives in the menu only; otherwise both actions run the
        // same slot.
        connect(c.menu, &QAction::triggered, this, c.slot);
        if (c.botao)
            connect(c.botao, &QAction::triggered, this, c.slot);
    }
    // F12 and F5 work from every window of the program, inner ones included.
    ui->Sair1->setShortcutContext(Qt::ApplicationShortcut);
    // With the default context these shortcuts act only while the main window is active, not from
    // other top-level windows such as the login window.
    ui->Calculadora1->setShortcutContext(Qt::ApplicationShortcut);
    // Rebuilt each time the menu opens, so it lists the inner windows present at that moment.
    connect(ui->Janelas1, &QMenu::aboutToShow, this, &TF_Menu::preencheMenuJanelas);

    // Status bar: user, keys, database; the two pictures in the corners.
    m_painelUsuario = painel(QStringLiteral("PainelUsuario"), this);
    m_painelTeclas = painel(QStringLiteral("PainelTeclas"), this);
    m_painelBase = painel(QStringLiteral("PainelBase"), this);
    m_painelTeclas->setText(QStringLiteral("F1=Ajuda, F5=Calculadora"));
    // The keys panel always shows its whole text; the other two share what is left.
    m_painelTeclas->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The text's width plus 8 pixels of slack for the frame. With no stretch this panel keeps that
    // width, and the other two split the rest 180 to 500: with 680 pixels left, the user panel
    // gets 180 and the database panel 500.
    m_painelTeclas->setFixedWidth(m_painelTeclas->sizeHint().width() + 8);
    ui->StatusBar1->addWidget(new Figura(QStringLiteral("Image2"),
                                         QStringLiteral("Acessa site do desenvolvedor."),
                                         QStyle::SP_DialogHelpButton, [this] { Image2Click(); }, this));
    ui->StatusBar1->addWidget(m_painelUsuario, 180);
    ui->StatusBar1->addWidget(m_painelTeclas);
    ui->StatusBar1->addWidget(m_painelBase, 500);
    // Permanent widgets sit at the right end and are not hidden by temporary status messages.
    ui->StatusBar1->addPermanentWidget(new Figura(
        QStringLiteral("Image1"),
        QStringLiteral("Este sistema utiliza banco de dados Firebird. Clique aqui e saiba mais..."),
        QStyle::SP_DriveNetIcon, [this] { Image1Click(); }, this));

    // Help context 8 is the same number the Conteúdo da Ajuda command passes to showHelp.
    FormKeys::attach(this)->helpContext(8);
    // Run once now so that every window command starts disabled until its opener is registered.
    atualizaAbridores();
    // Centred at the design size; the frame is not yet known here, and AjustaMDIForm sizes the
    // window again later.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    QGuiApplication::primaryScreen()->availableGeometry()));
}

TF_Menu::~TF_Menu()
{
    if (F_Menu == this)
        F_Menu = nullptr;
    delete ui;
}

QMdiArea *TF_Menu::mdiArea() const
{
    return ui->MdiArea;
}

bool TF_Menu::event(QEvent *event)
{
    // Every hint of the program, inner windows included, shows in the hint line.
    if (event->type() == QEvent::StatusTip) {
        // Handled here and not passed on to QMainWindow, which would show the tip as a temporary
        // status-bar message over the panels.
        ExibeDica(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    const bool tratado = QMainWindow::event(event);
    // The window manager's frame became known (or changed) after the window was sized.
    const QEvent::Type tipo = event->type();
    // Refits only after AjustaMDIForm asked for normal-state sizing, and only while the window is
    // shown unmaximized with frame margins that differ from the last ones applied. encaixaNaTela
    // records the margins first, so its own resize and move events do not trigger it again unless
    // the frame changes once more.
    if (m_encaixa && (tipo == QEvent::Show || tipo == QEvent::Move || tipo == QEvent::Resize)
        && isVisible() && windowState() == Qt::WindowNoState && moldura() != m_molduraAplicada)
        encaixaNaTela();
    return tratado;
}

void TF_Menu::ExibeDica(const QString &dica)
{
    ui->LinhaStatus->setText(dica);
}

bool TF_Menu::AbreBancoDeDados(const std::function<void(const QString &, int)> &progresso)
{
    // Order matters: the ini parameters before connecting, and the connection before the tables.
    // Any Erro thrown at any step ends the program after the message.
    try {
        // Created once and parented to the application object; the next line relies on F_Tabelas
        // being set by then.
        if (!F_Tabelas)
            new TF_Tabelas(qApp);
        F_Tabelas->CarregaParametros(Programa::arquivoIni());
        F_Tabelas->Conecta();
        F_Tabelas->AbreTabelas(progresso);
        return true;
    } catch (const Erro &erro) {
        Mensagem(MensagemBancoIndisponivel() + QLatin1Char(' ') + erro.message(), 2);
        Programa::encerra();
        return false;
    }
}

void TF_Menu::FechaBancoDeDados()
{
    // Does nothing when the tables object was never created.
    if (F_Tabelas)
        F_Tabelas->Desconecta();
}

void TF_Menu::CarregaDadosFormMenu()
{
    Dataset *parametros = F_Tabelas->TbParametros;
    // An empty parameters table and a null K_PROPRIET both lead to the placeholder company name.
    const QVariant proprietario = parametros->recordCount() > 0
        ? parametros->fieldValue(QStringLiteral("K_PROPRIET"))
        : QVariant();
    NomeEmpresa = proprietario.isNull() ? QStringLiteral("NOME DA SUA EMPRESA")
                                        : proprietario.toString();
    AjustaMDIForm();
    setWindowTitle(NomeEmpresa);
    m_painelUsuario->setText(QStringLiteral("Usuário(a): ") + UsuarioAtual);
    // "server:path", or the file's path alone when no server is named (embedded engine).
    const ConnectionSettings &conexao = F_Tabelas->Parametros();
    // Trimmed only for the test; the untrimmed name is what is shown. Server "srv" and database
    // "db.fdb" give "Base de dados: srv:db.fdb", and a blank server gives "Base de dados: db.fdb".
    const QString servidor = conexao.server.trimmed();
    m_painelBase->setText(QStringLiteral("Base de dados: ")
                          + (servidor.isEmpty() ? QString() : conexao.server + QLatin1Char(':'))
                          + conexao.database);
}

bool TF_Menu::preferenciasDoUsuario() const
{
    // The user's own name field serves as the test for a matching row; a null value counts as no
    // row, and so as no preferences.
    return !preferencia("NOMEUSUARIO").isNull();
}

QVariant TF_Menu::preferencia(const char *campo) const
{
    // Read without moving TbUsuarios: the users window may be showing or editing another row.
    if (!F_Tabelas)
        return {};
    return F_Tabelas->TbUsuarios->lookup(QStringLiteral("NOMEUSUARIO"), UsuarioAtual,
                                         QString::fromLatin1(campo));
}

void TF_Menu::AjustaMDIForm()
{
    // Without a user row the window keeps the size and place the constructor gave it.
    if (!preferenciasDoUsuario())
        return;
    const QString maximizada = preferencia("FORM_MAX").toString();
    // "S" maximizes and turns refitting off. "N" uses the stored outer sizes. Any other value
    // keeps the inside size and only bounds and centres the window.
    if (maximizada == QLatin1String("S")) {
        m_encaixa = false;
        showMaximized();
        return;
    }
    showNormal();
    // Cleared first so that sizes from an earlier call do not carry over when a stored value is
    // null or FORM_MAX is not "N".
    m_larguraExterna.reset();
    m_alturaExterna.reset();
    if (maximizada == QLatin1String("N")) {
        // The stored sizes are the window's outer ones, frame included.
        const QVariant altura = preferencia("FORM_ALTURA");
        const QVariant largura = preferencia("FORM_LARGURA");
        if (!largura.isNull())
            m_larguraExterna = largura.toInt();
        if (!altura.isNull())
            m_alturaExterna = altura.toInt();
    }
    // The current inside size is the fallback for any dimension that has no stored outer size.
    m_tamanhoInterno = size();
    m_encaixa = true;
    encaixaNaTela();
}

QMargins TF_Menu::moldura() const
{
    // Frame thickness on each side, frameGeometry less geometry; all zero before the window
    // manager frames the window. Outer 0,0–809,629 and inner 4,30–805,625 give margins 4, 30, 4,
    // 4.
    const QRect externa = frameGeometry();
    const QRect interna = geometry();
    return {interna.left() - externa.left(), interna.top() - externa.top(),
            externa.right() - interna.right(), externa.bottom() - interna.bottom()};
}

void TF_Menu::encaixaNaTela()
{
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela->availableGeometry();
    m_molduraAplicada = moldura();
    // Outer target is the inside size plus the frame, with each side replaced by a stored outer
    // size where one exists.
    QSize externo = m_tamanhoInterno.grownBy(m_molduraAplicada);
    if (m_larguraExterna)
        externo.setWidth(*m_larguraExterna);
    if (m_alturaExterna)
        externo.setHeight(*m_alturaExterna);
    // Capped at the free area, then turned back into an inside size for resize. Stored 1400 by 900
    // on a 1366 by 728 area with margins 4,30,4,4 gives 1366 by 728, and so an inside size of 1358
    // by 694.
    resize(externo.boundedTo(area.size()).shrunkBy(m_molduraAplicada));
    // Centred; a window that its contents keep larger than the area starts at its top-left
    // corner, so that the title bar stays in reach.
    const QRect centrada = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                               frameGeometry().size(), area);
    // On an area at 0,0 that is 1366 wide, a frame 1500 wide centres at -67, and std::max moves it
    // to 0.
    move(std::max(centrada.left(), area.left()), std::max(centrada.top(), area.top()));
}

void TF_Menu::AjustaMDIChild()
{
    // Without preferences nothing is resized, but every inner window still leaves the maximized
    // state.
    const bool ajusta = preferenciasDoUsuario() && preferencia("FORM_CHILD_AJUST").toString() == QLatin1String("S");
    const QSize externo = frameGeometry().size();
    for (QMdiSubWindow *janela : ui->MdiArea->subWindowList()) {
        janela->showNormal();
        if (ajusta)
            janela->setGeometry(0, 0, externo.width() - 30, externo.height() - 170);
    }
}

void TF_Menu::AjustaMDIChildMax()
{
    // AdicionaJanela runs this after AjustaMDIChild, so maximizing wins over the fitted size when
    // both preferences are set.
    const bool maximiza = preferenciasDoUsuario() && preferencia("FORM_CHILD_MAX").toString() == QLatin1String("S");
    for (QMdiSubWindow *janela : ui->MdiArea->subWindowList()) {
        if (maximiza)
            janela->showMaximized();
        else
            janela->showNormal();
    }
}

QMdiSubWindow *TF_Menu::AdicionaJanela(QWidget *janela)
{
    // Both the widget and its frame are deleted on close, so a closed window leaves no frame in
    // the area's list.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // Taken before the widget goes into the frame; expandedTo keeps it at least the layout's
    // minimum.
    const QSize desenho = janela->size().expandedTo(janela->minimumSizeHint());
    QMdiSubWindow *sub = ui->MdiArea->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The inner window grows from the size its layout asks for toward its form's design
    // size, its frame around it, as far as the frame's area has room.
    const QSize inteira = desenho.grownBy(sub->contentsMargins());  // title bar and borders
    // Design 800 by 600 with margins 4,30,4,4 gives 808 by 634. On a 700 by 500 viewport that
    // becomes 700 by 500, unless the frame is already larger.
    sub->resize(inteira.boundedTo(ui->MdiArea->viewport()->size()).expandedTo(sub->size()));
    sub->setWindowIcon(windowIcon());
    // Preferences are applied again to every inner window, not just the new one; placement is
    // corrected last, after any resize.
    AjustaMDIChild();
    AjustaMDIChildMax();
    MantemNaArea(sub);
    return sub;
}

void TF_Menu::CentraNaTela(QWidget *janela)
{
    // Uses the frame size, so the title bar counts, and always the primary screen, whichever
    // screen the window is on.
    janela->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, janela->frameGeometry().size(),
                                     QGuiApplication::primaryScreen()->availableGeometry())
                     .topLeft());
}

void TF_Menu::TrazParaFrente(QWidget *janela)
{
    // Only a widget whose parent is an MDI frame has a frame to raise and activate; a top-level
    // window skips this step.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget())) {
        moldura->show();
        moldura->raise();
        if (QMdiArea *area = moldura->mdiArea())
            area->setActiveSubWindow(moldura);
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
}

void TF_Menu::MantemNaArea(QMdiSubWindow *janela)
{
    // The frame placed the window by its first, smaller size: moved back toward the top-left
    // corner, it lies wholly inside the work area as far as its size allows.
    if (janela->isMaximized())
        return;
    const QSize area = ui->MdiArea->viewport()->size();
    // Clamped to the range 0 to area minus size on each axis, and 0 wins when the window is larger
    // than the area. Area width 900 and window width 400 at x 700 give min(700, 500), so 500.
    const int x = std::max(0, std::min(janela->x(), area.width() - janela->width()));
    const int y = std::max(0, std::min(janela->y(), area.height() - janela->height()));
    janela->move(x, y);
}

void TF_Menu::FechaTodasAsJanelas()
{
    // A window may refuse to close; it stays open and the loop goes on to the next one.
    for (QMdiSubWindow *janela : ui->MdiArea->subWindowList())
        janela->close();
}

bool TF_Menu::EncerraAPedido()
{
    const QList<QWidget *> janelas = QApplication::topLevelWidgets();
    for (QWidget *janela : janelas) {
        // Hidden windows are skipped; the first visible window that refuses to close stops the
        // shutdown and leaves the rest open.
        if (janela != this && janela->isVisible() && !janela->close())
            return false;
    }
    // The main window's own close runs closeEvent, which ends the program.
    return close();
}

void TF_Menu::registraAbridor(Janela janela, std::function<void()> abridor)
{
    // Registering the same window again replaces its opener; the commands are updated at once.
    m_abridores.insert(janela, std::move(abridor));
    atualizaAbridores();
}

void TF_Menu::atualizaAbridores()
{
    // Actions listed here are enabled exactly when their window has an opener. Calculator,
    // arrange, help and exit commands are not listed and keep their state.
    const struct { Janela janela; QList<QAction *> acoes; } comandos[] = {
        {Janela::Clientes, {ui->Clientes2, ui->actButClientes}},
        {Janela::Cobranca, {ui->Cobrana1, ui->actSpeedButton1}},
        {Janela::Historicos, {ui->Histricos1, ui->actButHistoricos}},
        {Janela::Valores, {ui->Valores1, ui->actButValores}},
        {Janela::Imprimir, {ui->Imprimir1, ui->actButImprimir}},
        {Janela::Emissao, {ui->Emisso1}},
        {Janela::Conciliacao, {ui->ConciliacaoBancaria1}},
        {Janela::Parametros, {ui->ParmetrosdoSistema1, ui->actButParametros}},
        {Janela::Usuarios, {ui->UsurioseSenhas1, ui->actButUsuarios}},
        {Janela::Backup, {ui->CpiadeSegurana1, ui->actButBackup}},
    };
    for (const auto &c : comandos) {
        for (QAction *acao : c.acoes)
            acao->setEnabled(m_abridores.contains(c.janela));
    }
}

void TF_Menu::abre(Janela janela)
{
    // A window with no opener yields an empty function, and the call is skipped.
    const auto abridor = m_abridores.value(janela);
    if (abridor)
        abridor();
}

void TF_Menu::abreSeparada(Janela janela)
{
    // The issuance, reconciliation, parameters and backup windows work on the whole
    // database: the inner windows close first.
    FechaTodasAsJanelas();
    abre(janela);
}

void TF_Menu::Clientes2Click() { abre(Janela::Clientes); }
void TF_Menu::Cobrana1Click() { abre(Janela::Cobranca); }
void TF_Menu::Histricos1Click() { abre(Janela::Historicos); }
void TF_Menu::Valores1Click() { abre(Janela::Valores); }
void TF_Menu::Imprimir1Click() { abre(Janela::Imprimir); }
void TF_Menu::Emisso1Click() { abreSeparada(Janela::Emissao); }
void TF_Menu::ConciliacaoBancaria1Click() { abreSeparada(Janela::Conciliacao); }
void TF_Menu::ParmetrosdoSistema1Click() { abreSeparada(Janela::Parametros); }
void TF_Menu::CpiadeSegurana1Click() { abreSeparada(Janela::Backup); }

void TF_Menu::UsurioseSenhas1Click()
{
    // Only the exact level "Gerencial" opens the users window; the login window gives that level
    // to anyone while no user is registered.
    if (NivelAtual != QLatin1String("Gerencial")) {
        Mensagem(QStringLiteral("Seu nível de usuário não permite o acesso!"), 2);
        return;
    }
    abre(Janela::Usuarios);
}

void TF_Menu::Calculadora1Click()
{
    FormKeys::startCalculator();
}

void TF_Menu::C1Click()
{
    ui->MdiArea->cascadeSubWindows();
}

void TF_Menu::V1Click()
{
    ui->MdiArea->tileSubWindows();
}

void TF_Menu::ButFechaJanelasClick()
{
    FechaTodasAsJanelas();
}

void TF_Menu::preencheMenuJanelas()
{
    // The fixed commands stay; the open inner windows follow them.
    const QList<QAction *> acoes = ui->Janelas1->actions();
    for (QAction *acao : acoes) {
        // Deleting an action also removes it from the menu.
        if (acao->property("janelaAberta").toBool())
            delete acao;
    }
    const QList<QMdiSubWindow *> janelas = ui->MdiArea->subWindowList();
    if (!janelas.isEmpty())
        ui->Janelas1->addSeparator()->setProperty("janelaAberta", true);
    int numero = 1;
    for (QMdiSubWindow *janela : janelas) {
        // Numbered from 1 after an ampersand, so the number's first digit works as the keyboard
        // accelerator.
        QAction *acao = ui->Janelas1->addAction(QStringLiteral("&%1 %2").arg(numero++).arg(janela->windowTitle()));
        acao->setProperty("janelaAberta", true);
        acao->setCheckable(true);
        // The checked entry marks the active frame; choosing an entry makes its frame the active
        // one.
        acao->setChecked(janela == ui->MdiArea->activeSubWindow());
        connect(acao, &QAction::triggered, ui->MdiArea, [this, janela] { ui->MdiArea->setActiveSubWindow(janela); });
    }
}

void TF_Menu::ContedodoAjuda1Click()
{
    Platform::current().showHelp(8);
}

void TF_Menu::TpicosdoAjuda1Click()
{
    Platform::current().showHelp(0);
}

void TF_Menu::Sobreosistema1Click()
{
    // Created on first use; the next line relies on the AboutBox global being set by then, and
    // every opening reloads its information.
    if (!AboutBox)
        new TAboutBox(this);
    AboutBox->CarregaInfoForm();
    AboutBox->exec();
}

void TF_Menu::Sair1Click()
{
    Programa::encerra();
}

void TF_Menu::abrePagina(const QUrl &url)
{
    // The user is told only when openUrl reports failure.
    if (!Platform::current().openUrl(url))
        Mensagem(QStringLiteral("A página da web não pode ser carregada!"), 2);
}

void TF_Menu::Image1Click()
{
    abrePagina(QUrl(QStringLiteral("https://firebirdsql.org/")));
}

void TF_Menu::Image2Click()
{
    // The developer's page is the program's own presentation among its help pages.
    abrePagina(QUrl::fromLocalFile(Programa::diretorio() + QStringLiteral("/help/index.html")));
}

void TF_Menu::closeEvent(QCloseEvent *event)
{
    // Every inner window is asked to close; the main window closes whatever they answer.
    FechaTodasAsJanelas();
    // Order: the inner windows first, then the connection, then the program ends.
    FechaBancoDeDados();
    event->accept();
    Programa::encerra();
}
