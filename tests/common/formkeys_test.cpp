/*
 * Drives FormKeys on real shown widgets with QTest key clicks, then checks focus, button clicks,
 * and what RecordingPlatform and ScriptedDialogs recorded. Each test builds a window, calls
 * FormKeys::attach on it and chains the options it wants. Keys the window did not ask for must
 * pass through untouched. Keys typed in a dialog the window opened belong to that dialog.
 * RecordingPlatform and ScriptedDialogs are shared instances: each takeCalls or takeTexts returns
 * what was recorded since the previous take, as the second calculator check relies on.
 */
#include "desktopdialogs.h"
#include "formkeys.h"
#include "recordingplatform.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with two fields and two buttons in a vertical layout, shown and active, with focus on
// the first field. window is declared before the pointers, so it exists when their initialisers
// create the children on it, and it deletes them when Form is destroyed.
struct Form {
    QWidget window;
    QLineEdit *primeiro = new QLineEdit(&window);
    QLineEdit *segundo = new QLineEdit(&window);
    QPushButton *ok = new QPushButton(QStringLiteral("Ok"), &window);
    QPushButton *cancelar = new QPushButton(QStringLiteral("Cancelar"), &window);

    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(primeiro), static_cast<QWidget *>(segundo),
                           static_cast<QWidget *>(ok), static_cast<QWidget *>(cancelar)})
            layout->addWidget(w);
        // Focus and key delivery need an active window; without the wait, hasFocus checks could
        // fail even when FormKeys works.
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        primeiro->setFocus();
    }
};

} // namespace

TEST(FormKeys, EnterAvancaComoTabEApertaOBotao)
{
    Form form;
    // attach returns a pointer whose option calls return a reference, hence -> for the first call
    // and . for the ones after it.
    FormKeys::attach(&form.window)->enterAsTab();
    QSignalSpy okClicado(form.ok, &QPushButton::clicked);

    // Return and the keypad Enter both move on like Tab, field by field, until the focus lands on
    // the Ok button.
    QTest::keyClick(form.primeiro, Qt::Key_Return);
    EXPECT_TRUE(form.segundo->hasFocus());
    QTest::keyClick(form.segundo, Qt::Key_Enter);
    EXPECT_TRUE(form.ok->hasFocus());
    // Reaching Ok by Enter must not press it; only an Enter typed while Ok already has focus
    // clicks it.
    EXPECT_EQ(okClicado.count(), 0);
    QTest::keyClick(form.ok, Qt::Key_Return);
    EXPECT_EQ(okClicado.count(), 1);
}

TEST(FormKeys, EscAjudaCalculadoraETeclasDaJanela)
{
    Form form;
    int f2 = 0;
    FormKeys::attach(&form.window)
        ->cancelButton(form.cancelar)
        .helpContext(13)
        .calculator()
        .onKey(Qt::Key_F2, [&] { ++f2; });
    QSignalSpy cancelado(form.cancelar, &QPushButton::clicked);
    auto &platform = RecordingPlatform::instance();

    // Esc clicks the cancel button only while it is enabled: the second Esc, with the button
    // disabled, leaves the count at 1.
    QTest::keyClick(form.primeiro, Qt::Key_Escape);
    EXPECT_EQ(cancelado.count(), 1);
    form.cancelar->setEnabled(false);
    QTest::keyClick(form.primeiro, Qt::Key_Escape);
    EXPECT_EQ(cancelado.count(), 1);

    QTest::keyClick(form.primeiro, Qt::Key_F2);
    EXPECT_EQ(f2, 1);
    // F1 and F5 are sent from the second field to show these keys work from any field of the
    // window, not only from the first.
    form.segundo->setFocus();
    QTest::keyClick(form.segundo, Qt::Key_F1);
    QTest::keyClick(form.segundo, Qt::Key_F5);
    // The platform logs help with the context number given to helpContext, then the calculator, in
    // the order the keys were pressed.
    EXPECT_EQ(platform.takeCalls(), QStringList({"help 13", "calculator"}));

    // Without a calculator on the machine the user is told so.
    platform.setResult(false);
    QTest::keyClick(form.segundo, Qt::Key_F5);
    EXPECT_EQ(platform.takeCalls(), QStringList({"calculator"}));
    const QStringList textos = ScriptedDialogs::instance().takeTexts();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith("Nenhuma calculadora")) << textos[0].toStdString();
}

