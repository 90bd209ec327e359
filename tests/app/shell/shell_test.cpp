// Start-up, login and the main window, on real windows over a real embedded database.
#include "connectionsettings.h"
#include "dadosdopagador.h"
#include "dataset.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fSenha.h"
#include "fSobre.h"
#include "fTabelas.h"
#include "helpwindow.h"
#include "interface.h"
#include "programa.h"
#include "recordingplatform.h"
#include "scripteddialogs.h"
#include "vencimento.h"
#include "programtest.h"
#include "testdatabase.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Taken from TF_Menu itself, so tests compare against whatever text the menu shows for an
// unavailable database, without copying it here.
const QString bancoIndisponivel = TF_Menu::MensagemBancoIndisponivel();

// Fixture for start-up, login and the main window. SetUp sets the application name before each
// test.
class ShellTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QCoreApplication::setApplicationName(QStringLiteral("ZORV Cobrança de Honorários"));
    }

    // Runs one statement on its own connection and commits, so the program's connection opened
    // later sees the data. A failure shows the database's error text; ASSERT_TRUE here returns
    // only from this helper.
    void executa(const QString &sql)
    {
        QSqlDatabase db = banco.open();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        db.commit();
    }

    // preferencias is spliced raw into the SQL for FORM_MAX, FORM_CHILD_MAX, FORM_CHILD_AJUST,
    // FORM_ALTURA and FORM_LARGURA, in that order. Callers therefore quote text and write NULL
    // bare. For example "'N', NULL, NULL, 600, 900" stores height 600 and width 900, and
    // PreferenciasDeTamanhoDaJanelaPrincipal expects an outer 900x600.
    void cadastraUsuario(const QString &senhaUsuario, const QString &nome, const QString &nivel,
                         const QString &preferencias = QStringLiteral("NULL, NULL, NULL, NULL, NULL"))
    {
        executa(QStringLiteral("INSERT INTO PSWZORV (SENHAUSUARIO, NOMEUSUARIO, NIVELUSUARIO, FORM_MAX, "
                               "FORM_CHILD_MAX, FORM_CHILD_AJUST, FORM_ALTURA, FORM_LARGURA) "
                               "VALUES ('%1', '%2', '%3', %4)")
                    .arg(senhaUsuario, nome, nivel, preferencias));
    }

    QLineEdit *campo(const char *nome) { return senha->findChild<QLineEdit *>(nome); }

    // What waits, disabled, while the tables open.
    QList<QWidget *> controlesDoLogin()
    {
        // The four controls expected to be disabled while the tables open and enabled again after
        // a failed login.
        return {campo("Edit_Usuario"), campo("Password"), senha->findChild<QPushButton *>("ButOK"),
                senha->findChild<QPushButton *>("ButCancela")};
    }

    // 100 bills (one for each of 100 years) of each client, written in one statement.
    void cadastraCobrancas(int clientes)
    {
        // R yields 0..99, and the cross join pairs every N with every year 1900..1999. A.N <
        // clientes keeps client codes 0..clientes-1, so 25 clients give 25 × 100 = 2,500 rows.
        executa(QStringLiteral("INSERT INTO COBRANCA (COD_CLI, MES, ANO, VR_HONO) WITH RECURSIVE "
                               "R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 99) "
                               "SELECT A.N, 'Janeiro', 1900 + B.N, 1 FROM R A CROSS JOIN R B WHERE A.N < %1")
                    .arg(clientes));
    }

    // Types name and password as the user does, then presses Ok.
    void digitaLogin(const QString &usuario, const QString &senhaDigitada)
    {
        // Cleared first so repeated calls in one session do not append. keyClicks goes through key
        // events, so the fields' capitalising and length limit apply as for a user.
        campo("Edit_Usuario")->clear();
        campo("Password")->clear();
        QTest::keyClicks(campo("Edit_Usuario"), usuario);
        QTest::keyClicks(campo("Password"), senhaDigitada);
        senha->findChild<QPushButton *>("ButOK")->click();
    }
};

TEST_F(ShellTest, SemArquivoDeConfiguracaoOProgramaTermina)
{
    // No configuration file: the program ends before showing the login window and never creates
    // F_Tabelas.
    QFile::remove(Programa::arquivoIni());
    inicia();
    EXPECT_TRUE(Programa::encerrado());
    const auto caixas = ScriptedDialogs::instance().takeBoxes();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].title, "Informação ");
    EXPECT_EQ(caixas[0].text, bancoIndisponivel);
    EXPECT_FALSE(senha->isVisible());
    EXPECT_EQ(F_Tabelas, nullptr);  // no connection was attempted
}

