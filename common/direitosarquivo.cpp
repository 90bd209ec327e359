#include "direitosarquivo.h"

#include "pastaaberta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString nomeDoGrupo(gid_t gid)
{
    const group *grupo = ::getgrgid(gid);
    return grupo ? QString::fromLocal8Bit(grupo->gr_name) : QString::number(gid);
}

QString nomeDoUsuario()
{
    const passwd *usuario = ::getpwuid(::getuid());
    return usuario ? QString::fromLocal8Bit(usuario->pw_name) : QString::number(::getuid());
}

bool pertenceAoGrupo(gid_t gid)
{
    if (::getgid() == gid)
        return true;
    const int quantos = ::getgroups(0, nullptr);
    if (quantos <= 0)
        return false;
    std::vector<gid_t> grupos(quantos);
    const int lidos = ::getgroups(quantos, grupos.data());
    for (int i = 0; i < lidos; ++i) {
        if (grupos[i] == gid)
            return true;
    }
    return false;
}

} // namespace

namespace DireitosArquivo {

QString destinoFinal(const QString &path)
{
    QFileInfo info(path);
    for (int saltos = 0; info.isSymLink() && saltos < 40; ++saltos)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

namespace {

// Why this user may not read or write path, barreira being what refuses it (the file, or
// the folder it is written in). Told of the deepest folder on its way that can be seen when
// barreira itself cannot: the group named is that of the folder closed to the user.
QString recusa(const QString &path, QString barreira, const QString &infinitivo,
               const QString &participio)
{
    struct stat info {};
    while (::stat(QFile::encodeName(barreira).constData(), &info) != 0) {
        const QString pasta = QFileInfo(barreira).path();
        if (pasta == barreira)
            break;
        barreira = pasta;
    }

    const QString arquivo = destinoFinal(path);
    QString nome = QDir::toNativeSeparators(path);
    if (arquivo != QFileInfo(path).absoluteFilePath())
        nome += QStringLiteral(" (guardado em %1)").arg(QDir::toNativeSeparators(arquivo));
    const QString usuario = nomeDoUsuario();
    if (pertenceAoGrupo(info.st_gid))
        return QStringLiteral("O usuário %1 não tem permissão para %2 o arquivo %3.")
            .arg(usuario, infinitivo, nome);
    const QString grupo = nomeDoGrupo(info.st_gid);
    return QStringLiteral("O arquivo %1 só pode ser %2 pelos usuários do grupo %3, e o usuário "
                          "%4 não faz parte desse grupo. Peça ao administrador do sistema que "
                          "inclua o usuário %4 no grupo %3.")
        .arg(nome, participio, grupo, usuario);
}

} // namespace

QString semLeitura(const QString &path)
{
    if (::access(QFile::encodeName(path).constData(), R_OK) == 0)
        return {};
    if (errno == ENOENT || errno == ENOTDIR)
        return {};
    return recusa(path, destinoFinal(path), QStringLiteral("ler"), QStringLiteral("lido"));
}

QString semEscrita(const QString &path)
{
    const QString pasta = QFileInfo(destinoFinal(path)).path();
    if (::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) == 0)
        return {};
    if (errno != EACCES && errno != EPERM)
        return {};  // a folder missing or read-only for everyone: the write tells it
    return recusa(path, pasta, QStringLiteral("gravar"), QStringLiteral("gravado"));
}

bool criaPastaDoGrupo(const QString &path, QString *motivo)
{
    const auto falhou = [motivo](const QString &porque) {
        if (motivo)
            *motivo = porque;
        return false;
    };
    if (path.isEmpty())
        return falhou(qt_error_string(ENOENT));
    // Made in its parent held open, and its mode set on the folder made, never by its name: in
    // the shared folder a member could put a link there meanwhile.
    const PastaAberta pai(QFileInfo(QDir::cleanPath(path)).path());
    if (!pai.aberta())
        return falhou(pai.motivo());
    const QString nome = QFileInfo(QDir::cleanPath(path)).fileName();
    const QByteArray nomeLocal = QFile::encodeName(nome);
    if (::mkdirat(pai.fd(), nomeLocal.constData(), 0700) != 0)
        return falhou(qt_error_string(errno));
    const int pasta = pai.abre(nome, O_RDONLY | O_DIRECTORY);
    if (pasta < 0)
        return falhou(errno == ELOOP || errno == ENOTDIR ? pai.linkRecusado(nome)
                                                          : qt_error_string(errno));
    // The mode is set after the folder is made: the user's umask would take rights away.
    const bool feito = ::fchmod(pasta, 02770) == 0;
    const int erro = errno;
    ::close(pasta);
    return feito || falhou(qt_error_string(erro));
}

} // namespace DireitosArquivo
