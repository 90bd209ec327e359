/*
 * Drives the configurator window against a running Firebird server, so each creation or script run
 * is checked against what the server really holds. Each test fills the connection fields for a
 * database in the server's folder and clicks ButCriar (create) or ButSQL (run scripts). It then
 * checks the scripted message boxes, the collected status lines, the settings file and the
 * window's state. conteudoDe reads the result back through a connection of its own, separate from
 * the window's. Databases that must exist beforehand are made and seeded through
 * FirebirdConnection before the window is opened.
 */
#include "fTabelas.h"
#include "schema.h"
#include "kelvanorfixture.h"

#include "firebirdconnection.h"
#include "openconnection.h"
#include "testserver.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using Box = ScriptedDialogs::Box;

namespace {

// The tables and the default character set of a database, read through the server.
struct Conteudo {
    // User tables only, in name order; TRIM is needed because the system tables keep names in
    // fixed-width CHAR columns, padded with blanks.
    QStringList tabelas;
    QString charset;
};

// Opens a connection of its own, runs two queries, then closes and unregisters it, so nothing
// stays attached to the database afterwards.
Conteudo conteudoDe(const TestServer &server, const QString &path)
{
    // Every call registers a new connection name, for example "kelvanor-verifica-2" on the second
    // call, so it never meets a name still registered with Qt.
    static int conexoes = 0;
    const QString nome = QStringLiteral("kelvanor-verifica-%1").arg(++conexoes);
    Conteudo conteudo;
    {
        // The database and query live inside this block so that both are destroyed before
        // removeDatabase below; Qt warns if a connection is removed while still in use.
        QSqlDatabase db = openConnection(server.settings(path), nome);
        QSqlQuery query(db);
        // System relations carry a nonzero RDB$SYSTEM_FLAG; user tables may carry 0 or null, hence
        // the COALESCE.
        EXPECT_TRUE(query.exec("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
        while (query.next())
            conteudo.tabelas << query.value(0).toString();
        EXPECT_TRUE(query.exec("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
        // With no row the charset stays empty, which fails the tests that expect WIN1252.
        if (query.next())
            conteudo.charset = query.value(0).toString();
        db.close();
    }
    // Runs only after the block has ended, once no QSqlDatabase or QSqlQuery for this name is
    // left.
    QSqlDatabase::removeDatabase(nome);
    return conteudo;
}

} // namespace

// Adds a TestServer to the window fixture; its folder is where the databases of these tests are
// created and where they are read back.
class KelvanorServerTest : public KelvanorTest
{
protected:
    // The fields as a user of the local server fills them, the database in the server's
    // folder.
    void preencheServidor(const QString &nome, const QString &porta = {}) const
    {
        // An empty porta means the server's real port; a test passes another one to make the
        // connection fail.
        preenche(server.directory(), nome, TestServer::host(),
                 porta.isEmpty() ? QString::number(TestServer::port()) : porta,
                 TestServer::user(), TestServer::password());
    }

    // Full path of a database in the server's folder, as the window is expected to write it to
    // EditBASE_ATUAL and the settings file.
    QString caminho(const QString &nome) const { return server.filePath(nome); }

    // The status line of a settings save; a successful create is expected to log it twice before
    // its own success line.
    const QString gravado = QStringLiteral("Dados de configuração gravados no arquivo Kelvanor.ini!");
    TestServer server;
};

// A new database is created empty with WIN1252 as its default charset, the window points at it,
// and it stays open for the next action.
TEST_F(KelvanorServerTest, GerarCriaABaseNoServidor)
{
    abreSemIni();
    preencheServidor("NOVA.FDB");

    clica("ButCriar");

    EXPECT_TRUE(dialogos().isEmpty());
    EXPECT_EQ(status, QStringList({gravado, gravado, "Base de dados criada com sucesso!"}));
    const Conteudo conteudo = conteudoDe(server, caminho("NOVA.FDB"));
    EXPECT_TRUE(conteudo.tabelas.isEmpty());
    EXPECT_EQ(conteudo.charset, "WIN1252");
    EXPECT_EQ(edit("EditBASE_ATUAL")->text(), caminho("NOVA.FDB"));
    // Each settings line ends in CRLF, so the check includes the "\r\n" to match the whole
    // Database line.
    EXPECT_TRUE(leIni().contains("Database=" + caminho("NOVA.FDB").toLocal8Bit() + "\r\n"));
    // The window stays open for the scripts, ready for the next action.
    EXPECT_FALSE(janela->encerrado());
    // The status label is hidden again once the action has ended.
    EXPECT_FALSE(controle<QLabel>("LabelSTATUS")->isVisibleTo(janela.get()));
    EXPECT_TRUE(controle<QPushButton>("ButSQL")->isEnabled());
}

// An existing database brings a replace question: No keeps its table, Yes recreates it empty.
TEST_F(KelvanorServerTest, BaseExistentePerguntaNaoMantemSimSubstitui)
{
    FirebirdConnection::createDatabase(server.target(caminho("ZORV.FDB")));
    FirebirdConnection(server.target(caminho("ZORV.FDB"))).execute("CREATE TABLE MARCA (X INTEGER)");
    abreSemIni();
    preencheServidor("ZORV.FDB");
    const QString pergunta =
        "Base de dados ZORV.FDB já existe neste diretório. Deseja substituí-la?";

    // The scripted answer must be set before the click, since the question is asked during it.
    dialogos().answerQuestion(false);
    clica("ButCriar");
    QList<Box> caixas = dialogos().takeBoxes();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].text, pergunta);
    // The replace question defaults to No, so an accidental Enter keeps the data.
    EXPECT_FALSE(caixas[0].defaultYes);
    EXPECT_EQ(conteudoDe(server, caminho("ZORV.FDB")).tabelas, QStringList({"MARCA"}));
    // The settings already name the existing database.
    EXPECT_TRUE(leIni().contains("Database=" + caminho("ZORV.FDB").toLocal8Bit() + "\r\n"));
    // With No only one save is logged and no success line, so the settings are written before the
    // question is asked.
    EXPECT_EQ(status, QStringList({gravado}));

    status.clear();
    dialogos().answerQuestion(true);
    clica("ButCriar");
    caixas = dialogos().takeBoxes();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].text, pergunta);
    EXPECT_EQ(status, QStringList({gravado, gravado, "Base de dados criada com sucesso!"}));
    // After Yes the MARCA table is gone: the file was really replaced, not reopened.
    EXPECT_EQ(conteudoDe(server, caminho("ZORV.FDB")).tabelas, QStringList());
    EXPECT_FALSE(janela->encerrado());
}