TEST_F(ShellTest, BancoQueNaoAbreMostraOMotivoETermina)
{
    ConnectionSettings conexao = banco.settings();
    conexao.database = pasta.path() + QStringLiteral("/NAOEXISTE.FDB");
    conexao.write(Programa::arquivoIni());
    // The file points to a database that does not exist. Connection is only tried after Ok, so the
    // failure comes after the login is typed.
    inicia();
    digitaLogin("ANA", "X");
    const QStringList mensagens = textos();
    ASSERT_EQ(mensagens.size(), 1);
    // The shared text, one blank, then the database's own reason.
    EXPECT_TRUE(mensagens[0].startsWith(bancoIndisponivel + QLatin1Char(' ')));
    EXPECT_GT(mensagens[0].size(), bancoIndisponivel.size() + 1);  // the database's own reason
    EXPECT_TRUE(Programa::encerrado());
    EXPECT_FALSE(menu->isVisible());
    // After the failed opening the controls are enabled again, although the program is ending.
    for (QWidget *controle : controlesDoLogin())
        EXPECT_TRUE(controle->isEnabled()) << controle->objectName().toStdString();
}

TEST_F(ShellTest, TabelaDeUsuariosVaziaAdmiteGerencial)
{
    inicia();
    EXPECT_FALSE(Programa::encerrado());
    // With PSWZORV empty, Ok with blank fields is admitted as Gerencial with an empty user name.
    senha->findChild<QPushButton *>("ButOK")->click();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(senha->isVisible());
    EXPECT_EQ(NivelAtual, "Gerencial");
    EXPECT_EQ(UsuarioAtual, "");
    // With no company registered the title is this placeholder.
    EXPECT_EQ(menu->windowTitle(), "NOME DA SUA EMPRESA");
    ASSERT_TRUE(F_Tabelas);
    EXPECT_TRUE(F_Tabelas->Conectado());
    // Login opens all seven datasets.
    for (Dataset *tabela : {F_Tabelas->TbClientes, F_Tabelas->TbCobranca, F_Tabelas->TbPesqCobranca,
                            F_Tabelas->TbHistoric, F_Tabelas->TbUsuarios, F_Tabelas->TbValores,
                            F_Tabelas->TbParametros})
        EXPECT_TRUE(tabela->isActive()) << tabela->name().toStdString();
}

TEST_F(ShellTest, LoginPorNomeESenha)
{
    cadastraUsuario("ABC123", "MARIA", "Funcional");
    cadastraUsuario("XYZ789", "JOSE", "Gerencial");
    struct Caso { const char *usuario; const char *senha; bool admitido; const char *nome; const char *nivel; };
    // Matching is exact on name and password together, after both are turned to capitals.
    const Caso casos[] = {
        {"MARIA", "ABC123", true, "MARIA", "Funcional"},
        {"maria", "abc123", true, "MARIA", "Funcional"},   // both fields turn input into capitals
        {"jose", "xyz789", true, "JOSE", "Gerencial"},
        {"JOSE", "ABC123", false, "", ""},                 // another user's password
        {"MARI", "ABC123", false, "", ""},                 // no partial match
        {"MARIA", "ABC12", false, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + "/" + c.senha);
        // Each case starts the program anew. The resets and cleared globals at the end of the loop
        // keep one case's session from leaking into the next.
        inicia();
        digitaLogin(c.usuario, c.senha);
        if (c.admitido) {
            EXPECT_TRUE(textos().isEmpty());
            EXPECT_TRUE(menu->isVisible());
            EXPECT_FALSE(senha->isVisible());
            EXPECT_EQ(UsuarioAtual, c.nome);
            EXPECT_EQ(NivelAtual, c.nivel);
            // An admitted login beeps once.
            EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList({"beep"}));
        } else {
            const auto caixas = ScriptedDialogs::instance().takeBoxes();
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_EQ(caixas[0].icon, Dialogs::Icon::Error);
            // A refusal shows an error box titled with the name as stored (in capitals) and clears
            // the password.
            EXPECT_EQ(caixas[0].title, QStringLiteral("Erro ") + QString(c.usuario).toUpper());
            EXPECT_FALSE(menu->isVisible());
            EXPECT_TRUE(campo("Password")->text().isEmpty());
        }
        senha.reset();
        menu.reset();
        UsuarioAtual.clear();
        NivelAtual.clear();
    }
}

