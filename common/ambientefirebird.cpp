#include "ambientefirebird.h"

#include "direitosarquivo.h"
#include "pastaaberta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <fcntl.h>
#include <langinfo.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root's programs keep their engine here when the lock folder beside the executables is one
// that others may write (the office's shared folder): the engine run by root opens its lock
// files there by name, through any link a member put in their place, and hands the file the
// link names to user firebird. In a folder of root's own the engine holds each database for
// itself: no other program's engine opens it meanwhile, nor does root's open one another
// program holds, whatever lock folder that one uses, so the two never share a database
// without seeing each other.
const QString privadaDoRoot = QStringLiteral("/run/zorv");

// The engine's settings: shared between the programs of the computer, or each database held
// by one engine alone. The package's settings folder holds the same text.
QByteArray configuracao(bool compartilhado)
{
    return compartilhado ? QByteArray("# The embedded engine of Zorv and Kelvanor shares its files with the\n"
                                      "# other programs of this computer.\n"
                                      "ServerMode = SuperClassic\n")
                         : QByteArray("# The embedded engine of Zorv and Kelvanor keeps each database it\n"
                                      "# opens to itself.\n"
                                      "ServerMode = Super\n");
}

uid_t donoDe(const PastaAberta &pasta)
{
    struct stat info {};
    return ::fstat(pasta.fd(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// The folder nome of pai, made if missing, this user's own and closed to others (mode).
std::optional<PastaAberta> PastaPropria(const PastaAberta &pai, const QString &nome, mode_t modo)
{
    if (::mkdirat(pai.fd(), QFile::encodeName(nome).constData(), modo) != 0 && errno != EEXIST)
        return std::nullopt;
    const int fd = pai.abre(nome, O_RDONLY | O_DIRECTORY);
    struct stat info {};
    const bool propria = fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()
        && ::fchmod(fd, modo) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!propria)
        return std::nullopt;
    std::optional<PastaAberta> pasta(std::in_place, pai.caminhoDe(nome));
    return pasta->aberta() ? std::move(pasta) : std::nullopt;
}

// The file nome of pasta holds conteudo, readable by all and writable by its owner (this
// user) alone; it is written anew, under a name of its own and then renamed, where it does
// not: a program that has the old one open keeps reading it whole.
bool Garante(const PastaAberta &pasta, const QString &nome, const QByteArray &conteudo)
{
    const int atual = pasta.abre(nome, O_RDONLY);
    if (atual >= 0) {
        QFile arquivo;
        struct stat info {};
        if (arquivo.open(atual, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
            && ::fstat(atual, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && (info.st_mode & 07777) == 0644 && arquivo.readAll() == conteudo)
            return true;
        if (!arquivo.isOpen())
            ::close(atual);
    }
    QString temporario;
    const int novo = pasta.criaTemporario(nome, &temporario);
    if (novo < 0)
        return false;
    QFile arquivo;
    const bool escrito = arquivo.open(novo, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
        && arquivo.write(conteudo) == conteudo.size() && arquivo.flush()
        && ::fchmod(novo, 0644) == 0;
    arquivo.close();
    const QByteArray de = QFile::encodeName(temporario);
    if (escrito
        && ::renameat(pasta.fd(), de.constData(), pasta.fd(), QFile::encodeName(nome).constData()) == 0)
        return true;
    ::unlinkat(pasta.fd(), de.constData(), 0);
    return false;
}

// The link nome of pasta leads to alvo (written as a path of its own or relative to pasta).
bool GaranteLink(const PastaAberta &pasta, const QString &nome, const QString &alvo)
{
    const QByteArray nomeLocal = QFile::encodeName(nome);
    char atual[PATH_MAX];
    const ssize_t tamanho = ::readlinkat(pasta.fd(), nomeLocal.constData(), atual, sizeof atual);
    const QString onde = QDir(pasta.caminho()).absoluteFilePath(
        QFile::decodeName(QByteArray(atual, int(std::max<ssize_t>(tamanho, 0)))));
    if (tamanho > 0 && QFileInfo(onde).canonicalFilePath() == QFileInfo(alvo).canonicalFilePath())
        return true;
    ::unlinkat(pasta.fd(), nomeLocal.constData(), 0);
    return ::symlinkat(QFile::encodeName(alvo).constData(), pasta.fd(), nomeLocal.constData()) == 0;
}

// The engine finds its settings, character sets and plugins in the folder named by FIREBIRD:
// in this user's own folder, the installed engine's folder is mirrored with links to its
// files, a copy of its character sets (the engine does not load them through a link) and a
// firebird.conf of the programs'. What differs from the installed engine is renewed, so a
// copy made by an earlier version, or altered by someone else, is put right.
bool EspelhaInstalacao(const PastaAberta &pasta, const QByteArray &configuracao)
{
    const QString instalacao = QStringLiteral(ZORV_FIREBIRD_ROOT);
    if (!QFileInfo(instalacao + QStringLiteral("/intl")).isDir())
        return false;
    const int propria = ::openat(pasta.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool fechada = propria >= 0 && ::fchmod(propria, 0755) == 0;
    if (propria >= 0)
        ::close(propria);
    if (!fechada)
        return false;
    const QFileInfoList itens = QDir(instalacao).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : itens) {
        const QString nome = item.fileName();
        if (nome == QLatin1String("firebird.conf"))
            continue;
        if (nome != QLatin1String("intl")) {
            if (!GaranteLink(pasta, nome, item.absoluteFilePath()))
                return false;
            continue;
        }
        const std::optional<PastaAberta> intl = PastaPropria(pasta, nome, 0755);
        if (!intl)
            return false;
        for (const QFileInfo &arquivo : QDir(item.absoluteFilePath()).entryInfoList(QDir::Files)) {
            QFile instalado(arquivo.filePath());
            if (!instalado.open(QIODevice::ReadOnly)
                || !Garante(*intl, arquivo.fileName(), instalado.readAll()))
                return false;
        }
    }
    return Garante(pasta, QStringLiteral("firebird.conf"), configuracao);
}

// The lock folder travas, made when missing: the group's (2770) inside a folder that hands
// its group down, as the office's shared folder; else its maker's, as any folder.
bool PastaDeTravasPronta(const QString &travas)
{
    if (PastaAberta(travas).aberta())
        return true;
    const PastaAberta onde = PastaAberta::doArquivo(travas);
    struct stat pai {};
    if (!onde.aberta() || ::fstat(onde.fd(), &pai) != 0)
        return false;
    if (pai.st_mode & S_ISGID)
        return DireitosArquivo::criaPastaDoGrupo(onde.caminhoDe(onde.nome()));
    return ::mkdirat(onde.fd(), QFile::encodeName(onde.nome()).constData(), 0755) == 0;
}

} // namespace

QString PastaDeTravasFirebird(const QString &programDirectory)
{
    // Beside the executables, which write Kelvanor.ini there too.
    return QDir(programDirectory).filePath(QStringLiteral("fblock"));
}

void PreparaAmbienteFirebird(const QString &programDirectory)
{
    // Qt names files in UTF-8 whatever the locale. The embedded engine turns the UTF-8 names
    // it is given into the locale's character set before it opens a file, and fixes that
    // character set at its first use: without a UTF-8 locale (LANG unset, as in a new
    // user's login shell: ASCII) every accented folder or file name would fail.
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");

    // Root's engine in a folder of its own, when others may write the lock folder beside the
    // executables (or the folder it would be made in).
    bool doRoot = false;
    std::optional<PastaAberta> pastaDoRoot;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        QString travas = PastaDeTravasFirebird(programDirectory);
        const PastaAberta existente(travas);
        const PastaAberta onde = PastaAberta::doArquivo(travas);
        doRoot = ::geteuid() == 0
            && !(existente.aberta() ? existente.soDoUsuario() : onde.aberta() && onde.soDoUsuario());
        if (doRoot) {
            pastaDoRoot = PastaPropria(PastaAberta(QFileInfo(privadaDoRoot).path()),
                                       QFileInfo(privadaDoRoot).fileName(), 0700);
            const std::optional<PastaAberta> propria =
                pastaDoRoot ? PastaPropria(*pastaDoRoot, QStringLiteral("fblock"), 0700)
                            : std::nullopt;
            // Without it, the engine's own lock folder, never the shared one.
            travas = propria ? propria->caminho() : QString();
        } else {
            PastaDeTravasPronta(travas);
        }
        if (!travas.isEmpty())
            qputenv("FIREBIRD_LOCK", QFile::encodeName(travas));
    }

    if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
        std::optional<PastaAberta> motor;
        if (doRoot) {
            // Without a folder of its own, the installed engine's settings: never the shared
            // engine's.
            if (pastaDoRoot)
                motor = PastaPropria(*pastaDoRoot, QStringLiteral("firebird"), 0755);
        } else {
            // Beside the executables, in a folder no one else may change: this user's own copy
            // (made here, or put right), or one that root made for all (the package's), used as
            // it is when no one else may change it either.
            const PastaAberta onde = PastaAberta::doArquivo(
                QDir(programDirectory).filePath(QStringLiteral("firebird")));
            if (onde.aberta() && onde.soDoUsuario()) {
                motor = PastaPropria(onde, onde.nome(), 0755);
                if (!motor) {
                    motor.emplace(onde.caminhoDe(onde.nome()));
                    if (!motor->aberta() || !motor->soDoUsuario())
                        motor.reset();
                }
            }
        }
        // Named by its real path: through a link the engine does not find its character sets.
        if (motor && (donoDe(*motor) != ::geteuid() || EspelhaInstalacao(*motor, configuracao(!doRoot))))
            qputenv("FIREBIRD", QFile::encodeName(motor->caminho()));
    }
}
