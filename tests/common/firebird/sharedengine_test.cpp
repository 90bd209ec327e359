#include "ambientefirebird.h"
#include "connectionsettings.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdservices.h"
#include "firebirdtarget.h"
#include "openconnection.h"
#include "servidormudo.h"
#include "testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ContaPinturas : public QWidget
{
public:
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++pinturas; }
};

} // namespace

// A server that takes the connection and never answers: every connection gives up after the
// time limit with a Portuguese message, and the windows go on painting meanwhile.
TEST(ServidorMudo, ConexoesDesistemNoTempoLimiteEAJanelaPinta)
{
    ServidorMudo mudo;
    FirebirdTarget::setConnectTimeout(2);
    const auto restaura = qScopeGuard([] { FirebirdTarget::setConnectTimeout(15); });
    FirebirdTarget alvo;
    alvo.host = QStringLiteral("127.0.0.1");
    alvo.port = mudo.porta();
    alvo.database = QStringLiteral("/srv/ZORV.FDB");
    alvo.user = QStringLiteral("SYSDBA");
    alvo.password = QStringLiteral("masterkey");
    ConnectionSettings parametros;
    parametros.server = alvo.host;
    parametros.port = QString::number(alvo.port);
    parametros.database = alvo.database;
    parametros.userName = alvo.user;
    parametros.password = alvo.password;

    ContaPinturas janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QTimer repinta;
    QObject::connect(&repinta, &QTimer::timeout, &janela, qOverload<>(&QWidget::update));
    repinta.start(100);

    const std::pair<const char *, std::function<void()>> conexoes[] = {
        {"script connection", [&] { FirebirdConnection conexao(alvo); }},
        {"creation", [&] { FirebirdConnection::createDatabase(alvo); }},
        {"the program's connection", [&] { openConnection(parametros, "servidor-mudo"); }},
    };
    for (const auto &[nome, conecta] : conexoes) {
        SCOPED_TRACE(nome);
        const int antes = janela.pinturas;
        QElapsedTimer relogio;
        relogio.start();
        try {
            conecta();
            ADD_FAILURE() << "connected to a server that never answers";
        } catch (const FirebirdError &e) {
            EXPECT_EQ(e.cause(), FirebirdError::Cause::NoAnswer) << e.what();
            EXPECT_EQ(e.message(), "O servidor 127.0.0.1 não respondeu em 2 segundos.");
        }
        EXPECT_LT(relogio.elapsed(), 10000);
        EXPECT_GE(janela.pinturas - antes, 5);
    }
    EXPECT_FALSE(QSqlDatabase::contains("servidor-mudo"));

    // The services (backup and restore) give up too, and say so.
    QElapsedTimer relogio;
    relogio.start();
    try {
        FirebirdServices::backup(alvo, "/srv/copia.bck", {});
        ADD_FAILURE() << "backed up through a server that never answers";
    } catch (const FirebirdError &e) {
        EXPECT_EQ(e.cause(), FirebirdError::Cause::NoAnswer) << e.what();
        EXPECT_EQ(e.message(), "connection rejected by remote interface");
    }
    EXPECT_LT(relogio.elapsed(), 10000);
}

// The embedded engine runs in its shared mode: another program (isql here) works on a file
// this process holds open. A program that holds a file for itself alone makes the open fail
// with a Portuguese message that says so.
TEST(MotorCompartilhado, DoisProcessosNaMesmaBaseEmbutida)
{
    TestDatabase banco;
    const FirebirdTarget alvo = FirebirdTarget::fromSettings(banco.settings());
    FirebirdConnection(alvo).execute("CREATE TABLE DOIS (X INTEGER)");
    {
        QSqlDatabase aberta = banco.open(QStringLiteral("motor-compartilhado"));
        QProcess isql;
        isql.start("isql-fb", {"-q", "-user", "SYSDBA", banco.path()});
        ASSERT_TRUE(isql.waitForStarted());
        isql.write("INSERT INTO DOIS VALUES (7);\nCOMMIT;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(30000));
        EXPECT_EQ(isql.exitCode(), 0);
        EXPECT_EQ(isql.readAllStandardError(), "");
        QSqlQuery query(aberta);
        ASSERT_TRUE(query.exec("SELECT X FROM DOIS"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 7);
        query.finish();
        aberta.close();
    }

    // An engine in its default mode, as started without the programs' settings, keeps the
    // file to itself.
    TestDatabase outra;
    QProcess exclusivo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove("FIREBIRD");
    exclusivo.setProcessEnvironment(ambiente);
    exclusivo.start("isql-fb", {"-q", "-user", "SYSDBA", outra.path()});
    ASSERT_TRUE(exclusivo.waitForStarted());
    // Its output to a pipe is held back: the answer goes to a file, closed once written.
    const QString saida = QFileInfo(outra.path()).dir().filePath("saida.txt");
    exclusivo.write("OUTPUT " + saida.toLocal8Bit()
                    + ";\nSELECT 'aberta' FROM RDB$DATABASE;\nOUTPUT;\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile arquivo(saida);
            return arquivo.open(QIODevice::ReadOnly) && arquivo.readAll().contains("aberta");
        },
        30000))
        << exclusivo.readAllStandardError().toStdString();
    try {
        openConnection(outra.settings(), "motor-exclusivo");
        ADD_FAILURE() << "opened a file another engine holds";
    } catch (const FirebirdError &e) {
        EXPECT_EQ(e.cause(), FirebirdError::Cause::InUse);
        EXPECT_EQ(e.message(), "A base de dados " + outra.path()
                                   + " está aberta por outro programa e não pode ser usada agora.");
    }
    exclusivo.closeWriteChannel();
    EXPECT_TRUE(exclusivo.waitForFinished(30000));
}