TEST_F(ShellTest, TresTentativasECamposVaziosNaoContam)
{
    cadastraUsuario("ABC123", "MARIA", "Funcional");
    inicia();
    const QString invalido = QStringLiteral("Nome de usuário ou senha inválida! Falta(m) %1 tentativa(s) \nDigite novamente...");

    digitaLogin("MARIA", "ERRADA");
    // After the first wrong password, "duas" attempts remain and focus goes back to the password.
    EXPECT_EQ(textos(), QStringList({invalido.arg("duas")}));
    EXPECT_TRUE(campo("Password")->hasFocus());

    // Blank fields get their own messages and do not count: the next wrong password still says
    // "uma".
    digitaLogin("", "ABC123");
    EXPECT_EQ(textos(), QStringList({"Necessário informar o nome de usuário!"}));
    EXPECT_TRUE(campo("Edit_Usuario")->hasFocus());
    digitaLogin("MARIA", "");
    EXPECT_EQ(textos(), QStringList({"Necessário informar a senha de usuário!"}));

    digitaLogin("MARIA", "OUTRA");
    EXPECT_EQ(textos(), QStringList({invalido.arg("uma")}));
    EXPECT_FALSE(Programa::encerrado());

    // The third wrong password exhausts the attempts and ends the program.
    digitaLogin("MARIA", "MAIS");
    EXPECT_EQ(textos(), QStringList({"Número de tentativas esgotado!"}));
    EXPECT_TRUE(Programa::encerrado());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ShellTest, AJanelaMostraAAberturaDasTabelasEEsperaDesabilitada)
{
    cadastraUsuario("ABC123", "MARIA", "Funcional");
    // Enough rows for the opening to report progress more than once while reading bills.
    cadastraCobrancas(25);  // 2,500 bills
    inicia();
    senha->IntervaloRepintura = 0;  // every report repaints, so that each one can be seen
    QTest::keyClicks(campo("Edit_Usuario"), "maria");
    QTest::keyClicks(campo("Password"), "abc123");
    auto *situacao = senha->findChild<QLabel *>("LabelAbertura");
    ASSERT_TRUE(situacao);

    // Whenever the opening turns the event loop: what the window shows, and what a user
    // could do meanwhile (close it, press Esc, press Ok again) does nothing.
    QStringList vistos;
    bool habilitado = false;
    QTimer amostra;
    // A zero-interval timer fires whenever the opening turns the event loop. Each tick records the
    // label, notes whether any login control is enabled, and tries close, Esc and a second Ok from
    // inside the running Ok.
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        vistos.append(situacao->text());
        for (QWidget *controle : controlesDoLogin())
            habilitado |= controle->isEnabled();
        senha->close();
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape);  // to the focus, as typed
        senha->ButOKClick();
    });
    amostra.start(0);
    senha->findChild<QPushButton *>("ButOK")->click();
    amostra.stop();

    EXPECT_FALSE(habilitado);
    EXPECT_TRUE(vistos.contains("Conectando ao banco de dados...")) << vistos.join('|').toStdString();
    // The count is shown with a point as thousands separator.
    EXPECT_TRUE(vistos.contains("Abrindo as tabelas: cobranças\n1.000 registros lidos"));
    EXPECT_TRUE(vistos.contains("Abrindo as tabelas: cobranças\n2.000 registros lidos"));
    EXPECT_FALSE(Programa::encerrado());
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(UsuarioAtual, "MARIA");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(senha->isVisible());
    // The re-entrant Ok calls counted no extra attempt and raised no message.
    EXPECT_EQ(senha->TentativasLogin, 1);
    // The status label is cleared once the opening ends, and every bill was read.
    EXPECT_TRUE(situacao->text().isEmpty());
    EXPECT_EQ(F_Tabelas->TbCobranca->resultCount(), 2500);
}

TEST_F(ShellTest, DepoisDaAberturaOsControlesVoltamComOQueFoiDigitado)
{
    cadastraUsuario("ABC123", "MARIA", "Funcional");
    inicia();
    digitaLogin("MARIA", "ERRADA");
    EXPECT_EQ(textos().size(), 1);
    // A failed login re-enables the controls and keeps the typed name, capitalised, with the
    // status label empty.
    for (QWidget *controle : controlesDoLogin())
        EXPECT_TRUE(controle->isEnabled()) << controle->objectName().toStdString();
    EXPECT_EQ(campo("Edit_Usuario")->text(), "MARIA");
    EXPECT_TRUE(senha->findChild<QLabel *>("LabelAbertura")->text().isEmpty());

    // Closed by the window manager while it waits for the user: the program ends, as with
    // Cancelar, instead of going on with no window.
    senha->close();
    // Closing the login window while it waits ends the program.
    EXPECT_TRUE(Programa::encerrado());
}

