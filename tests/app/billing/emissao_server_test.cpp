// The issuance against the Firebird server, where the program's connection can be lost in
// the middle of a run: the server cuts it, as when it stops or the network fails; the next
// action connects again.
#include "programtest.h"

#include "dataset.h"
#include "fEmissao.h"
#include "fTabelas.h"
#include "openconnection.h"
#include "programa.h"
#include "testserver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

class EmissaoServidorTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        TestDatabase::createFromScripts(servidor.target(caminho));
        servidor.settings(caminho).write(Programa::arquivoIni());
        conexao = openConnection(servidor.settings(caminho), QStringLiteral("outro-usuario"));
        executa(QStringLiteral("INSERT INTO PSWZORV (SENHAUSUARIO, NOMEUSUARIO, NIVELUSUARIO) "
                               "VALUES ('ABC123', 'ANA', 'Funcional')"));
        for (const char *codigo : {"ALF", "BET", "CAS"})
            executa(QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC) VALUES ('%1', 'CLIENTE %1')")
                        .arg(QString::fromLatin1(codigo)));
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        conexao.close();
        conexao = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("outro-usuario"));
    }

    void executa(const QString &sql)
    {
        QSqlQuery query(conexao);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }

    QStringList gravadas()
    {
        QSqlQuery query(conexao);
        query.exec(QStringLiteral("SELECT COD_CLI || ' ' || PAGINA FROM COBRANCA ORDER BY PAGINA"));
        QStringList contas;
        while (query.next())
            contas.append(query.value(0).toString());
        return contas;
    }

    TestServer servidor;
    QString caminho = servidor.filePath(QStringLiteral("zorv.fdb"));
    QSqlDatabase conexao;
};

} // namespace

TEST_F(EmissaoServidorTest, ALostConnectionStopsTheRunKeepingTheBillsWritten)
{
    entra(QStringLiteral("ANA"), QStringLiteral("ABC123"));
    menu->Emisso1Click();
    ASSERT_NE(F_Emissao, nullptr);
    QApplication::setActiveWindow(F_Emissao);
    // Once the first client is done, the server drops the program's connection.
    bool cortada = false;
    QObject::connect(controle<QProgressBar>(F_Emissao, "Gauge1"), &QProgressBar::valueChanged, F_Emissao, [&](int valor) {
        if (valor != 1 || cortada)
            return;
        cortada = true;
        executa(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                               "AND MON$SYSTEM_FLAG = 0"));
    });
    controle<QComboBox>(F_Emissao, "ComboBoxMES")->setEditText(QStringLiteral("Março"));
    controle<QLineEdit>(F_Emissao, "EditANO")->setText(QStringLiteral("2024"));
    ScriptedDialogs::instance().answerQuestion(true);
    controle<QPushButton>(F_Emissao, "ButEmitir")->click();

    const QList<ScriptedDialogs::Box> caixa = caixas();
    ASSERT_EQ(caixa.size(), 2);
    EXPECT_TRUE(caixa[1].text.startsWith(QStringLiteral(
        "Emissão suspensa! Problemas na gravação de registro no arquivo de Cobrança.\n"
        "A conexão com o servidor foi perdida")))
        << caixa[1].text.toStdString();
    EXPECT_EQ(caixa[1].icon, Dialogs::Icon::Error);
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("ALF 000001")});  // none half-written
    // The window stays usable: its buttons answer, and the next action connects again: a
    // run of the same month bills the others.
    EXPECT_FALSE(F_Emissao->EmissaoAtiva());
    EXPECT_TRUE(controle(F_Emissao, "ButEmitir")->isEnabled());
    ScriptedDialogs::instance().answerQuestion(true);
    controle<QPushButton>(F_Emissao, "ButEmitir")->click();
    EXPECT_EQ(textos().size(), 1);  // the question only
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("ALF 000001"), QStringLiteral("BET 000002"),
                                       QStringLiteral("CAS 000003")}));
}
