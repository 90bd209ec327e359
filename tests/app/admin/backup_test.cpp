// Backup and restore through the window, on the embedded engine and on the server; each
// backup checked by the stock gbak and a comparison of every table.
#include "backuptest.h"

#include "arquivobackup.h"
#include "backupcheck.h"
#include "firebirdconnection.h"
#include "firebirderror.h"
#include "firebirdservices.h"
#include "testdatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

void BackupTest::SetUp()
{
    ProgramTest::SetUp();
    if (GetParam() == Site::Server) {
        m_server.emplace();
        m_pastaBackup = m_server->directory();
        // caminho checks m_server, so the server has to be emplaced above before this path is
        // taken.
        m_banco = caminho(QStringLiteral("zorv.fdb"));
        TestDatabase::createFromScripts(m_server->target(m_banco));
        conexao(m_banco).write(Programa::arquivoIni());
    } else {
        m_pastaBackup = pasta.filePath(QStringLiteral("copias"));
        ASSERT_TRUE(QDir().mkpath(m_pastaBackup));
        m_banco = banco.path();
    }
    // It opens through conexao(m_banco), which needs m_server and m_banco already set on both
    // branches.
    FirebirdConnection conexaoTeste(FirebirdTarget::fromSettings(conexao(m_banco)));
    for (const char *sql : {
             "INSERT INTO PSWZORV (SENHAUSUARIO, NOMEUSUARIO, NIVELUSUARIO) VALUES ('GER123', 'GERENTE', 'Gerencial')",
             "INSERT INTO VALORES (CODIGO_HO, VR_HONORA) VALUES ('0001', 350.25)",
             "INSERT INTO HISTORIC (CODIGO_HIS, HISTORICO) VALUES ('01', 'Autenticação')",
             "INSERT INTO CLIENTES (CODIGO, RAZAOSOC, CIDADE, ALUGUEL) VALUES ('001', 'Conceição Contábil', 'São Paulo', '0001')",
             "INSERT INTO COBRANCA (COD_CLI, MES, ANO, NMES, EMISSAO, PAGINA, VR_HONO) "
             "VALUES ('001', 'Março', '2026', '03', DATE '2026-03-07', '000001', 350.25)",
         })
        conexaoTeste.execute(QString::fromUtf8(sql));
    conexaoTeste.execute(QStringLiteral("INSERT INTO PARA_SIS (K_PROPRIET, K_LOGOTIPO, K_DIR_BACKUP) "
                                        "VALUES ('Escritório', x'424D00FF10', '%1')")
                             .arg(m_pastaBackup));
}

// A file name in the site's folder: the server's directory when there is a server, otherwise the
// test's own folder.
QString BackupTest::caminho(const QString &nome) const
{
    return m_server ? m_server->filePath(nome) : pasta.filePath(nome);
}

// On the embedded engine it keeps every setting of the fixture's database and replaces only the
// file. The server builds its own settings for the file.
ConnectionSettings BackupTest::conexao(const QString &arquivo) const
{
    if (m_server)
        return m_server->settings(arquivo);
    ConnectionSettings settings = banco.settings();
    settings.database = arquivo;
    return settings;
}

// There is no target on the embedded engine. On the server it gives the target built from an empty
// database name.
std::optional<FirebirdTarget> BackupTest::servidor() const
{
    if (!m_server)
        return std::nullopt;
    return m_server->target({});
}

// The checks between the press and the wait run while the service is still at work. Both buttons
// must be disabled then, so a second run or a close cannot start.
void BackupTest::executa(const char *nomeBotao)
{
    clica(botao(nomeBotao));
    // The press returns while the server works: the window goes on handling events.
    EXPECT_TRUE(F_Backup->EmExecucao());
    EXPECT_FALSE(botao("BtnBck")->isEnabled());
    EXPECT_FALSE(botao("ButFechar")->isEnabled());
    EXPECT_TRUE(esperaAte([] { return !F_Backup->EmExecucao(); }));
}

