// The moments the login benchmark reads from the program: OK pressed, then the main window
// on the display, each written once, in that order.
#include "marcadelogin.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(MarcaDeLogin, WritesOkThenTheMainWindowOnceEach)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("marcas"));
    qputenv("ZORV_MARCA_LOGIN", QFile::encodeName(arquivo));
    QWidget senha;
    auto *ok = new QPushButton(&senha);
    ok->setObjectName(QStringLiteral("ButOK"));
    QWidget principal;
    MarcaDeLogin::instala(&senha, &principal);
    qunsetenv("ZORV_MARCA_LOGIN");

    senha.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&senha));
    ok->click();
    senha.hide();
    // Shown, hidden and shown again: only the first appearance is the login's end.
    for (int vez = 0; vez < 2; ++vez) {
        principal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
        principal.hide();
    }
    ok->click();

    QFile marcas(arquivo);
    ASSERT_TRUE(marcas.open(QIODevice::ReadOnly));
    QList<QList<QByteArray>> linhas;
    for (const QByteArray &linha : marcas.readAll().split('\n')) {
        // Whether the offscreen platform activates the login window is its own affair.
        if (!linha.isEmpty() && !linha.startsWith("senha "))
            linhas.append(linha.split(' '));
    }
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].value(0), "ok");
    ASSERT_EQ(linhas[1].value(0), "principal");
    ASSERT_EQ(linhas[1].size(), 4);  // clock, CPU, resident set
    EXPECT_GE(linhas[1][1].toLongLong(), linhas[0][1].toLongLong());
    EXPECT_GE(linhas[1][2].toLongLong(), linhas[0][2].toLongLong());
    EXPECT_GT(linhas[1][3].toLongLong(), 0);
}