// Two ways the server refuses a create; both must leave no file and a window with its buttons and
// fields still enabled.
TEST_F(KelvanorServerTest, GerarQueOServidorRecusaDeixaAJanelaUtilizavel)
{
    abreSemIni();
    const struct {
        const char *caso;
        QString porta;
        QString senha;
    } casos[] = {
        // The port of the field is the one used: nothing listens there.
        {"porta sem servidor", "3059", TestServer::password()},
        {"senha errada", QString::number(TestServer::port()), "errada-" + TestServer::password()},
    };
    // Each pass clears status first so its expectations see only this attempt.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        status.clear();
        preencheServidor("RECUSADA.FDB", caso.porta);
        edit("EditPASSWORD")->setText(caso.senha);
        clica("ButCriar");

        const QList<Box> caixas = dialogos().takeBoxes();
        ASSERT_EQ(caixas.size(), 1);
        // The title includes its trailing space, as the window shows it.
        EXPECT_EQ(caixas[0].title, "Erro ");
        EXPECT_EQ(caixas[0].text, "Não foi possível criar a base de dados!");
        EXPECT_EQ(status, QStringList({gravado, gravado}));
        EXPECT_FALSE(QFile::exists(caminho("RECUSADA.FDB")));
        EXPECT_FALSE(janela->encerrado());
        EXPECT_TRUE(controle<QPushButton>("ButCriar")->isEnabled());
        EXPECT_TRUE(controle<QWidget>("EditPORT")->isEnabled());
    }
}

