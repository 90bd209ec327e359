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
#include <QDateTime>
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
#include <pwd.h>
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
// folder and the engine's settings folder lie beside the executables, the latter this user's
// own: no one else may change what the engine loads from it.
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
    return ::lstat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QByteArray conteudo(const QString &caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// isql on database with the environment given (FIREBIRD, FIREBIRD_LOCK), as root or, given
// its setpriv options, as another user; the exit code and the error output.
std::pair<int, QString> consulta(const QString &database, const QProcessEnvironment &ambiente,
                                 const QStringList &usuario = {})
{
    QProcess isql;
    isql.setProcessEnvironment(ambiente);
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

// The environment PreparaAmbienteFirebird sets for programDirectory, the process's own left as
// it was.
QProcessEnvironment AmbienteDe(const QString &programDirectory)
{
    const QByteArray firebird = qgetenv("FIREBIRD");
    const QByteArray travas = qgetenv("FIREBIRD_LOCK");
    const auto restaura = qScopeGuard([&] {
        qputenv("FIREBIRD", firebird);
        qputenv("FIREBIRD_LOCK", travas);
    });
    qunsetenv("FIREBIRD");
    qunsetenv("FIREBIRD_LOCK");
    PreparaAmbienteFirebird(programDirectory);
    return QProcessEnvironment::systemEnvironment();
}

} // namespace

// A copy of the engine's folder that someone else could change (an earlier version made it
// the group's) is put right: the character sets copied again whatever their size and date,
// the links leading to the installed engine, nothing writable but by its owner.
TEST(AmbienteFirebird, PastaDoMotorAlteradaEhRefeita)
{
    QTemporaryDir programa;
    const QString motor = programa.path() + "/firebird";
    AmbienteDe(programa.path());
    const QString copia = motor + "/intl/libfbintl.so";
    const QByteArray original = conteudo(copia);
    ASSERT_FALSE(original.isEmpty());
    const QString plugins = QFileInfo(motor + "/plugins").symLinkTarget();
    ASSERT_FALSE(plugins.isEmpty());

    // As another member of the group could leave it: a library of the same size, newer, and
    // the plugins elsewhere.
    QFile falsa(copia);
    ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
    falsa.write(QByteArray(original.size(), 'x'));
    falsa.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
    falsa.close();
    ASSERT_TRUE(QFile::remove(motor + "/plugins"));
    ASSERT_TRUE(QFile::link(programa.path(), motor + "/plugins"));
    for (const auto &[caminho, direitos] : {std::pair{motor, 02770}, {motor + "/intl", 02770},
                                            {copia, 0660}})
        ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), direitos), 0);

    EXPECT_EQ(AmbienteDe(programa.path()).value("FIREBIRD"), motor);
    EXPECT_EQ(conteudo(copia), original);
    EXPECT_EQ(QFileInfo(motor + "/plugins").symLinkTarget(), plugins);
    EXPECT_EQ(modo(motor), 0755u);
    EXPECT_EQ(modo(motor + "/intl"), 0755u);
    EXPECT_EQ(modo(copia), 0644u);
    EXPECT_EQ(modo(motor + "/firebird.conf"), 0644u);
}

// A settings folder someone else may change is not used: the engine keeps its own settings.
TEST(AmbienteFirebird, PastaDoMotorQueOutrosAlteramNaoEhUsada)
{
    QTemporaryDir programa;
    AmbienteDe(programa.path());
    const QByteArray pasta = QFile::encodeName(programa.path());
    const QString motor = programa.path() + "/firebird";
    ASSERT_EQ(::chmod(pasta.constData(), 0777), 0);
    EXPECT_NE(AmbienteDe(programa.path()).value("FIREBIRD"), motor);

    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user takes root";
    ASSERT_EQ(::chmod(pasta.constData(), 0755), 0);
    const passwd *ninguem = ::getpwnam("nobody");
    ASSERT_NE(ninguem, nullptr);
    ASSERT_EQ(::chown(QFile::encodeName(motor).constData(), ninguem->pw_uid, uid_t(-1)), 0);
    EXPECT_NE(AmbienteDe(programa.path()).value("FIREBIRD"), motor);
}

