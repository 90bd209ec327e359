#include "formkeys.h"
#include "recordingplatform.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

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
    FormKeys::attach(&form.window)->enterAsTab();
    QSignalSpy okClicado(form.ok, &QPushButton::clicked);

    QTest::keyClick(form.primeiro, Qt::Key_Return);
    EXPECT_TRUE(form.segundo->hasFocus());
    QTest::keyClick(form.segundo, Qt::Key_Enter);
    EXPECT_TRUE(form.ok->hasFocus());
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

    QTest::keyClick(form.primeiro, Qt::Key_Escape);
    EXPECT_EQ(cancelado.count(), 1);
    form.cancelar->setEnabled(false);
    QTest::keyClick(form.primeiro, Qt::Key_Escape);
    EXPECT_EQ(cancelado.count(), 1);

    QTest::keyClick(form.primeiro, Qt::Key_F2);
    EXPECT_EQ(f2, 1);
    form.segundo->setFocus();
    QTest::keyClick(form.segundo, Qt::Key_F1);
    QTest::keyClick(form.segundo, Qt::Key_F5);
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
    FormKeys::attach(&form.window)->cancelButton(form.cancelar);  // no Enter as Tab
    QTest::keyClick(form.primeiro, Qt::Key_Return);
    EXPECT_TRUE(form.primeiro->hasFocus());
    QTest::keyClick(form.primeiro, Qt::Key_F1);
    EXPECT_TRUE(RecordingPlatform::instance().takeCalls().isEmpty());
}