TEST_F(ShellTest, SenhaTemSeisCaracteresENuncaApareceNasMensagens)
{
    cadastraUsuario("ABC123", "MARIA", "Funcional");
    inicia();
    QTest::keyClicks(campo("Password"), "segredo9");
    // The field takes at most six characters and capitalises them: "segredo9" becomes "SEGRED".
    EXPECT_EQ(campo("Password")->text(), "SEGRED");
    EXPECT_EQ(campo("Password")->echoMode(), QLineEdit::Password);
    QTest::keyClicks(campo("Edit_Usuario"), "maria");
    senha->findChild<QPushButton *>("ButOK")->click();
    // Any boxes from this login must not show the password in text or title.
    for (const auto &caixa : ScriptedDialogs::instance().takeBoxes()) {
        EXPECT_FALSE(caixa.text.contains("SEGRED"));
        EXPECT_FALSE(caixa.title.contains("SEGRED"));
    }
}

TEST_F(ShellTest, EnterAvancaEEscEncerra)
{
    inicia();
    campo("Edit_Usuario")->setFocus();
    // Return moves focus from the name to the password, then to Ok.
    QTest::keyClick(campo("Edit_Usuario"), Qt::Key_Return);
    EXPECT_TRUE(campo("Password")->hasFocus());
    QTest::keyClick(campo("Password"), Qt::Key_Return);
    EXPECT_TRUE(senha->findChild<QPushButton *>("ButOK")->hasFocus());
    // The Esc goes to the password field while Ok has the focus, so nothing happens. Only Esc at
    // the focus widget ends the program.
    QTest::keyClick(campo("Password"), Qt::Key_Escape);
    EXPECT_FALSE(Programa::encerrado());  // Esc aimed at a field without focus does nothing
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Programa::encerrado());
}

TEST_F(ShellTest, UsuarioFuncionalNaoAbreUsuariosESenhas)
{
    cadastraUsuario("ABC123", "MARIA", "Funcional");
    inicia();
    digitaLogin("MARIA", "ABC123");
    // Discards the login beep so later checks see only this test's calls.
    RecordingPlatform::instance().takeCalls();
    menu->UsurioseSenhas1Click();
    // A Funcional user is refused the users window.
    EXPECT_EQ(textos(), QStringList({"Seu nível de usuário não permite o acesso!"}));

    NivelAtual = "Gerencial";
    bool aberta = false;
    // With the level changed to Gerencial, the command calls the opener registered for the
    // Usuarios window, and no refusal is shown.
    menu->registraAbridor(TF_Menu::Janela::Usuarios, [&] { aberta = true; });
    menu->UsurioseSenhas1Click();
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(ShellTest, LegendaEBarraDeStatus)
{
    // The company name comes from PARA_SIS.K_PROPRIET and feeds both the main window's title and
    // NomeEmpresa, with accents and ampersand kept.
    executa("INSERT INTO PARA_SIS (K_PROPRIET) VALUES ('Escritório Conceição & Filhos')");
    cadastraUsuario("ABC123", "MARIA", "Funcional");
    inicia();
    digitaLogin("MARIA", "ABC123");
    EXPECT_EQ(menu->windowTitle(), "Escritório Conceição & Filhos");
    EXPECT_EQ(NomeEmpresa, "Escritório Conceição & Filhos");
    EXPECT_EQ(menu->findChild<QLabel *>("PainelUsuario")->text(), "Usuário(a): MARIA");
    EXPECT_EQ(menu->findChild<QLabel *>("PainelTeclas")->text(), "F1=Ajuda, F5=Calculadora");
    // No server: the file's path alone.
    EXPECT_EQ(menu->findChild<QLabel *>("PainelBase")->text(),
              QStringLiteral("Base de dados: ") + banco.path());
    EXPECT_EQ(menu->findChild<QLabel *>("LinhaStatus")->text(), "Bem vindo...");

    // Hints of the menu and toolbar show in the hint line.
    QAction *clientes = menu->findChild<QAction *>("Clientes2");
    ASSERT_TRUE(clientes);
    // showStatusText puts the action's hint in LinhaStatus.
    clientes->showStatusText(menu.get());
    EXPECT_EQ(menu->findChild<QLabel *>("LinhaStatus")->text(), "Acessa formulário de Clientes");
    // Discards the login beep.
    RecordingPlatform::instance().takeCalls();
}

TEST_F(ShellTest, BaseSemServidorNaBarraDeStatusSoComOCaminho)
{
    // A blank host, as the configurator's users typed it before it had a box for it, is no
    // server either: the embedded engine opens the file.
    ConnectionSettings configuracao = banco.settings();
    // A server made only of blanks must count as no server, so the panel shows the file path
    // alone.
    configuracao.server = QStringLiteral(" ");
    configuracao.write(Programa::arquivoIni());
    inicia();
    digitaLogin("MARIA", "");
    RecordingPlatform::instance().takeCalls();
    EXPECT_EQ(menu->findChild<QLabel *>("PainelBase")->text(),
              QStringLiteral("Base de dados: ") + banco.path());
}

TEST_F(ShellTest, SenhasMostramUmAsteriscoPorCaractere)
{
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));
    cadastraUsuario("ABC123", "MARIA", "Gerencial");
    inicia();
    QTest::keyClicks(campo("Password"), "abc123");
    // One asterisk per character typed.
    EXPECT_EQ(campo("Password")->displayText(), "******");
    digitaLogin("MARIA", "ABC123");
    RecordingPlatform::instance().takeCalls();

    // The users' and the backup's password fields.
    menu->UsurioseSenhas1Click();
    menu->CpiadeSegurana1Click();
    // Both windows are searched among the top-level widgets by object name, so they must open as
    // separate windows and not as MDI subwindows. Each is closed after its check.
    for (const auto &[janela, nome] : {std::pair{"F_Usuarios", "EditaSenha"},
                                       std::pair{"F_Backup", "EdtSenha"}}) {
        QWidget *separada = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(janela))
                separada = w;
        }
        ASSERT_TRUE(separada) << janela;
        auto *senhaDaJanela = controle<QLineEdit>(separada, nome);
        ASSERT_TRUE(senhaDaJanela);
        EXPECT_EQ(senhaDaJanela->echoMode(), QLineEdit::Password);
        senhaDaJanela->setText(QStringLiteral("XYZ9"));
        EXPECT_EQ(senhaDaJanela->displayText(), "****") << nome;
        separada->close();
    }
}

