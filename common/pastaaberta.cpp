#include "pastaaberta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// As the kernel gives up on a path.
const int saltosMaximos = 40;

bool doUsuario(uid_t dono)
{
    return dono == 0 || dono == ::geteuid();
}

// No one but root and this user may add, remove or rename what the folder holds.
bool fechada(const struct stat &pasta)
{
    return doUsuario(pasta.st_uid) && !(pasta.st_mode & (S_IWGRP | S_IWOTH));
}

// A link no one else could have made or put in its place: in a folder closed to others, or
// root's or this user's in a sticky folder (as /tmp), where no one else may replace it.
bool linkSeguro(const struct stat &pasta, const struct stat &link)
{
    return fechada(pasta) || ((pasta.st_mode & S_ISVTX) && doUsuario(link.st_uid));
}

QString alvoDoLink(int pasta, const QByteArray &nome)
{
    char alvo[PATH_MAX];
    const ssize_t tamanho = ::readlinkat(pasta, nome.constData(), alvo, sizeof alvo);
    return tamanho < 0 ? QString() : QFile::decodeName(QByteArray(alvo, int(tamanho)));
}

} // namespace

PastaAberta::PastaAberta(const QString &pasta)
{
    percorre(pasta, false);
}

PastaAberta PastaAberta::doArquivo(const QString &arquivo)
{
    PastaAberta pasta;
    pasta.percorre(arquivo, true);
    return pasta;
}

PastaAberta::PastaAberta(PastaAberta &&outra) noexcept
    : m_fd(outra.m_fd), m_erro(outra.m_erro), m_motivo(std::move(outra.m_motivo)),
      m_caminho(std::move(outra.m_caminho)), m_nome(std::move(outra.m_nome)),
      m_soDoUsuario(outra.m_soDoUsuario), m_recusouLink(outra.m_recusouLink)
{
    outra.m_fd = -1;
}

PastaAberta &PastaAberta::operator=(PastaAberta &&outra) noexcept
{
    std::swap(m_fd, outra.m_fd);
    std::swap(m_erro, outra.m_erro);
    std::swap(m_motivo, outra.m_motivo);
    std::swap(m_caminho, outra.m_caminho);
    std::swap(m_nome, outra.m_nome);
    std::swap(m_soDoUsuario, outra.m_soDoUsuario);
    std::swap(m_recusouLink, outra.m_recusouLink);
    return *this;
}

PastaAberta::~PastaAberta()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Walks the path one name at a time from the root, each folder opened without following a
// link; a link met is followed, when it may be, by walking anew the path it leads to.
void PastaAberta::percorre(const QString &inicio, bool ateOArquivo)
{
    QString caminho = QDir::cleanPath(QFileInfo(inicio).absoluteFilePath());
    for (int saltos = 0; saltos <= saltosMaximos; ++saltos) {
        const QStringList partes = caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (ateOArquivo && partes.isEmpty()) {
            falha(EISDIR);
            return;
        }
        const qsizetype pastas = ateOArquivo ? partes.size() - 1 : partes.size();
        int atual = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat info {};
        if (atual < 0 || ::fstat(atual, &info) != 0) {
            falha(errno);
            return;
        }
        bool soDoUsuario = true;
        QString real;     // the folders opened so far
        QString desvio;   // where a link leads, with the rest of the path
        for (qsizetype i = 0; i <= pastas; ++i) {
            const bool ultima = i == pastas;  // atual is the folder sought
            // Each folder on the way too: a sticky one (/tmp) keeps what it holds for its owner.
            soDoUsuario = soDoUsuario && doUsuario(info.st_uid)
                && (!(info.st_mode & (S_IWGRP | S_IWOTH)) || (!ultima && (info.st_mode & S_ISVTX)));
            if (ultima && !ateOArquivo)
                break;
            const QString parte = partes[i];
            const QByteArray nome = QFile::encodeName(parte);
            int erroDaPasta = 0;
            if (!ultima) {
                const int seguinte = ::openat(atual, nome.constData(),
                                              O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (seguinte >= 0 && ::fstat(seguinte, &info) == 0) {
                    ::close(atual);
                    atual = seguinte;
                    real += QLatin1Char('/') + parte;
                    continue;
                }
                erroDaPasta = errno;
                if (seguinte >= 0)
                    ::close(seguinte);
            }
            struct stat link {};
            if (::fstatat(atual, nome.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(link.st_mode)) {
                const QString onde = real + QLatin1Char('/') + parte;
                if (!linkSeguro(info, link)) {
                    ::close(atual);
                    falha(ELOOP);
                    m_recusouLink = true;
                    m_motivo = linkRecusadoEm(onde);
                    return;
                }
                const QString alvo = alvoDoLink(atual, nome);
                desvio = (alvo.startsWith(QLatin1Char('/')) ? alvo : real + QLatin1Char('/') + alvo)
                    + QLatin1Char('/') + partes.mid(i + 1).join(QLatin1Char('/'));
                break;
            }
            if (ultima) {
                m_nome = parte;  // the file, there or not yet: no link
                break;
            }
            ::close(atual);
            falha(erroDaPasta);
            return;
        }
        if (desvio.isEmpty()) {
            m_fd = atual;
            m_caminho = real.isEmpty() ? QStringLiteral("/") : real;
            m_soDoUsuario = soDoUsuario;
            return;
        }
        ::close(atual);
        caminho = QDir::cleanPath(desvio);
    }
    falha(ELOOP);
}

void PastaAberta::falha(int numero)
{
    m_erro = numero;
    m_motivo = qt_error_string(numero);
}

QString PastaAberta::caminhoDe(const QString &nome) const
{
    return m_caminho == QLatin1String("/") ? m_caminho + nome
                                           : m_caminho + QLatin1Char('/') + nome;
}

int PastaAberta::abre(const QString &nome, int flags, mode_t modo) const
{
    return ::openat(m_fd, QFile::encodeName(nome).constData(), flags | O_NOFOLLOW | O_CLOEXEC,
                    modo);
}

int PastaAberta::criaTemporario(const QString &base, QString *nome) const
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        QString candidato = base + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            candidato += QLatin1Char(letras[QRandomGenerator::global()->bounded(62)]);
        const int fd = abre(candidato, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0 || errno != EEXIST) {
            if (fd >= 0)
                *nome = candidato;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

QString PastaAberta::linkRecusado(const QString &nome) const
{
    return linkRecusadoEm(caminhoDe(nome));
}

QString PastaAberta::linkRecusadoEm(const QString &link)
{
    return QStringLiteral("O link simbólico %1 está numa pasta que outros usuários podem alterar e, "
                          "por segurança, não é seguido. Apague esse link, ou peça ao "
                          "administrador do sistema que o apague, e tente novamente.")
        .arg(QDir::toNativeSeparators(link));
}