// Only files that match the window's dated name are counted. The *.parcial temporaries and other
// files are left out.
QStringList BackupTest::backups() const
{
    return QDir(m_pastaBackup).entryList({QStringLiteral("BackupBasedeDados*.bck")}, QDir::Files);
}

TEST_P(BackupTest, BackupComNomeDatadoQueOGbakRestauraComAsMesmasLinhas)
{
    entraGerente();
    abreBackup();
    EXPECT_EQ(campo("EdtUsuario")->text(), "SYSDBA");
    EXPECT_EQ(campo("EdtDatabase")->text(), m_banco);
    EXPECT_EQ(campo("EdtLocal")->text(), m_pastaBackup);

    // The name holds whole seconds only, so the start is set back 999 ms. A run that starts at
    // 10:00:05.800 is named 10:00:05, and this still falls in the range.
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-999);
    executa("BtnBck");
    EXPECT_TRUE(textos().isEmpty());
    ASSERT_TRUE(esperaAte([] { return !F_Backup->isVisible(); }, 10000));  // closes after 5 s
    EXPECT_TRUE(menu->isEnabled());
    const QDateTime depois = QDateTime::currentDateTime();

    const QStringList linhas = log();
    EXPECT_EQ(linhas.filter("writing data for table CLIENTES").size(), 1) << linhas.join('\n').toStdString();
    // The success line is the last line of the log, after a line with one space.
    EXPECT_EQ(linhas.mid(linhas.size() - 2), QStringList({" ", "Backup concluído com sucesso!"}));

    const QStringList arquivos = backups();
    ASSERT_EQ(arquivos.size(), 1);
    // "BackupBasedeDados" is 17 characters long. The next 14, ddMMyyyyHHmmss, give the moment of
    // the backup.
    const QDateTime momento = QDateTime::fromString(arquivos[0].mid(17, 14), "ddMMyyyyHHmmss");
    EXPECT_TRUE(momento >= antes && momento <= depois) << arquivos[0].toStdString();
    // Nothing of the writing is left, and the office's data is no one else's to read. A
    // server makes the file as its own user: only root, among those who run the tests, may
    // then narrow its rights.
    EXPECT_EQ(QDir(m_pastaBackup).entryList({"*.parcial"}), QStringList());
    if (!m_server || ::geteuid() == 0) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(QDir(m_pastaBackup).filePath(arquivos[0])).constData(), &info), 0);
        // The owner may read and write, the group may only read, and others get nothing.
        EXPECT_EQ(info.st_mode & 0777, 0640u);
    }

    QString saida;
    const QString restaurado = caminho(QStringLiteral("gbak.fdb"));
    // The stock gbak restores the file into a new database with -c. Its output is shown only if
    // its exit status is not 0.
    ASSERT_EQ(BackupCheck::runGbak({"-c", QDir(m_pastaBackup).filePath(arquivos[0]), restaurado},
                                   servidor(), &saida),
              0)
        << saida.toStdString();
    const QStringList original = BackupCheck::rowsOfEveryTable(conexao(m_banco));
    // The six rows are the six inserts of SetUp, one per table.
    EXPECT_EQ(original.size(), 6);
    EXPECT_EQ(BackupCheck::rowsOfEveryTable(conexao(restaurado)), original);
}

TEST_P(BackupTest, RestauracaoEmUmaBaseNova)
{
    // This copy is made by FirebirdServices directly, not through the window, so the restore does
    // not depend on the window's backup.
    const QString copia = caminho(QStringLiteral("copia.fbk"));
    FirebirdServices::backup(FirebirdTarget::fromSettings(conexao(m_banco)), copia, {});
    entraGerente();
    abreBackup();
    const QString nova = caminho(QStringLiteral("restaurada.fdb"));
    campo("EdtDatabase")->setText(nova);
    campo("EditRestore")->setText(copia);
    // It scripts a yes to the confirmation. The boxes are then the notice about restoring and the
    // question, which must default to No.
    ScriptedDialogs::instance().answerQuestion(true);
    executa("ButRestore");
    const auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_TRUE(caixas[0].text.startsWith("Na restauração de backup é necessário informar"));
    EXPECT_EQ(caixas[1].text, "Confirma a restauração do backup?");
    EXPECT_FALSE(caixas[1].defaultYes);
    EXPECT_EQ(log().constLast(), "Restauração do backup concluída com sucesso!");
    ASSERT_TRUE(esperaAte([] { return !F_Backup->isVisible(); }, 10000));
    EXPECT_EQ(BackupCheck::rowsOfEveryTable(conexao(nova)),
              BackupCheck::rowsOfEveryTable(conexao(m_banco)));
}