TEST(FormKeys, JanelaSemTeclasNaoIntercepta)
{
    Form form;
    // With only a cancel button set, Return keeps the focus where it is, and F1 reaches no help
    // call because helpContext was never given.
    FormKeys::attach(&form.window)->cancelButton(form.cancelar);  // no Enter as Tab
    QTest::keyClick(form.primeiro, Qt::Key_Return);
    EXPECT_TRUE(form.primeiro->hasFocus());
    QTest::keyClick(form.primeiro, Qt::Key_F1);
    EXPECT_TRUE(RecordingPlatform::instance().takeCalls().isEmpty());
}

// The keys of a box, chooser or dialog the window opened are theirs: Esc there must not
// empty the window, Enter must not move its focus.
TEST(FormKeys, CaixaAbertaPelaJanelaFicaComSuasTeclas)
{
    Form form;
    FormKeys::attach(&form.window)->enterAsTab().cancelButton(form.cancelar);
    QSignalSpy cancelado(form.cancelar, &QPushButton::clicked);

    // The dialog is a child of the window, so FormKeys has to tell the window's own keys from keys
    // typed inside the dialog.
    QDialog dialogo(&form.window);
    auto *campo = new QLineEdit(&dialogo);
    auto *ok = new QPushButton(QStringLiteral("Ok"), &dialogo);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialogo);
    layout->addWidget(campo);
    layout->addWidget(ok);
    // Esc should reject the dialog and Return should press its default Ok, which accepts it; the
    // window's cancel button stays untouched either way.
    for (int tecla : {Qt::Key_Escape, Qt::Key_Return}) {
        dialogo.open();
        QApplication::setActiveWindow(&dialogo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
        QTest::keyClick(campo, Qt::Key(tecla));
        EXPECT_FALSE(dialogo.isVisible()) << tecla;
        EXPECT_EQ(dialogo.result(), tecla == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
    }
    EXPECT_EQ(cancelado.count(), 0);

    // The real question box: Esc gives its own answer, Não, whatever the default button.
    DesktopDialogs caixas;
    // question blocks in its own modal loop, so the zero-delay timer fires inside that loop and
    // presses Esc on whatever holds the focus in the open box.
    for (bool padraoSim : {true, false}) {
        QTimer::singleShot(0, [] {
            QWidget *caixa = QApplication::activeModalWidget();
            ASSERT_NE(caixa, nullptr);
            QTest::keyClick(caixa->focusWidget() ? caixa->focusWidget() : caixa, Qt::Key_Escape);
        });
        EXPECT_FALSE(caixas.question(QStringLiteral("Atenção "), QStringLiteral("Excluir?"),
                                     padraoSim));
    }
    EXPECT_EQ(cancelado.count(), 0);
    // After the boxes have closed, Esc in the window clicks its cancel button once.
    QTest::keyClick(form.primeiro, Qt::Key_Escape);  // the window's own Esc still works
    EXPECT_EQ(cancelado.count(), 1);
}

// A letter two buttons share takes the focus from one to the other in tab order and presses
// neither; Enter presses the one focused, also in a window where Enter does not move on.
TEST(FormKeys, LetraDeDoisBotoesLevaOFocoDeUmAoOutroEEnterApertaOFocado)
{
    // Two buttons share the Alt+F mnemonic, so the letter cannot pick one of them to press.
    Form form;
    auto *filtrar = new QPushButton(QStringLiteral("&Filtrar"), &form.window);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), &form.window);
    form.window.layout()->addWidget(filtrar);
    form.window.layout()->addWidget(fechar);
    // Both buttons are added after the Form constructor already showed the window, so they have to
    // be shown here.
    filtrar->show();
    fechar->show();
    // Attaching with no options still gives the mnemonic and Enter handling checked below.
    FormKeys::attach(&form.window);
    QSignalSpy filtrou(filtrar, &QPushButton::clicked);
    QSignalSpy fechou(fechar, &QPushButton::clicked);
    form.segundo->setFocus();
    for (QPushButton *proximo : {filtrar, fechar, filtrar}) {
        // The click goes to whatever has focus at that moment, because each Alt+F moves the focus
        // on: filtrar, then fechar, then back to filtrar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), proximo);
    }
    EXPECT_EQ(filtrou.count() + fechou.count(), 0);
    // The window never enabled Enter as Tab, yet Return on the focused button presses it and only
    // that button.
    QTest::keyClick(filtrar, Qt::Key_Return);
    EXPECT_EQ(filtrou.count(), 1);
    EXPECT_EQ(fechou.count(), 0);
}