// Needs root and a system user named firebird, because the server folder is handed to that user's
// group.
TEST_F(KelvanorServerTest, GerarCriaODiretorioQueFalta)
{
    const passwd *firebird = ::getpwnam("firebird");
    if (::geteuid() != 0 || !firebird)
        GTEST_SKIP() << "giving the server's folder to group firebird takes root";
    abreSemIni();
    preencheServidor("DB.FDB");
    const QString novo = server.directory() + "/novo";
    edit("EditPATH")->setText(novo);

    // The folder made here is the group's (2770) of the folder above, when that one hands
    // its group down: the server's user writes in it through its group.
    const QByteArray servidor = QFile::encodeName(server.directory());
    // The server folder goes to group firebird with mode 02770; the folder made inside it then
    // inherits that group through set-group-ID, and the server can write the database there.
    ASSERT_EQ(::chown(servidor.constData(), firebird->pw_uid, firebird->pw_gid), 0);
    ASSERT_EQ(::chmod(servidor.constData(), 02770), 0);
    dialogos().answerQuestion(true);
    clica("ButCriar");

    // Only the create-folder question appears; no error follows.
    EXPECT_EQ(dialogos().takeTexts(), QStringList({"Diretório inexistente! Deseja criá-lo?"}));
    EXPECT_EQ(status.last(), "Base de dados criada com sucesso!");
    EXPECT_EQ(conteudoDe(server, novo + "/DB.FDB").charset, "WIN1252");
}

// Runs only the checked scripts, each file on its own, so a failing file does not stop the later
// ones.
TEST_F(KelvanorServerTest, ExecutarRodaOsMarcadosCadaUmPorSi)
{
    FirebirdConnection::createDatabase(server.target(caminho("ZORV.FDB")));
    ConnectionSettings ini = server.settings(caminho("ZORV.FDB"));
    ini.write(arquivoIni());
    QTemporaryDir pasta;
    // In name order: 02 is unchecked; 03 fails because A already exists; 04 holds two statements
    // and fails, leaving neither D1 nor D2; 05 spans lines and carries an accented default.
    const std::pair<const char *, QByteArray> arquivos[] = {
        {"01_a.sql", "CREATE TABLE A (X INTEGER)"},
        {"02_desmarcado.sql", "CREATE TABLE B (X INTEGER)"},
        {"03_falha.sql", "CREATE TABLE A (X INTEGER)"},
        {"04_duas.sql", "CREATE TABLE D1 (X INTEGER);\nCREATE TABLE D2 (X INTEGER);\n"},
        {"05_c.sql", "CREATE TABLE C (\n  NOME VARCHAR(10) DEFAULT 'Ação'\n)\n"},
    };
    for (const auto &[nome, texto] : arquivos)
        escreveArquivo(pasta.filePath(nome), texto);
    abre();
    EXPECT_TRUE(dialogos().isEmpty());
    preencheServidor("ZORV.FDB");
    edit("DirectoryEdit1")->setText(pasta.path());
    ASSERT_EQ(scripts()->count(), 5);
    // Item 1 is 02_desmarcado.sql in the name-ordered list.
    scripts()->item(1)->setCheckState(Qt::Unchecked);
    auto *barra = controle<QProgressBar>("Gauge1");
    // Records every value the progress bar takes during the run.
    QSignalSpy progresso(barra, &QProgressBar::valueChanged);

    clica("ButSQL");

    EXPECT_TRUE(dialogos().isEmpty());
    EXPECT_EQ(status, QStringList({
                          gravado,
                          "Base de dados aberta com sucesso!",
                          "Executando o script SQL do arquivo 01_a.sql...",
                          " Arquivo 01_a.sql executado com sucesso!",
                          "Executando o script SQL do arquivo 03_falha.sql...",
                          "Não foi possível executar o script SQL do arquivo 03_falha.sql",
                          "Executando o script SQL do arquivo 04_duas.sql...",
                          "Não foi possível executar o script SQL do arquivo 04_duas.sql",
                          "Executando o script SQL do arquivo 05_c.sql...",
                          " Arquivo 05_c.sql executado com sucesso!",
                          "Processo concluído!",
                      }));
    QList<int> valores;
    for (const QList<QVariant> &sinal : progresso)
        valores << sinal.at(0).toInt();
    // Five steps for five files: the bar advances past the unchecked file as well, so it ends at
    // its maximum.
    EXPECT_EQ(valores, QList<int>({1, 2, 3, 4, 5}));  // the unmarked one moves it too
    EXPECT_EQ(barra->maximum(), 5);
    // Only A and C exist: B was unchecked, the second A failed, and D1 and D2 were not created.
    EXPECT_EQ(conteudoDe(server, caminho("ZORV.FDB")).tabelas, QStringList({"A", "C"}));
    // Running the scripts ends the window once, whatever the outcome of each file.
    EXPECT_TRUE(janela->encerrado());
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(controle<QLabel>("LabelSTATUS")->isVisibleTo(janela.get()));

    // The accented default reached the WIN1252 database intact.
    {
        // A connection name of its own, so it does not clash with the names conteudoDe uses.
        QSqlDatabase db = openConnection(server.settings(caminho("ZORV.FDB")), "kelvanor-acento");
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("SELECT TRIM(RDB$DEFAULT_SOURCE) FROM RDB$RELATION_FIELDS "
                               "WHERE RDB$RELATION_NAME = 'C' AND RDB$FIELD_NAME = 'NOME'"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), "DEFAULT 'Ação'");
        db.close();
    }
    // Unregistered after the block, once the query and database objects are destroyed.
    QSqlDatabase::removeDatabase("kelvanor-acento");
}

