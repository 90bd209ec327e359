/*
 * Writes a database backup under a temporary name in the destination folder, then renames it to
 * its final name without replacing any file already there. grava takes one of two paths. With the
 * embedded engine, this process creates the temporary file through the held-open folder, lets the
 * engine write through /proc/self/fd, and checks that the name still points at that same file.
 * With a server, the server writes the temporary path, and the file must then be visible here
 * before its rights are narrowed and it is renamed. Temporary names carry the process id and host
 * name, which lets removeAbandonados drop leftovers of processes that no longer exist on this
 * computer.
 */
#include "arquivobackup.h"

#include "erro.h"
#include "pastaaberta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Octal rights: owner reads and writes, group reads, others get nothing.
const mode_t direitos = 0640;

// The folder of a path in this computer's or a Windows server's notation.
QString pastaDe(const QString &arquivo)
{
    // The later of the last '/' and the last '\' marks the folder's end, so both notations work:
    // "/srv/bk/x.bck" gives "/srv/bk" and "C:\bk\x.bck" gives "C:\bk".
    return arquivo.left(std::max(arquivo.lastIndexOf(QLatin1Char('/')),
                                 arquivo.lastIndexOf(QLatin1Char('\\'))));
}

QString nativo(const QString &caminho)
{
    return QDir::toNativeSeparators(caminho);
}

} // namespace

QString ArquivoBackup::temporario(const QString &final)
{
    return final + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid())
        + QLatin1Char('@') + QSysInfo::machineHostName() + QStringLiteral(".parcial");
}

void ArquivoBackup::removeAbandonados(const PastaAberta &pasta)
{
    // Capture 1 is the process id and capture 2 is the host name, both anchored at the end of the
    // name.
    static const QRegularExpression parcial(QStringLiteral(R"(\.(\d+)@(.+)\.parcial$)"));
    // QDir::System also lists entries such as broken links, so leftovers of that kind are seen as
    // well.
    const QStringList nomes = QDir(pasta.caminho()).entryList({QStringLiteral("*.parcial")},
                                                             QDir::Files | QDir::System);
    for (const QString &nome : nomes) {
        const QRegularExpressionMatch partes = parcial.match(nome);
        // A process id can only be checked on the computer that owns it, so names from other hosts
        // are kept.
        if (!partes.hasMatch() || partes.captured(2) != QSysInfo::machineHostName())
            continue;
        // Signal 0 only tests whether the process exists. ESRCH means it is gone; EPERM means it
        // exists under another user, so the file stays. unlinkat with flag 0 removes the entry
        // itself, even when it is a link.
        if (::kill(pid_t(partes.captured(1).toLongLong()), 0) != 0 && errno == ESRCH)
            ::unlinkat(pasta.fd(), QFile::encodeName(nome).constData(), 0);
    }
}

QString ArquivoBackup::semArquivo(const QString &pasta, int erro)
{
    switch (erro) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("O diretório %1 não existe: pode ter sido apagado ou renomeado. "
                              "Escolha outro diretório e execute o backup novamente.")
            .arg(nativo(pasta));
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Você não tem permissão para gravar no diretório %1. Escolha outro "
                              "diretório ou peça ao administrador do sistema essa permissão.")
            .arg(nativo(pasta));
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Não há espaço livre no disco do diretório %1 para o arquivo de "
                              "backup. Libere espaço nesse disco ou escolha outro diretório, e "
                              "execute o backup novamente.")
            .arg(nativo(pasta));
    default:
        return QStringLiteral("Não foi possível criar o arquivo de backup no diretório %1. "
                              "Verifique se você tem permissão para gravar nesse diretório.")
            .arg(nativo(pasta));
    }
}