TEST_F(ShellTest, PreferenciasDeTamanhoDaJanelaPrincipal)
{
    struct Caso { const char *preferencias; bool maximizada; QSize tamanho; };
    // FORM_MAX 'S' maximizes whatever the sizes. 'N' with sizes gives that outer size, width from
    // the last column. A NULL size, or a NULL FORM_MAX, falls back to the 814x521 design size,
    // compared inside the frame.
    const Caso casos[] = {
        {"'S', NULL, NULL, 400, 500", true, {}},
        {"'N', NULL, NULL, 600, 900", false, {900, 600}},
        {"'N', NULL, NULL, NULL, NULL", false, {814, 521}},
        {"NULL, NULL, NULL, 600, 900", false, {814, 521}},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.preferencias);
        // Each case has its own user and password, so the row read is the one just inserted.
        const QString nome = QStringLiteral("USUARIO%1").arg(++n);
        cadastraUsuario(QStringLiteral("SEN%1").arg(n), nome, "Funcional", c.preferencias);
        inicia();
        poeNaTela(menu.get(), "1280x1024");
        digitaLogin(nome, QStringLiteral("SEN%1").arg(n));
        RecordingPlatform::instance().takeCalls();
        EXPECT_EQ(menu->isMaximized(), c.maximizada);
        if (!c.maximizada) {
            // Stored sizes are outer ones; the design size is inside the frame.
            EXPECT_EQ(c.tamanho == QSize(814, 521) ? menu->size() : menu->frameGeometry().size(),
                      c.tamanho);
        }
        senha.reset();
        menu.reset();
        delete F_Tabelas;  // the next user is read afresh
    }
}

TEST_F(ShellTest, JanelaPrincipalInteiraNaTela)
{
    // On the demo users' 900x600 screen the window keeps the stored outer size as far as the
    // screen's free area allows, title bar and all inside it.
    const QRect area = tela("900x600")->availableGeometry();
    struct Caso { const char *preferencias; QSize externo; bool molduraTardia; };
    const Caso casos[] = {
        {"'N', NULL, NULL, 600, 900", {900, 600}, false},
        {"'N', NULL, NULL, 768, 1024", {900, 600}, false},  // stored on a larger screen
        {"'N', NULL, NULL, 500, 700", {700, 500}, false},
        // As under X11, the window manager frames the window only after it is shown.
        {"'N', NULL, NULL, 600, 900", {900, 600}, true},
        {"'N', NULL, NULL, 500, 700", {700, 500}, true},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.preferencias << (c.molduraTardia ? " tardia" : ""));
        const QString nome = QStringLiteral("USUARIO%1").arg(++n);
        cadastraUsuario(QStringLiteral("SEN%1").arg(n), nome, "Funcional", c.preferencias);
        inicia();
        poeNaTela(menu.get(), "900x600");
        // In the late-frame cases the window is shown frameless first, so its frame equals its
        // geometry until the block below adds one.
        menu->setWindowFlag(Qt::FramelessWindowHint, c.molduraTardia);
        digitaLogin(nome, QStringLiteral("SEN%1").arg(n));
        if (c.molduraTardia) {
            ASSERT_EQ(menu->frameGeometry(), menu->geometry());
            // The frame arrives: the window shown again through a framed platform window.
            menu->hide();
            // Destroying the platform window makes the next show create a new one with a frame.
            // The final checks then require the window to fit even with a frame that arrived after
            // it was shown.
            menu->windowHandle()->destroy();
            menu->setWindowFlag(Qt::FramelessWindowHint, false);
            menu->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
            ASSERT_NE(menu->frameGeometry(), menu->geometry());
        }
        RecordingPlatform::instance().takeCalls();
        EXPECT_TRUE(area.contains(menu->frameGeometry()))
            << menu->frameGeometry().x() << "," << menu->frameGeometry().y() << " "
            << menu->frameGeometry().width() << "x" << menu->frameGeometry().height();
        EXPECT_EQ(menu->frameGeometry().size(), c.externo);
        EXPECT_EQ(menu->frameGeometry().center(), area.center());
        senha.reset();
        menu.reset();
        delete F_Tabelas;
    }
}