// Alt and a letter: the active inner window's enabled button with that mnemonic comes before
// the main menu; a letter no such button uses opens the menu.
TEST(FormKeys, LetraDoBotaoDaJanelaAntesDoMenu)
{
    QMainWindow principal;
    principal.resize(700, 500);
    QMenu *imprimir = principal.menuBar()->addMenu(QStringLiteral("&Imprimir"));
    imprimir->addAction(QStringLiteral("Recibos"));
    QMenu *cadastro = principal.menuBar()->addMenu(QStringLiteral("&Cadastro"));
    cadastro->addAction(QStringLiteral("Clientes"));
    // The QMdiArea becomes the main window's central widget, so both inner forms live under the
    // same menu bar.
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);

    struct Interna {
        QWidget *form = new QWidget;
        QLineEdit *campo = new QLineEdit(form);
        QPushButton *incluir = new QPushButton(QStringLiteral("&Incluir"), form);
        QPushButton *cancelar = new QPushButton(QStringLiteral("&Cancelar"), form);
    };
    // The two inner windows carry the same mnemonics, so the test can show that only the active
    // one answers.
    Interna janelas[2];
    for (Interna &j : janelas) {
        auto *layout = new QVBoxLayout(j.form);
        layout->addWidget(j.campo);
        layout->addWidget(j.incluir);
        layout->addWidget(j.cancelar);
        FormKeys::attach(j.form)->cancelButton(j.cancelar);
        // addSubWindow wraps each form in a QMdiSubWindow; that wrapper is the parentWidget made
        // active further down.
        area->addSubWindow(j.form)->show();
    }
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    Interna &ativa = janelas[1];
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(ativa.form->parentWidget()));
    ativa.campo->setFocus();
    QSignalSpy incluiu(ativa.incluir, &QPushButton::clicked);
    QSignalSpy cancelou(ativa.cancelar, &QPushButton::clicked);
    QSignalSpy outraIncluiu(janelas[0].incluir, &QPushButton::clicked);

    QTest::keyClick(ativa.campo, Qt::Key_I, Qt::AltModifier);
    QTest::keyClick(ativa.campo, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(incluiu.count(), 1);
    EXPECT_EQ(cancelou.count(), 1);
    EXPECT_EQ(outraIncluiu.count(), 0);
    EXPECT_FALSE(imprimir->isVisible());
    EXPECT_FALSE(cadastro->isVisible());

    // A disabled button does not hold its letter: the menu takes it.
    ativa.cancelar->setEnabled(false);
    ativa.campo->setFocus();
    QTest::keyClick(ativa.campo, Qt::Key_C, Qt::AltModifier);
    // Opening the menu through the letter may take a moment, so this polls for up to 2000 ms
    // before failing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cadastro->isVisible(); }, 2000));
    EXPECT_EQ(cancelou.count(), 1);
    // The menu is hidden so the popup does not stay open past the end of the test.
    cadastro->hide();
}