// Both an empty script folder and a refused login end the window, each after a different set of
// messages.
TEST_F(KelvanorServerTest, ExecutarSemScriptsOuSemAcessoEncerra)
{
    FirebirdConnection::createDatabase(server.target(caminho("ZORV.FDB")));
    QTemporaryDir vazia;
    for (const bool senhaCerta : {true, false}) {
        SCOPED_TRACE(senhaCerta ? "lista vazia" : "senha errada");
        status.clear();
        encerramentos = 0;
        // The settings file is rewritten on each pass, since abre is expected to read it again.
        server.settings(caminho("ZORV.FDB")).write(arquivoIni());
        abre();
        preencheServidor("ZORV.FDB");
        if (!senhaCerta)
            edit("EditPASSWORD")->setText("errada-" + TestServer::password());
        edit("DirectoryEdit1")->setText(vazia.path());

        clica("ButSQL");

        // With the right password the database opens, but there is nothing to run and no
        // completion line.
        if (senhaCerta) {
            EXPECT_TRUE(dialogos().isEmpty());
            EXPECT_EQ(status, QStringList({gravado, "Base de dados aberta com sucesso!"}));
        } else {
            EXPECT_EQ(dialogos().takeTexts(), QStringList({"Não foi possível abrir a base de dados!"}));
            EXPECT_EQ(status, QStringList({gravado}));
        }
        EXPECT_TRUE(janela->encerrado());
        EXPECT_EQ(encerramentos, 1);
    }
}