TEST_F(ShellTest, JanelasInternasAjustadasEMaximizadas)
{
    cadastraUsuario("ABC123", "MARIA", "Funcional", "'N', 'N', 'S', 700, 1000");
    inicia();
    poeNaTela(menu.get(), "1280x1024");
    digitaLogin("MARIA", "ABC123");
    RecordingPlatform::instance().takeCalls();
    // 'N', 'N', 'S' with 700 and 1000 gives a 1000x700 outer window with child adjusting on.
    ASSERT_EQ(menu->frameGeometry().size(), QSize(1000, 700));
    QMdiSubWindow *primeira = menu->AdicionaJanela(new QWidget);
    QMdiSubWindow *segunda = menu->AdicionaJanela(new QWidget);
    for (QMdiSubWindow *janela : {primeira, segunda}) {
        // Each new subwindow gets the same geometry at the origin, not a cascaded offset.
        EXPECT_EQ(janela->geometry(), QRect(0, 0, 970, 530));
        EXPECT_FALSE(janela->isMaximized());
    }

    // The preferences are read without moving TbUsuarios, also while another window is
    // editing a user there.
    Dataset *usuarios = F_Tabelas->TbUsuarios;
    // TbUsuarios is left in Edit. Adding a window must read the preferences without posting,
    // cancelling or moving it.
    usuarios->edit();
    QMdiSubWindow *terceira = menu->AdicionaJanela(new QWidget);
    EXPECT_EQ(terceira->geometry(), QRect(0, 0, 970, 530));
    EXPECT_EQ(usuarios->state(), Dataset::State::Edit);
    usuarios->cancel();

    // With FORM_CHILD_MAX "S" as well, they end maximized.
    executa("UPDATE PSWZORV SET FORM_CHILD_MAX = 'S'");
    // Refreshed so the dataset sees the UPDATE made on another connection.
    F_Tabelas->TbUsuarios->refresh();
    menu->AdicionaJanela(new QWidget);
    // As in every MDI frame, the window in front is maximized and so is each one brought
    // to the front.
    for (QMdiSubWindow *janela : menu->mdiArea()->subWindowList()) {
        menu->mdiArea()->setActiveSubWindow(janela);
        EXPECT_TRUE(janela->isMaximized());
    }

    menu->FechaTodasAsJanelas();
    // The subwindows are gone only once the event loop has run after FechaTodasAsJanelas.
    QApplication::processEvents();
    EXPECT_TRUE(menu->mdiArea()->subWindowList().isEmpty());
}

TEST_F(ShellTest, JanelasInternasAbremDentroDaAreaDeTrabalho)
{
    // The demo users' size: the three registers and the billing window, one after the other,
    // each wholly inside.
    cadastraUsuario("GER123", "GERENTE", "Gerencial", "'N', 'N', 'N', 600, 900");
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));
    inicia();
    poeNaTela(menu.get(), "900x600");
    digitaLogin("GERENTE", "GER123");
    RecordingPlatform::instance().takeCalls();
    const QSize externo = menu->frameGeometry().size();
    ASSERT_EQ(externo, QSize(900, 600));
    QMdiArea *area = menu->mdiArea();
    // Each opener runs in turn. After each one, every subwindow opened so far is checked again, so
    // a later window must not push an earlier one out.
    for (void (TF_Menu::*abre)() : {&TF_Menu::Clientes2Click, &TF_Menu::Valores1Click,
                                    &TF_Menu::Histricos1Click, &TF_Menu::Cobrana1Click}) {
        (menu.get()->*abre)();
        QApplication::processEvents();
        for (QMdiSubWindow *janela : area->subWindowList()) {
            SCOPED_TRACE(janela->windowTitle().toStdString());
            EXPECT_TRUE(area->viewport()->rect().contains(janela->geometry()))
                << janela->geometry().x() << "," << janela->geometry().y() << " "
                << janela->width() << "x" << janela->height();
            // Its contents too: nothing of the window needs the area's scroll bars.
            EXPECT_LE(janela->minimumSizeHint().height(), area->viewport()->height());
            EXPECT_LE(janela->minimumSizeHint().width(), area->viewport()->width());
        }
    }
    ASSERT_EQ(area->subWindowList().size(), 4);
    // Each with the program's icon in its title bar.
    const QImage icone = QIcon(QStringLiteral(":/icones/zorv.png")).pixmap(16).toImage();
    for (QMdiSubWindow *janela : area->subWindowList())
        EXPECT_EQ(janela->windowIcon().pixmap(16).toImage(), icone);

    // Side by side, the windows share the area; the main window keeps its size and what
    // does not fit is reached by scrolling.
    menu->V1Click();
    QApplication::processEvents();
    // Neither arrangement command may resize the main window.
    EXPECT_EQ(menu->frameGeometry().size(), externo);
    menu->C1Click();
    QApplication::processEvents();
    EXPECT_EQ(menu->frameGeometry().size(), externo);
}