// The settings routine of every program: variables already set are kept; otherwise the lock
// folder and the engine's settings folder lie beside the executables.
TEST(AmbienteFirebird, PastasDoMotorCompartilhado)
{
    const QByteArray firebird = qgetenv("FIREBIRD");
    const QByteArray travas = qgetenv("FIREBIRD_LOCK");
    const auto restaura = qScopeGuard([&] {
        qputenv("FIREBIRD", firebird);
        qputenv("FIREBIRD_LOCK", travas);
    });
    QTemporaryDir programa;
    qunsetenv("FIREBIRD");
    qunsetenv("FIREBIRD_LOCK");
    PreparaAmbienteFirebird(programa.path());

    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), programa.path() + "/fblock");
    EXPECT_TRUE(QFileInfo(programa.path() + "/fblock").isDir());
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), programa.path() + "/firebird");
    QFile conf(programa.path() + "/firebird/firebird.conf");
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("\nServerMode = SuperClassic\n"));
    EXPECT_TRUE(QFileInfo::exists(programa.path() + "/firebird/intl/fbintl.conf"));

    qputenv("FIREBIRD", "/opt/outro");
    qputenv("FIREBIRD_LOCK", "/var/lock/outro");
    PreparaAmbienteFirebird(programa.path());
    EXPECT_EQ(qgetenv("FIREBIRD"), "/opt/outro");
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), "/var/lock/outro");
}

namespace {

mode_t modo(const QString &caminho)
{
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

gid_t grupo(const QString &caminho)
{
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_gid : gid_t(-1);
}

// isql on database with the engine folders in the environment, as root or, given its
// setpriv options, as another user; the exit code and the error output.
std::pair<int, QString> consulta(const QString &database, const QStringList &usuario = {})
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::SeparateChannels);
    const QStringList comando = {"isql-fb", "-q", "-user", "SYSDBA", database};
    if (usuario.isEmpty())
        isql.start(comando.first(), comando.mid(1));
    else
        isql.start("setpriv", usuario + comando);
    if (!isql.waitForStarted())
        return {-1, "not started"};
    isql.write("SELECT COUNT(*) FROM RDB$DATABASE;\n");
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000))
        return {-1, "did not end"};
    return {isql.exitCode(), QString::fromUtf8(isql.readAllStandardError())};
}

} // namespace

// Installed, the programs' folder links the engine's folders into the office's shared folder
// (set-group-ID, of the office's group): whoever starts first, what the programs and the
// engine make there stays the group's.
TEST(AmbienteFirebird, PastasCompartilhadasFicamDoGrupoSejaQuemForOPrimeiro)
{
    const QByteArray firebird = qgetenv("FIREBIRD");
    const QByteArray travas = qgetenv("FIREBIRD_LOCK");
    const auto restaura = qScopeGuard([&] {
        qputenv("FIREBIRD", firebird);
        qputenv("FIREBIRD_LOCK", travas);
    });
    QTemporaryDir compartilhada;
    const QByteArray nome = QFile::encodeName(compartilhada.path());
    // A group the test's user is in (root: any), as the office's.
    const gid_t escritorio = ::geteuid() == 0 ? 4242 : ::getegid();
    ASSERT_EQ(::chown(nome.constData(), uid_t(-1), escritorio), 0);
    ASSERT_EQ(::chmod(nome.constData(), 02770), 0);
    qunsetenv("FIREBIRD");
    qunsetenv("FIREBIRD_LOCK");
    PreparaAmbienteFirebird(compartilhada.path());

    // Folders the group may write, handing their group down; files the group may rewrite.
    const QString intl = compartilhada.path() + "/firebird/intl";
    for (const QString &pasta : {compartilhada.path() + "/fblock",
                                 compartilhada.path() + "/firebird", intl}) {
        EXPECT_EQ(modo(pasta), 02770u) << pasta.toStdString();
        EXPECT_EQ(grupo(pasta), escritorio) << pasta.toStdString();
    }
    const QStringList copias = QDir(intl).entryList(QDir::Files);
    ASSERT_FALSE(copias.isEmpty());
    for (const QString &arquivo : copias + QStringList{"../firebird.conf"})
        EXPECT_EQ(modo(intl + "/" + arquivo), 0660u) << arquivo.toStdString();

    // The engine run by root makes its lock files user and group firebird's: a member of
    // the office opens the database after it all the same.
    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "running as another user takes root and setpriv";
    TestDatabase modelo;
    const QString banco = compartilhada.path() + "/ZORV.FDB";
    ASSERT_TRUE(QFile::copy(modelo.path(), banco));
    ASSERT_EQ(::chmod(QFile::encodeName(banco).constData(), 0660), 0);
    const auto [raiz, erroRaiz] = consulta(banco);
    ASSERT_EQ(raiz, 0) << erroRaiz.toStdString();
    const auto [membro, erroMembro] = consulta(
        banco, {"--reuid=nobody", "--regid=nogroup", QStringLiteral("--groups=%1").arg(escritorio)});
    EXPECT_EQ(membro, 0) << erroMembro.toStdString();
    EXPECT_TRUE(erroMembro.isEmpty()) << erroMembro.toStdString();
}
