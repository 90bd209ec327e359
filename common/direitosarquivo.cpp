#include "direitosarquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <endian.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// An ACL as the kernel takes it (system.posix_acl_*): owner, owning group and others as
// in mode, and group gid with the owning group's rights.
QByteArray aclDoGrupo(mode_t mode, gid_t gid)
{
    const auto entrada = [](int tipo, mode_t direitos, uint32_t id) {
        posix_acl_xattr_entry e{};
        e.e_tag = htole16(uint16_t(tipo));
        e.e_perm = htole16(uint16_t(direitos & 7));
        e.e_id = htole32(id);
        return QByteArray(reinterpret_cast<const char *>(&e), sizeof e);
    };
    posix_acl_xattr_header cabecalho{};
    cabecalho.a_version = htole32(POSIX_ACL_XATTR_VERSION);
    const uint32_t nenhum = uint32_t(ACL_UNDEFINED_ID);
    return QByteArray(reinterpret_cast<const char *>(&cabecalho), sizeof cabecalho)
        + entrada(ACL_USER_OBJ, mode >> 6, nenhum) + entrada(ACL_GROUP_OBJ, mode >> 3, nenhum)
        + entrada(ACL_GROUP, mode >> 3, gid) + entrada(ACL_MASK, mode >> 3, nenhum)
        + entrada(ACL_OTHER, mode, nenhum);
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
    const QByteArray nome = QFile::encodeName(path);
    // The mode is set after the folder is made: the user's umask would take rights away.
    if (path.isEmpty() || ::mkdir(nome.constData(), 0770) != 0
        || ::chmod(nome.constData(), 02770) != 0) {
        if (motivo)
            *motivo = qt_error_string(path.isEmpty() ? ENOENT : errno);
        return false;
    }
    return true;
}

void compartilhaComOGrupo(const QString &pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    struct stat info {};
    if (::stat(nome.constData(), &info) != 0)
        return;
    const QByteArray padrao = aclDoGrupo(0770, info.st_gid);
    ::setxattr(nome.constData(), "system.posix_acl_default", padrao.constData(),
               size_t(padrao.size()), 0);
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &arquivo : arquivos) {
        const QByteArray caminho = QFile::encodeName(arquivo.filePath());
        struct stat atual {};
        if (::lstat(caminho.constData(), &atual) != 0 || !S_ISREG(atual.st_mode))
            continue;
        const QByteArray acl = aclDoGrupo((atual.st_mode & 0707) | 0060, info.st_gid);
        ::setxattr(caminho.constData(), "system.posix_acl_access", acl.constData(),
                   size_t(acl.size()), 0);
    }
}

} // namespace DireitosArquivo
