// A server that goes away and comes back while the program runs: a server of the test's own,
// stopped and started again, with the program's windows on it.
#include "programtest.h"

#include "fCobranca.h"
#include "fHistoric.h"
#include "openconnection.h"
#include "programa.h"
#include "servidorproprio.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString perdida = QStringLiteral("O registro não foi gravado!\nA conexão com o servidor foi perdida");

class ServidorVoltaTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        TestDatabase::createFromScripts(servidor.target(caminho));
        servidor.settings(caminho).write(Programa::arquivoIni());
        for (const QString &sql : {QStringLiteral("INSERT INTO PSWZORV (SENHAUSUARIO, NOMEUSUARIO, NIVELUSUARIO) "
                                                  "VALUES ('ABC123', 'ANA', 'Funcional')"),
                                   QStringLiteral("INSERT INTO CLIENTES (CODIGO, RAZAOSOC) VALUES ('ALF', 'ALFA')"),
                                   QStringLiteral("INSERT INTO HISTORIC (CODIGO_HIS, HISTORICO) VALUES ('01', 'XEROX')")})
            EXPECT_EQ(executa(sql), QString());
        entra(QStringLiteral("ANA"), QStringLiteral("ABC123"));
    }

    // A statement of another user's, on a connection of its own; the engine's error, if any.
    QString executa(const QString &sql)
    {
        const QString nome = QStringLiteral("outro-usuario");
        QString erro;
        {
            QSqlDatabase db = openConnection(servidor.settings(caminho), nome);
            QSqlQuery query(db);
            QStringList linhas;
            if (!query.exec(sql))
                erro = query.lastError().text();
            while (query.next())
                linhas.append(query.value(0).toString());
            m_lidas = linhas;
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        return erro;
    }
    QStringList le(const QString &sql)
    {
        EXPECT_EQ(executa(sql), QString());
        return m_lidas;
    }

    // The one box of a refused save: its text begins with what is expected.
    static void recusada(const QString &inicio)
    {
        const QStringList t = textos();
        ASSERT_EQ(t.size(), 1) << t.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(t[0].startsWith(inicio)) << t[0].toStdString();
    }

    ServidorProprio servidor;
    QString caminho = servidor.arquivo(QStringLiteral("zorv.fdb"));
    QStringList m_lidas;
};

} // namespace

TEST_F(ServidorVoltaTest, ANewBillTypedWhileTheServerIsDownIsSavedWhenItComesBack)
{
    menu->Cobrana1Click();
    ASSERT_NE(F_Cobranca, nullptr);
    const auto w = [](const char *nome) { return controle(F_Cobranca, nome); };
    const auto edit = [](const char *nome) { return controle<QLineEdit>(F_Cobranca, nome); };
    clica(w("ButIncluir"));
    edit("EditCOD_CLI")->setText(QStringLiteral("ALF"));
    controle<QComboBox>(F_Cobranca, "ComboBoxMES")->setEditText(QStringLiteral("Março"));
    edit("EditANO")->setText(QStringLiteral("2024"));
    edit("DBEditPAGINA")->setFocus();
    clica(w("DBEditOBS1"));
    digita(QStringLiteral("PAGO"));

    servidor.para();
    clica(w("ButGravar"));
    recusada(perdida);
    EXPECT_EQ(edit("EditCOD_CLI")->text(), QStringLiteral("ALF"));  // the entry is kept
    EXPECT_EQ(edit("DBEditOBS1")->text(), QStringLiteral("PAGO"));
    // While it is still down, each try says so again.
    clica(w("ButGravar"));
    recusada(perdida);

    servidor.inicia();
    clica(w("ButGravar"));
    EXPECT_EQ(textos(), QStringList());
    EXPECT_FALSE(w("ButGravar")->isEnabled());
    EXPECT_EQ(le(QStringLiteral("SELECT COD_CLI || ' ' || PAGINA || ' ' || OBS1 FROM COBRANCA")),
              QStringList{QStringLiteral("ALF 000001 PAGO")});
}

TEST_F(ServidorVoltaTest, AfterTheServerCameBackTheNextActionReconnects)
{
    menu->Histricos1Click();
    ASSERT_NE(F_Historic, nullptr);
    const auto w = [](const char *nome) { return controle(F_Historic, nome); };
    auto *descricao = controle<QLineEdit>(F_Historic, "EditHISTORICO");
    // A save before: its statement is kept prepared on the connection that is then lost.
    clica(w("ButEditar"));
    descricao->setText(QStringLiteral("XEROX A4"));
    clica(w("ButGravar"));
    ASSERT_EQ(textos(), QStringList());

    servidor.para();
    servidor.inicia();
    clica(w("ButEditar"));  // the record read again finds the connection lost
    recusada(QStringLiteral("A conexão com o servidor foi perdida"));
    clica(w("ButEditar"));
    EXPECT_EQ(textos(), QStringList());
    descricao->setText(QStringLiteral("XEROX A3"));
    clica(w("ButGravar"));
    EXPECT_EQ(textos(), QStringList());
    EXPECT_EQ(le(QStringLiteral("SELECT HISTORICO FROM HISTORIC")), QStringList{QStringLiteral("XEROX A3")});
}