TEST_F(ShellTest, FecharAJanelaPrincipalFechaOBanco)
{
    inicia();
    senha->findChild<QPushButton *>("ButOK")->click();
    menu->AdicionaJanela(new QWidget);
    ASSERT_TRUE(F_Tabelas->Conectado());
    // Closing the main window closes its subwindows, disconnects, deactivates the datasets and
    // ends the program. The empty list is only seen after processEvents.
    menu->close();
    QApplication::processEvents();
    EXPECT_TRUE(menu->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(F_Tabelas->Conectado());
    EXPECT_FALSE(F_Tabelas->TbClientes->isActive());
    EXPECT_TRUE(Programa::encerrado());
}

TEST_F(ShellTest, ComandosQueSaemDoPrograma)
{
    inicia();
    senha->findChild<QPushButton *>("ButOK")->click();
    auto &platform = RecordingPlatform::instance();

    QTest::keyClick(menu.get(), Qt::Key_F1);
    menu->ContedodoAjuda1Click();
    menu->TpicosdoAjuda1Click();
    menu->Calculadora1Click();
    menu->Image1Click();
    // F1 and Conteúdo ask for help context 8 and Tópicos for context 0. The last two commands go
    // to the calculator and the URL.
    EXPECT_EQ(platform.takeCalls(),
              QStringList({"help 8", "help 8", "help 0", "calculator", "url https://firebirdsql.org/"}));

    // From here the platform reports failure, so the calculator and the web page each answer with
    // a message.
    platform.setResult(false);
    menu->Calculadora1Click();
    menu->Image2Click();
    platform.takeCalls();
    const QStringList mensagens = textos();
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[0].startsWith("Nenhuma calculadora"));
    EXPECT_EQ(mensagens[1], "A página da web não pode ser carregada!");

    // Commands of the windows the program has are enabled.
    EXPECT_TRUE(menu->findChild<QAction *>("Clientes2")->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction *>("actButBackup")->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction *>("Calculadora1")->isEnabled());
    // F12 leaves the program and Ctrl+C opens billing.
    EXPECT_EQ(menu->findChild<QAction *>("Sair1")->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(menu->findChild<QAction *>("Cobrana1")->shortcut(), QKeySequence("Ctrl+C"));

    menu->Sair1Click();
    EXPECT_TRUE(Programa::encerrado());
}

TEST_F(ShellTest, CaixaSobre)
{
    inicia();
    TituloSistema = QStringLiteral("ZORV Cobrança de Honorários");
    QCoreApplication::setApplicationVersion(ZORV_TEST_VERSION);
    TAboutBox caixa;
    // The box reads TituloSistema and the application version. The title is shown as its first
    // word and the rest, and the version is set back to empty afterwards.
    caixa.CarregaInfoForm();
    EXPECT_EQ(caixa.windowTitle(), "Informações do sistema");
    EXPECT_EQ(caixa.findChild<QLabel *>("LabelSoft")->text(), "ZORV");
    EXPECT_EQ(caixa.findChild<QLabel *>("LabelNomeCompletoSoftware")->text(), "Cobrança de Honorários");
    EXPECT_EQ(caixa.findChild<QLabel *>("ProductName")->text(), " Versão: 1.0.0.0");
    QCoreApplication::setApplicationVersion({});
}

TEST_F(ShellTest, AjudaTemUmaPaginaPorContexto)
{
    HelpWindow ajuda(QStringLiteral(ZORV_SOURCE_DIR "/help"));
    for (int contexto : {0, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
        EXPECT_TRUE(ajuda.showContext(contexto)) << contexto;
        // Context 0 maps to index.html and any other context to "<n>.html". Each title holds
        // "Ajuda do" exactly once.
        EXPECT_EQ(ajuda.currentPage(), contexto ? QString::number(contexto) + ".html" : "index.html");
        EXPECT_EQ(ajuda.windowTitle().count("Ajuda do", Qt::CaseInsensitive), 1)
            << ajuda.windowTitle().toStdString();
    }
    ajuda.showContext(10);
    EXPECT_EQ(ajuda.windowTitle(), "Clientes - Ajuda do Zorv");
    // An unknown context reports false.
    EXPECT_FALSE(ajuda.showContext(99));
    // Esc closes it, as every window.
    QApplication::setActiveWindow(&ajuda);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ajuda));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(ajuda.isVisible());
}