// Each failure of a restore is told in Portuguese (what happened, what to do), the
// engine's text on the detail line, in the box and in the log; the window stays open.
TEST_P(BackupTest, FalhasDaRestauracaoExplicadasComOTextoDoServidor)
{
    const QString copia = caminho(QStringLiteral("copia.fbk"));
    FirebirdServices::backup(FirebirdTarget::fromSettings(conexao(m_banco)), copia, {});
    const QString naoBackup = caminho(QStringLiteral("notas.fbk"));
    QFile texto(naoBackup);
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // The file is 4096 bytes of text. It opens, but it is no backup, so it reaches the engine's
    // "expected backup description record".
    texto.write(QByteArray(4096, 'x'));
    texto.close();
    if (m_server) {
        // On the server, the server's own user must be able to read it. Otherwise the failure
        // would be "cannot open", not the content check of the third case.
        ASSERT_EQ(::chmod(QFile::encodeName(naoBackup).constData(), 0644), 0);
    }
    const QString nova = caminho(QStringLiteral("nova.fdb"));
    const QString falta = caminho(QStringLiteral("nenhuma.fbk"));

    struct Caso {
        QString base, arquivo, texto, motor;
    };
    // There are three cases: restoring onto the existing database, a backup file that is not
    // there, and a file that is not a backup.
    const Caso casos[] = {
        {m_banco, copia,  // onto the database in use, as proposed
         QStringLiteral("A base de dados %1 já existe e não será substituída: a restauração cria "
                        "sempre uma base de dados nova. Informe o nome de uma base de dados que "
                        "ainda não exista.").arg(m_banco),
         QStringLiteral("database %1 already exists.  To replace it, use the -REP switch").arg(m_banco)},
        {nova, falta,
         QStringLiteral("O arquivo de backup %1 não pôde ser aberto. Verifique se ele existe%2 e se "
                        "pode ser lido.").arg(falta, m_server ? " no computador do servidor" : ""),
         QStringLiteral("cannot open backup file %1").arg(falta)},
        {nova, naoBackup,
         QStringLiteral("O arquivo %1 não é um backup completo de uma base de dados Firebird. "
                        "Escolha outro arquivo de backup.").arg(naoBackup),
         QStringLiteral("expected backup description record")},
    };
    entraGerente();
    abreBackup();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.arquivo.toStdString());
        campo("EdtDatabase")->setText(caso.base);
        campo("EditRestore")->setText(caso.arquivo);
        // Each restore asks again, so each run needs its own scripted answer.
        ScriptedDialogs::instance().answerQuestion(true);
        executa("ButRestore");
        const auto caixas = ProgramTest::caixas();
        // Each run shows three boxes: the notice, the question and the error.
        ASSERT_EQ(caixas.size(), 3);
        EXPECT_EQ(caixas[2].icon, Dialogs::Icon::Error);
        EXPECT_TRUE(caixas[2].text.startsWith(caso.texto + "\n\nDetalhe: " + caso.motor))
            << caixas[2].text.toStdString();
        const QStringList linhas = log();
        // The engine may log lines before failing, so the error is found by its "Erro" line rather
        // than at the start of the log.
        const qsizetype erro = linhas.indexOf("Erro");
        ASSERT_GE(erro, 0) << linhas.join('\n').toStdString();
        EXPECT_EQ(linhas.mid(erro + 1).join('\n'), caixas[2].text);
        EXPECT_TRUE(F_Backup->isVisible());
        EXPECT_TRUE(botao("ButRestore")->isEnabled());
    }
    // The first case tried to restore onto the database in use. It must still hold its six rows.
    EXPECT_EQ(BackupCheck::rowsOfEveryTable(conexao(m_banco)).size(), 6);
}