// Creates a database from the project's own SQL folder, runs every script in it, and then opens
// the result through the main program's data module.
TEST_F(KelvanorServerTest, EsquemaDoProjetoGeradoEExecutado)
{
    abreSemIni();
    preencheServidor("ZORV.FDB");
    edit("DirectoryEdit1")->setText(ZORV_SQL_DIR);
    // The scripts listed by the window, in its order, which is also the order of the expected
    // status lines.
    const QStringList arquivos = itens(scripts());
    ASSERT_FALSE(arquivos.isEmpty());

    clica("ButCriar");
    EXPECT_EQ(status.last(), "Base de dados criada com sucesso!");
    status.clear();
    clica("ButSQL");

    EXPECT_TRUE(dialogos().isEmpty());
    QStringList esperado = {gravado, "Base de dados aberta com sucesso!"};
    for (const QString &arquivo : arquivos)
        esperado << "Executando o script SQL do arquivo " + arquivo + "..."
                 << " Arquivo " + arquivo + " executado com sucesso!";
    esperado << "Processo concluído!";
    EXPECT_EQ(status, esperado);
    // The tables the project's scripts must leave, in name order as conteudoDe returns them.
    EXPECT_EQ(conteudoDe(server, caminho("ZORV.FDB")).tabelas,
              QStringList({"CLIENTES", "COBRANCA", "CONTA_COBRANCA", "CREDITO_BAIXADO", "HISTORIC", "PARA_SIS", "PSWZORV", "VALORES"}));
    EXPECT_TRUE(janela->encerrado());

    // Zorv's data module opens what the configurator made, from the file it wrote.
    TF_Tabelas tabelas;
    // The data module loads the settings file the configurator wrote, connects, then opens its
    // tables, in that order.
    tabelas.CarregaParametros(arquivoIni());
    tabelas.Conecta();
    tabelas.AbreTabelas();
    for (Dataset *tabela : {tabelas.TbClientes, tabelas.TbCobranca, tabelas.TbPesqCobranca,
                            tabelas.TbHistoric, tabelas.TbUsuarios, tabelas.TbValores,
                            tabelas.TbParametros})
        EXPECT_TRUE(tabela->isActive()) << tabela->name().toStdString();
    // Every column of the later scripts is there, and read.
    for (Dataset *tabela : {tabelas.TbClientes, tabelas.TbCobranca, tabelas.TbParametros}) {
        // Each optional column the later scripts add must be found in the opened dataset, which
        // shows those scripts really ran.
        for (const FieldDef &campo : Schema::optional(tabela->table()))
            EXPECT_GE(tabela->fieldIndex(campo.name), 0) << campo.name.toStdString();
    }
}

// A database another user is connected to is not replaced: the server refuses to drop it,
// the file and its tables stay, and the user is told why. Once free, it is replaced.
TEST_F(KelvanorServerTest, BaseEmUsoNoServidorNaoESubstituida)
{
    // A table marks the old database, so a replacement can be told apart from the original.
    FirebirdConnection::createDatabase(server.target(caminho("ZORV.FDB")));
    FirebirdConnection(server.target(caminho("ZORV.FDB"))).execute("CREATE TABLE MARCA (X INTEGER)");
    // Held in an optional so that the connection can be destroyed before its name is removed from
    // Qt.
    std::optional<QSqlDatabase> outroUsuario =
        openConnection(server.settings(caminho("ZORV.FDB")), "kelvanor-outro-usuario");
    abreSemIni();
    preencheServidor("ZORV.FDB");

    dialogos().answerQuestion(true);
    clica("ButCriar");
    const QStringList textos = dialogos().takeTexts();
    // Two texts: the replace question, then the refusal.
    ASSERT_EQ(textos.size(), 2);
    EXPECT_EQ(textos[1], "A base de dados ZORV.FDB está em uso por outro programa e não foi "
                         "substituída. Feche os programas que a usam e tente novamente.");
    EXPECT_EQ(status, QStringList({gravado}));
    QSqlQuery escrita(*outroUsuario);
    // The other user's connection still works after the refusal, so it was not dropped by the
    // server.
    EXPECT_TRUE(escrita.exec("INSERT INTO MARCA VALUES (1)"));
    outroUsuario->commit();
    outroUsuario->close();
    // The QSqlDatabase has to be gone before removeDatabase, or Qt reports the connection as still
    // in use.
    outroUsuario.reset();
    QSqlDatabase::removeDatabase("kelvanor-outro-usuario");
    EXPECT_EQ(conteudoDe(server, caminho("ZORV.FDB")).tabelas, QStringList({"MARCA"}));

    status.clear();
    dialogos().answerQuestion(true);
    clica("ButCriar");
    // Once the other connection is closed, only the question appears and the replacement succeeds.
    EXPECT_EQ(dialogos().takeTexts().size(), 1);
    EXPECT_EQ(status.last(), "Base de dados criada com sucesso!");
    EXPECT_EQ(conteudoDe(server, caminho("ZORV.FDB")).tabelas, QStringList());
}
