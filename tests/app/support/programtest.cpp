/*
 * Runs the program's windows in-process for tests. SetUp gives each test a new temporary folder
 * and writes the test database's settings to the program's ini file there, and RegisterTest also
 * adds one user row. inicia builds the menu and password windows, and entra logs in through the
 * password window and checks that the menu appears. The helpers insert and read rows through the
 * test database, send input to the focused widget and move windows to named screens. TearDown runs
 * pending deletions before and after freeing the windows, then clears the folder and program
 * state.
 */
#include "programtest.h"

#include "connectionsettings.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fSenha.h"
#include "fTabelas.h"
#include "janelas.h"
#include "programa.h"
#include "recordingplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

void ProgramTest::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    // Program state left by an earlier test is reset before the folder is set, so arquivoIni names
    // a file inside this test's folder.
    Programa::reinicia();
    Programa::defineDiretorio(pasta.path());
    banco.settings().write(Programa::arquivoIni());
}

void RegisterTest::SetUp()
{
    ProgramTest::SetUp();
    inserir(QStringLiteral("PSWZORV"), {QStringLiteral("SENHAUSUARIO"), QStringLiteral("NOMEUSUARIO"),
                                        QStringLiteral("NIVELUSUARIO")},
            {QStringLiteral("ABC123"), QStringLiteral("ANA"), QStringLiteral("Funcional")});
}

void ProgramTest::TearDown()
{
    // The first pass runs deletions the test posted while the windows still exist; the second runs
    // those posted while senha and menu are destroyed.
    processaExclusoes();
    senha.reset();
    menu.reset();
    processaExclusoes();
    delete F_Tabelas;
    Programa::defineDiretorio({});
    Programa::reinicia();
}

void ProgramTest::inserir(const QString &tabela, const QStringList &colunas,
                           const QVariantList &valores)
{
    QSqlDatabase db = banco.open();
    QSqlQuery query(db);
    QStringList marcas;
    // One marker per column, so three columns give "?,?,?". Values bind by position and must
    // follow the order of colunas.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas.append(QStringLiteral("?"));
    ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabela, colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))))
        << query.lastError().text().toStdString();
    for (int i = 0; i < valores.size(); ++i)
        query.bindValue(i, valores[i]);
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    query.finish();
    db.commit();
}

QList<QVariantList> ProgramTest::linhas(const QString &sql)
{
    QSqlDatabase db = banco.open();
    QSqlQuery query(db);
    QList<QVariantList> resultado;
    // A failed query records a failure that does not stop the test, and the caller gets an empty
    // list.
    if (!query.exec(sql)) {
        ADD_FAILURE() << query.lastError().text().toStdString();
        return resultado;
    }
    while (query.next()) {
        QVariantList linha;
        for (int c = 0; c < query.record().count(); ++c)
            linha.append(query.value(c));
        resultado.append(linha);
    }
    return resultado;
}

void ProgramTest::inicia()
{
    menu = std::make_unique<TF_Menu>();
    RegistraJanelas(menu.get());
    senha = std::make_unique<TF_Senha>();
    // If building the windows already ended the program, the password window is not shown.
    if (!Programa::encerrado()) {
        senha->show();
        QApplication::setActiveWindow(senha.get());
    }
}

void ProgramTest::entra(const QString &usuario, const QString &senhaUsuario)
{
    inicia();
    senha->findChild<QLineEdit *>(QStringLiteral("Edit_Usuario"))->setText(usuario);
    senha->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(senhaUsuario);
    senha->findChild<QPushButton *>(QStringLiteral("ButOK"))->click();
    ASSERT_TRUE(menu->isVisible()) << textos().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(UsuarioAtual, usuario);
    RecordingPlatform::instance().takeCalls();  // the welcome beep
    QApplication::setActiveWindow(menu.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
}

void ProgramTest::processaExclusoes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void ProgramTest::clica(QWidget *controle)
{
    ASSERT_TRUE(controle);
    // Radio and check buttons take clicks on their indicator and text only, not on the
    // free width a layout gives them.
    const bool indicador = qobject_cast<QRadioButton *>(controle) || qobject_cast<QCheckBox *>(controle);
    QTest::mouseClick(controle, Qt::LeftButton, Qt::NoModifier,
                      indicador ? QPoint(6, controle->height() / 2) : QPoint());
}

void ProgramTest::digita(const QString &texto)
{
    for (const QChar c : texto) {
        // ASCII goes through keyClick. Any other character, such as 'ç', is sent as Key_unknown
        // carrying the character as text, so the edit still receives it.
        if (c.unicode() < 128)
            QTest::keyClick(foco(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, foco(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void ProgramTest::tecla(int key)
{
    QTest::keyClick(foco(), Qt::Key(key));
}

QWidget *ProgramTest::foco()
{
    // Each key goes to whatever has focus at that moment, so a key that moves focus sends the next
    // key to the new widget.
    return QApplication::focusWidget();
}

QScreen *ProgramTest::tela(const QString &nome)
{
    for (QScreen *tela : QGuiApplication::screens()) {
        if (tela->name() == nome)
            return tela;
    }
    // The failure is recorded but the primary screen is returned, so the caller still gets a
    // screen.
    ADD_FAILURE() << "tela ausente: " << nome.toStdString();
    return QGuiApplication::primaryScreen();
}

void ProgramTest::poeNaTela(QWidget *janela, const QString &nome)
{
    QScreen *destino = tela(nome);
    janela->setScreen(destino);
    janela->move(destino->availableGeometry().topLeft());
}