// Installed, the lock folder beside the executables is the office's, which every member may
// write. The engine run by root follows a link planted among its lock files and hands what
// it names to user firebird: root's programs keep their engine in a folder of root's own and
// hold the database for themselves meanwhile, so a member's engine, with its other lock
// folder, cannot open it at the same time; it opens it once root's has closed it.
TEST(AmbienteFirebird, RootNaoUsaAPastaDeTravasQueOsMembrosAlteram)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "running as root and as a member takes root and setpriv";
    QTemporaryDir compartilhada;
    const QByteArray nome = QFile::encodeName(compartilhada.path());
    const gid_t escritorio = 4242;
    ASSERT_EQ(::chown(nome.constData(), 0, escritorio), 0);
    ASSERT_EQ(::chmod(nome.constData(), 02770), 0);
    const QString travas = compartilhada.path() + "/fblock";
    ASSERT_TRUE(QDir().mkdir(travas));
    ASSERT_EQ(::chmod(QFile::encodeName(travas).constData(), 02770), 0);
    // A member's link where the engine opens its first lock file, to a file only root may write.
    QTemporaryDir deRoot;
    const QString alvo = deRoot.path() + "/senhas";
    QFile protegido(alvo);
    ASSERT_TRUE(protegido.open(QIODevice::WriteOnly));
    protegido.write("root:segredo\n");
    protegido.close();
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(alvo, travas + "/fb_init"));

    const QProcessEnvironment doRoot = AmbienteDe(compartilhada.path());
    EXPECT_EQ(doRoot.value("FIREBIRD_LOCK"), "/run/zorv/fblock");
    EXPECT_EQ(doRoot.value("FIREBIRD"), "/run/zorv/firebird");
    EXPECT_EQ(modo("/run/zorv"), 0700u);
    EXPECT_TRUE(conteudo("/run/zorv/firebird/firebird.conf").contains("\nServerMode = Super\n"));

    TestDatabase modelo;
    const QString banco = compartilhada.path() + "/ZORV.FDB";
    ASSERT_TRUE(QFile::copy(modelo.path(), banco));
    ASSERT_EQ(::chmod(QFile::encodeName(banco).constData(), 0660), 0);
    ASSERT_EQ(::chown(QFile::encodeName(banco).constData(), 0, escritorio), 0);

    // Root's engine holds the database: a member's, as the programs set it up, is told so.
    QProcessEnvironment doMembro = QProcessEnvironment::systemEnvironment();
    doMembro.insert("FIREBIRD_LOCK", travas);
    const QStringList membro = {"--reuid=nobody", "--regid=nogroup",
                                QStringLiteral("--groups=%1").arg(escritorio)};
    QProcess raiz;
    raiz.setProcessEnvironment(doRoot);
    raiz.start("isql-fb", {"-q", "-user", "SYSDBA", banco});
    ASSERT_TRUE(raiz.waitForStarted());
    const QString saida = deRoot.path() + "/saida.txt";
    raiz.write("OUTPUT " + saida.toLocal8Bit() + ";\nSELECT 'aberta' FROM RDB$DATABASE;\nOUTPUT;\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return conteudo(saida).contains("aberta"); }, 30000))
        << raiz.readAllStandardError().toStdString();
    // Nothing of root's engine in the shared lock folder, the planted link left as it was.
    EXPECT_EQ(QDir(travas).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"fb_init"}));
    EXPECT_EQ(QFileInfo(travas + "/fb_init").symLinkTarget(), alvo);
    ASSERT_TRUE(QFile::remove(travas + "/fb_init"));  // the member's own engine needs its own
    const auto [emUso, erroEmUso] = consulta(banco, doMembro, membro);
    EXPECT_NE(emUso, 0);
    EXPECT_TRUE(erroEmUso.contains("Database already opened with engine instance, incompatible "
                                   "with current"))
        << erroEmUso.toStdString();
    raiz.closeWriteChannel();
    ASSERT_TRUE(raiz.waitForFinished(30000));
    EXPECT_EQ(raiz.exitCode(), 0) << raiz.readAllStandardError().toStdString();

    // The file the link named untouched.
    EXPECT_EQ(conteudo(alvo), "root:segredo\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_gid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const auto [membroAbre, erroDoMembro] = consulta(banco, doMembro, membro);
    EXPECT_EQ(membroAbre, 0) << erroDoMembro.toStdString();
}
