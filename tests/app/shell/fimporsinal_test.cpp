// The end of the desktop session on the real programs: zorv and kelvanor, copied into a
// folder of their own beside their Kelvanor.ini, run on the offscreen platform and worked by
// a probe plugin (sondafim.cpp) up to a moment of use; then the session's signal comes.
#include "connectionsettings.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class FimPorSinalTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    void TearDown() override
    {
        if (processo.state() != QProcess::NotRunning) {
            processo.kill();
            processo.waitForFinished();
        }
    }

    // Starts the program (copied once into the test's folder) with the probe.
    void inicia(const QString &programa, const QStringList &variaveis = {})
    {
        const QString copia = pasta.filePath(programa);
        if (!QFile::exists(copia))
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZORV_BIN_DIR "/") + programa, copia));
        QFile::remove(registro());
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        ambiente.insert("QT_PLUGIN_PATH", ZORV_SONDA_FIM_DIR);
        ambiente.insert("QT_QPA_GENERIC_PLUGINS", "zorvsondafim");
        ambiente.insert("ZORV_FIM_REGISTRO", registro());
        for (const QString &variavel : variaveis)
            ambiente.insert(variavel.section('=', 0, 0), variavel.section('=', 1));
        processo.setProcessEnvironment(ambiente);
        processo.start(copia, {});
        ASSERT_TRUE(processo.waitForStarted());
    }

    QString registro() const { return pasta.filePath("registro.txt"); }

    QStringList linhas() const
    {
        QFile arquivo(registro());
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Waits for the probe to write linha, while the program runs (a minute at most).
    bool espera(const QString &linha)
    {
        QTest::qWaitFor([&] { return linhas().contains(linha)
                                  || processo.state() == QProcess::NotRunning; },
                        60000);
        return linhas().contains(linha);
    }

    std::string relato()
    {
        return (linhas().join('\n') + '\n' + QString::fromLocal8Bit(processo.readAllStandardError()))
            .toStdString();
    }

    // Sends the signal; true when the program has ended within a few seconds.
    bool encerra(int sinal)
    {
        ::kill(static_cast<pid_t>(processo.processId()), sinal);
        return processo.waitForFinished(5000);
    }

    QTemporaryDir pasta;
    QProcess processo;
};

TEST_F(FimPorSinalTest, ZorvEmUsoTerminaSemPerderOQueGravouNemGuardarOQueDigitava)
{
    TestDatabase banco;
    {
        QSqlDatabase db = banco.open();
        QSqlQuery usuario(db);
        ASSERT_TRUE(usuario.exec("INSERT INTO PSWZORV (SENHAUSUARIO, NOMEUSUARIO, NIVELUSUARIO) "
                                 "VALUES ('ABC123', 'ANA', 'Gerencial')"));
        db.commit();
        db.close();
    }
    banco.settings().write(pasta.filePath("Kelvanor.ini"));

    inicia("zorv", {"ZORV_FIM_USUARIO=ANA", "ZORV_FIM_SENHA=ABC123"});
    // Logged in, one history code saved, a second one typed and the save refused: the
    // program waits on its box, inside the save's handler.
    ASSERT_TRUE(espera("caixa|Necessário informar o Código do Histórico!")) << relato();
    ASSERT_TRUE(encerra(SIGTERM)) << relato();
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 0) << relato();

    QSqlDatabase db = banco.open();
    QSqlQuery historicos(db);
    ASSERT_TRUE(historicos.exec("SELECT HISTORICO FROM HISTORIC"));
    QStringList gravados;
    while (historicos.next())
        gravados << historicos.value(0).toString();
    EXPECT_EQ(gravados, QStringList({"GRAVADO"}));
    // Nobody but this connection is attached: the program left the database closed.
    QSqlQuery conexoes(db);
    ASSERT_TRUE(conexoes.exec("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                              "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    ASSERT_TRUE(conexoes.next());
    EXPECT_EQ(conexoes.value(0).toInt(), 0);
}

TEST_F(FimPorSinalTest, KelvanorTerminaSemGravarOQueFoiDigitado)
{
    const QByteArray ini = "DriverID=FB\r\nDatabase=/srv/ZORV.FDB\r\nPort=3050\r\nServer=servidor\r\n"
                           "User_Name=SYSDBA\r\nPassword=segredo\r\n";
    QFile arquivo(pasta.filePath("Kelvanor.ini"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(ini);
    arquivo.close();

    for (const int sinal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sinal);
        inicia("kelvanor");
        ASSERT_TRUE(espera("pronto")) << relato();
        ASSERT_TRUE(encerra(sinal)) << relato();
        EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(processo.exitCode(), 0) << relato();
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(arquivo.readAll(), ini);
        arquivo.close();
    }
}

} // namespace