TEST_F(ShellTest, BaseDeDemonstracaoAbreComSeusDados)
{
    QProcess script;
    // The script writes the demo database and the billing-type list into the test folder, and is
    // given two minutes to do it.
    script.start(QStringLiteral("bash"), {QStringLiteral(ZORV_SOURCE_DIR "/scripts/make-demo-db.sh"), pasta.path()});
    ASSERT_TRUE(script.waitForFinished(120000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    inicia();
    digitaLogin("GERENTE", "GER123");
    RecordingPlatform::instance().takeCalls();
    ASSERT_TRUE(textos().isEmpty());
    EXPECT_EQ(NivelAtual, "Gerencial");
    // The demo's row counts; a login with the demo manager's credentials must be admitted as
    // Gerencial.
    EXPECT_EQ(F_Tabelas->TbClientes->recordCount(), 12);
    EXPECT_EQ(F_Tabelas->TbCobranca->recordCount(), 48);
    EXPECT_EQ(F_Tabelas->TbValores->recordCount(), 4);
    EXPECT_EQ(F_Tabelas->TbUsuarios->recordCount(), 2);
    EXPECT_EQ(menu->windowTitle(), "ESCRITÓRIO CONTÁBIL EXEMPLO LTDA");
    // Stored as the program stores them: capitals where the fields type capitals.
    Dataset *parametros = F_Tabelas->TbParametros;
    for (const char *campo : {"K_PROPRIET", "K_CIDADE"}) {
        const QString texto = parametros->fieldValue(campo).toString();
        EXPECT_EQ(texto, texto.toUpper()) << campo;
    }
    // Every client's billing type is one of the list the demo puts beside the program.
    QFile tipos(pasta.filePath("tabelatipocobranca.txt"));
    ASSERT_TRUE(tipos.open(QIODevice::ReadOnly));
    const QStringList listaDeTipos = QString::fromUtf8(tipos.readAll()).split('\n', Qt::SkipEmptyParts);
    // Every client's CNPJ is valid and every bill's client exists.
    Dataset *clientes = F_Tabelas->TbClientes;
    // Each client must pass the same checks the windows apply: CNPJ, capitals, billing type from
    // the list, postal code, e-mail and due day.
    for (int linha = 0; linha < clientes->recordCount(); ++linha) {
        clientes->setCurrentRow(linha);
        EXPECT_TRUE(ValidaCNPJ(clientes->fieldValue("CGC").toString()));
        for (const char *campo : {"CODIGO", "RAZAOSOC", "CIDADE"}) {
            const QString texto = clientes->fieldValue(campo).toString();
            EXPECT_EQ(texto, texto.toUpper()) << campo;
        }
        EXPECT_TRUE(listaDeTipos.contains(clientes->fieldValue("TIPO_COBRANCA").toString()));
        // The payer's data pass the window's checks.
        EXPECT_TRUE(DadosDoPagador::cepValido(clientes->fieldValue("CEP").toString()));
        EXPECT_TRUE(DadosDoPagador::emailValido(clientes->fieldValue("EMAIL").toString()));
        EXPECT_TRUE(Vencimento::diaValido(clientes->fieldValue("DIA_VENCIMENTO")));
    }
    // Every bill is due as the rule makes a new one due.
    Dataset *cobranca = F_Tabelas->TbCobranca;
    for (int linha = 0; linha < cobranca->recordCount(); ++linha) {
        cobranca->setCurrentRow(linha);
        EXPECT_FALSE(cobranca->fieldValue("RAZAOSOC").isNull());
        const QDate vencimento = cobranca->fieldValue("VENCIMENTO").toDate();
        EXPECT_TRUE(vencimento.isValid());
        // A bill's due date must equal what Vencimento::doCliente computes from its client, the
        // parameters and the bill's month and year.
        EXPECT_EQ(vencimento, Vencimento::doCliente(*clientes, cobranca->fieldValue("COD_CLI").toString(), *parametros,
                                                    cobranca->fieldValue("MES").toString(),
                                                    cobranca->fieldValue("ANO").toString()));
    }
}

} // namespace