// A backup cut short (here the database shut down while the engine writes) is told as such
// and leaves no file under a backup name and no temporary one.
TEST_P(BackupTest, BackupInterrompidoNoMeioDitoComoTalSemDeixarArquivo)
{
    const FirebirdTarget alvo = FirebirdTarget::fromSettings(conexao(m_banco));
    // It runs gfix with the credentials in ISC_USER and ISC_PASSWORD. Output and errors are
    // merged, so a non-zero exit shows everything gfix said.
    const auto gfix = [&alvo](const QStringList &args) {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("ISC_USER", alvo.user);
        ambiente.insert("ISC_PASSWORD", alvo.password);
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start("gfix", args + QStringList{alvo.attachName()});
        EXPECT_TRUE(processo.waitForFinished(60000));
        EXPECT_EQ(processo.exitCode(), 0) << processo.readAll().toStdString();
    };
    int linhas = 0;
    try {
        // While the first line is handled, the engine waits with the file half written.
        ArquivoBackup::grava(alvo, TF_Backup::NomeDoBackup(m_pastaBackup, QDateTime::currentDateTime()),
                             [&](const QString &) {
                                 // The shutdown runs only once, on the first progress line. The
                                 // callback holds the engine back with the file partly written,
                                 // and a forced shutdown with zero wait cuts it off.
                                 if (++linhas == 1)
                                     gfix({"-shut", "full", "-force", "0"});
                             });
        // It gets here only if grava returned without throwing.
        ADD_FAILURE() << "the backup ended well";
    } catch (const FirebirdError &erro) {
        EXPECT_EQ(erro.cause(), FirebirdError::Cause::Interrupted) << erro.what();
    }
    // It brings the database back online for the cleanup after the test.
    gfix({"-online"});
    // The pattern matches the dated name and anything longer, so a temporary left under that
    // prefix would also fail the test.
    EXPECT_EQ(QDir(m_pastaBackup).entryList({"BackupBasedeDados*"}), QStringList());
}

// A backup that fills the disk says so in the user's words, and leaves no file behind: here a
// small memory disk, full before the backup starts (mounting it takes root).
TEST_P(BackupTest, DiscoCheioDitoComoTalSemDeixarArquivo)
{
    const QString cheia = caminho(QStringLiteral("cheia"));
    ASSERT_TRUE(QDir().mkpath(cheia));
    const QByteArray ponto = QFile::encodeName(cheia);
    // A 64 KB tmpfs with mode 0777 lets the server's user write into it too. Without the right to
    // mount, the test is skipped rather than failed.
    if (::mount("tmpfs", ponto.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
        GTEST_SKIP() << "a small disk of its own takes mounting a tmpfs: " << std::strerror(errno);
    // MNT_DETACH unmounts even while something still holds the disk, on every way out of the test.
    const auto desmonta = qScopeGuard([&ponto] { ::umount2(ponto.constData(), MNT_DETACH); });
    QFile enche(cheia + QStringLiteral("/enche"));
    ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
    // It writes 4096-byte blocks until a write falls short or a flush fails, which leaves no free
    // space.
    while (enche.write(QByteArray(4096, 'x')) == 4096 && enche.flush()) {
    }
    enche.close();

    entraGerente();
    abreBackup();
    campo("EdtLocal")->setText(cheia);
    executa("BtnBck");
    const auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 1);
    const QString esperado = QStringLiteral(
        "Não há espaço livre no disco para gravar o backup no diretório %1%2, e nenhum arquivo de "
        "backup foi gravado. Libere espaço nesse disco ou escolha outro diretório, e execute o "
        "backup novamente.\n\nDetalhe: free disk space exhausted")
                                 .arg(cheia, m_server ? " no computador do servidor" : "");
    EXPECT_TRUE(caixas[0].text.startsWith(esperado)) << caixas[0].text.toStdString();
    // Only the filler file remains, with no backup and no temporary.
    EXPECT_EQ(QDir(cheia).entryList(QDir::Files), QStringList{QStringLiteral("enche")});
}