void ArquivoBackup::grava(const FirebirdTarget &alvo, const QString &final,
                          const FirebirdServices::LineCallback &linha)
{
    const QString pasta = pastaDe(final);
    // The bare temporary name, without the folder, which every *at call below resolves against the
    // open folder.
    const QString nomeParcial = temporario(final.mid(pasta.size() + 1));
    // The folder as seen here, held open: every name below is taken in it, never through a
    // link someone put there. A server's folder may not be seen from here at all.
    const PastaAberta aqui(pasta);
    // Leftovers are cleared only when the folder can be reached from here.
    if (aqui.aberta())
        removeAbandonados(aqui);

    if (alvo.isEmbedded()) {
        // The embedded engine writes from this process, so the folder must be open here. A refused
        // link reports only its own reason.
        if (!aqui.aberta())
            throw Erro(aqui.recusouLink() ? aqui.motivo()
                                          : ComDetalhe(semArquivo(pasta, aqui.erro()), aqui.motivo()));
        const QByteArray parcial = QFile::encodeName(nomeParcial);
        // O_EXCL makes the create fail when the name already exists, a link included, so no
        // existing file or link target is reused.
        const int arquivo = aqui.abre(nomeParcial, O_RDWR | O_CREAT | O_EXCL, direitos);
        // fchmod sets exactly 0640, whatever the process umask removed when the file was created.
        if (arquivo < 0 || ::fchmod(arquivo, direitos) != 0) {
            // Saved first, because close, unlink and fstatat below can change errno.
            const int erro = errno;
            struct stat existente {};
            // After a failed fchmod the file is ours and is removed. After a failed create, a link
            // in the way gets the link message instead of the errno text.
            if (arquivo >= 0) {
                ::close(arquivo);
                ::unlinkat(aqui.fd(), parcial.constData(), 0);
            } else if (::fstatat(aqui.fd(), parcial.constData(), &existente, AT_SYMLINK_NOFOLLOW) == 0
                       && S_ISLNK(existente.st_mode)) {
                throw Erro(aqui.linkRecusado(nomeParcial));
            }
            throw Erro(ComDetalhe(semArquivo(pasta, erro), qt_error_string(erro)));
        }
        const auto fecha = qScopeGuard([arquivo] { ::close(arquivo); });
        // Runs on any exception until it is dismissed, so a failed or cut-short backup leaves no
        // temporary file behind.
        auto removeParcial = qScopeGuard([&] { ::unlinkat(aqui.fd(), parcial.constData(), 0); });
        // The embedded engine works in this process: named by its descriptor here, the file
        // it writes is the one made above, whatever is put in its place meanwhile.
        FirebirdServices::backup(alvo, QStringLiteral("/proc/self/fd/%1").arg(arquivo), linha);
        // Only that file takes the backup's name; anything else found under its temporary
        // name (a link, say) is left where it is.
        struct stat feito {};
        struct stat achado {};
        // The device and inode of the descriptor the engine wrote must match what the temporary
        // name points to now.
        if (::fstat(arquivo, &feito) != 0
            || ::fstatat(aqui.fd(), parcial.constData(), &achado, AT_SYMLINK_NOFOLLOW) != 0
            || feito.st_dev != achado.st_dev || feito.st_ino != achado.st_ino)
            throw Erro(QStringLiteral("O arquivo temporário %1 do backup foi apagado ou substituído "
                                      "por outro enquanto o backup era gravado, e o backup não foi "
                                      "concluído. Execute o backup novamente.")
                           .arg(nativo(aqui.caminhoDe(nomeParcial))));
        daNome(aqui, nomeParcial, final);
        // Dismissed only after the rename has succeeded.
        removeParcial.dismiss();
        return;
    }

    // The full path as the server sees it, in the same folder as final.
    const QString parcial = temporario(final);
    FirebirdServices::backup(alvo, parcial, linha);
    // AT_SYMLINK_NOFOLLOW checks the name itself here, so a link placed under that name does not
    // count as the server's file.
    if (!aqui.aberta() || ::faccessat(aqui.fd(), QFile::encodeName(nomeParcial).constData(), F_OK,
                                      AT_SYMLINK_NOFOLLOW) != 0)
        throw Erro(QStringLiteral("O servidor gravou o backup no arquivo %1 do computador do "
                                  "servidor, mas esse arquivo não está visível neste computador "
                                  "para receber o nome %2. Renomeie o arquivo no servidor.")
                       .arg(nativo(parcial), nativo(final)));
    auto removeParcial = qScopeGuard([&] {
        ::unlinkat(aqui.fd(), QFile::encodeName(nomeParcial).constData(), 0);
    });
    // A server's file can be narrowed only by its owner or root: otherwise it keeps the
    // rights the server gave it.
    const int arquivo = aqui.abre(nomeParcial, O_RDONLY | O_NONBLOCK);
    if (arquivo >= 0) {
        ::fchmod(arquivo, direitos);
        ::close(arquivo);
    }
    daNome(aqui, nomeParcial, final);
    removeParcial.dismiss();
}

void ArquivoBackup::daNome(const PastaAberta &aqui, const QString &parcial, const QString &final)
{
    const QString pasta = pastaDe(final);
    const QByteArray nome = QFile::encodeName(final.mid(pasta.size() + 1));
    // Never over a file already there.
    if (::renameat2(aqui.fd(), QFile::encodeName(parcial).constData(), aqui.fd(), nome.constData(),
                    RENAME_NOREPLACE)
        == 0)
        return;
    // EEXIST can only mean that another file took the final name between the backup and the
    // rename.
    if (errno == EEXIST)
        throw Erro(QStringLiteral("Outro backup com o nome %1 foi gravado no mesmo instante, e "
                                  "este não o substitui. Execute o backup novamente.")
                       .arg(nativo(final)));
    throw Erro(ComDetalhe(QStringLiteral("O backup foi gravado, mas não foi possível dar ao "
                                         "arquivo o nome %1. Verifique se você tem permissão "
                                         "para gravar no diretório %2.")
                              .arg(nativo(final), nativo(pasta)),
                          qt_error_string(errno)));
}
