#include "fSenha.h"
#include "ui_fSenha.h"

#include "cursorocupado.h"
#include "dataset.h"
#include "direitosarquivo.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "formkeys.h"
#include "maiusculas.h"
#include "platform.h"
#include "programa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>

TF_Senha *F_Senha = nullptr;

TF_Senha::TF_Senha(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::F_Senha)
{
    ui->setupUi(this);
    F_Senha = this;
    ui->Edit_Usuario->setValidator(new Maiusculas(ui->Edit_Usuario));
    ui->Password->setValidator(new Maiusculas(ui->Password));
    FormKeys::attach(this)->enterAsTab().cancelButton(ui->ButCancela);
    connect(ui->ButOK, &QPushButton::clicked, this, &TF_Senha::ButOKClick);
    connect(ui->ButCancela, &QPushButton::clicked, this, &TF_Senha::ButCancelaClick);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    QGuiApplication::primaryScreen()->availableGeometry()));

    ui->Edit_Usuario->setFocus();
    // Room for the two lines that tell how the opening of the tables goes.
    ui->LabelAbertura->setMinimumHeight(2 * ui->LabelAbertura->fontMetrics().lineSpacing());

    TituloSistema = QCoreApplication::applicationName();
    VerificaArquivoIni();
    TentativasLogin = 1;
}

TF_Senha::~TF_Senha()
{
    if (F_Senha == this)
        F_Senha = nullptr;
    delete ui;
}

void TF_Senha::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The main window waits, disabled, until someone logs in.
    if (F_Menu)
        F_Menu->setEnabled(false);
}

bool TF_Senha::VerificaArquivoIni()
{
    // A file the user may not read is no missing file: say which group reads it.
    const QString semLeitura = DireitosArquivo::semLeitura(Programa::arquivoIni());
    if (semLeitura.isEmpty() && QFileInfo::exists(Programa::arquivoIni()))
        return true;
    Mensagem(semLeitura.isEmpty() ? TF_Menu::MensagemBancoIndisponivel() : semLeitura, 2);
    Programa::encerra();
    return false;
}

QString TF_Senha::StringContador(int NumCont)
{
    switch (NumCont) {
    case 1: return QStringLiteral("uma");
    case 2: return QStringLiteral("duas");
    default: return {};
    }
}

void TF_Senha::Admite()
{
    hide();
    F_Menu->show();
    F_Menu->CarregaDadosFormMenu();
    F_Menu->setEnabled(true);
    F_Menu->raise();
    F_Menu->activateWindow();
}

void TF_Senha::closeEvent(QCloseEvent *event)
{
    // Closing the only window the user has is giving up, as Cancelar; while the tables
    // open the window stays until they are open, so the reading is never cut short.
    if (m_abrindo) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    Programa::encerra();
}

bool TF_Senha::AbreBancoDeDados()
{
    // The controls wait, disabled, while the tables open: what was typed stays as it was
    // when Ok was pressed, and keys and clicks made meanwhile fall on disabled controls
    // rather than being held and acted on afterwards (a second Ok would cost an attempt).
    const QList<QWidget *> controles = {ui->Edit_Usuario, ui->Password, ui->ButOK, ui->ButCancela};
    const QPointer<QWidget> foco = focusWidget();
    for (QWidget *controle : controles)
        controle->setEnabled(false);
    m_abrindo = true;
    m_repintura.invalidate();
    const auto restaura = qScopeGuard([&] {
        m_abrindo = false;
        ui->LabelAbertura->clear();
        for (QWidget *controle : controles)
            controle->setEnabled(true);
        if (foco)
            foco->setFocus();
    });

    MostraAbertura(QStringLiteral("Conectando ao banco de dados..."));
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return F_Menu->AbreBancoDeDados([this, &brasil](const QString &tabela, int linhas) {
        QString texto = QStringLiteral("Abrindo as tabelas: ") + tabela;
        if (linhas > 0)
            texto += QLatin1Char('\n') + brasil.toString(linhas) + QStringLiteral(" registros lidos");
        MostraAbertura(texto);
    });
}

void TF_Senha::MostraAbertura(const QString &texto)
{
    // The tables are read on this thread (the connection belongs to it): the window is
    // painted by turning the event loop from the reading, at most every IntervaloRepintura.
    if (m_repintura.isValid() && m_repintura.elapsed() < IntervaloRepintura)
        return;
    ui->LabelAbertura->setText(texto);
    QCoreApplication::processEvents();
    m_repintura.start();
}

void TF_Senha::ButOKClick()
{
    if (m_abrindo)
        return;
    CursorOcupado cursor;
    if (!AbreBancoDeDados())
        return;

    UsuarioAtual = ui->Edit_Usuario->text();
    SenhaDigitada = ui->Password->text();
    Dataset *usuarios = F_Tabelas->TbUsuarios;

    // Before the first user is registered anyone may come in, as a manager.
    if (usuarios->recordCount() <= 0) {
        NivelAtual = QStringLiteral("Gerencial");
        Admite();
        return;
    }
    if (UsuarioAtual.isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar o nome de usuário!"), 2);
        ui->Edit_Usuario->setFocus();
        return;
    }
    if (SenhaDigitada.isEmpty()) {
        Mensagem(QStringLiteral("Necessário informar a senha de usuário!"), 2);
        ui->Password->setFocus();
        return;
    }
    if (usuarios->locate({QStringLiteral("SENHAUSUARIO"), QStringLiteral("NOMEUSUARIO")},
                         {SenhaDigitada, UsuarioAtual})) {
        UsuarioAtual = usuarios->fieldValue(QStringLiteral("NOMEUSUARIO")).toString();
        NivelAtual = usuarios->fieldValue(QStringLiteral("NIVELUSUARIO")).toString();
        Platform::current().beep();
        Admite();
        return;
    }

    if (TentativasLogin >= 3) {
        Mensagem(QStringLiteral("Número de tentativas esgotado!"), 2);
        Programa::encerra();
        return;
    }
    TextoMensagem = QStringLiteral("Nome de usuário ou senha inválida! Falta(m) ")
        + StringContador(3 - TentativasLogin) + QStringLiteral(" tentativa(s) ") + QChar(10)
        + QStringLiteral("Digite novamente...");
    Mensagem(TextoMensagem, 1);
    ui->Password->clear();
    ui->Password->setFocus();
    ++TentativasLogin;
}

void TF_Senha::ButCancelaClick()
{
    Programa::encerra();
}
