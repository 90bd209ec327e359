#include "arquivobackup.h"

#include "erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const mode_t direitos = 0640;

// The folder of a path in this computer's or a Windows server's notation.
QString pastaDe(const QString &arquivo)
{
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

void ArquivoBackup::removeAbandonados(const QString &pasta)
{
    static const QRegularExpression parcial(QStringLiteral(R"(\.(\d+)@(.+)\.parcial$)"));
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList({QStringLiteral("*.parcial")}, QDir::Files)) {
        const QRegularExpressionMatch partes = parcial.match(nome);
        if (!partes.hasMatch() || partes.captured(2) != QSysInfo::machineHostName())
            continue;
        if (::kill(pid_t(partes.captured(1).toLongLong()), 0) != 0 && errno == ESRCH)
            QFile::remove(dir.filePath(nome));
    }
}

void ArquivoBackup::grava(const FirebirdTarget &alvo, const QString &final,
                          const FirebirdServices::LineCallback &linha)
{
    removeAbandonados(pastaDe(final));
    const QString parcial = temporario(final);
    const QByteArray nomeParcial = QFile::encodeName(parcial);

    // The embedded engine writes into a file made here with the backup's rights; a server
    // makes its own, which only it can write.
    if (alvo.isEmbedded()) {
        const int arquivo = ::open(nomeParcial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                   direitos);
        if (arquivo < 0 || ::fchmod(arquivo, direitos) != 0) {
            const QString motivo = qt_error_string(errno);
            if (arquivo >= 0) {
                ::close(arquivo);
                ::unlink(nomeParcial.constData());
            }
            throw Erro(ComDetalhe(
                QStringLiteral("Não foi possível criar o arquivo de backup no diretório %1. "
                               "Verifique se você tem permissão para gravar nesse diretório.")
                    .arg(nativo(pastaDe(final))),
                motivo));
        }
        ::close(arquivo);
    }
    auto removeParcial = qScopeGuard([&nomeParcial] { ::unlink(nomeParcial.constData()); });

    FirebirdServices::backup(alvo, parcial, linha);

    // A server's file can be narrowed only by its owner or root: otherwise it keeps the
    // rights the server gave it.
    ::chmod(nomeParcial.constData(), direitos);
    QFile arquivo(parcial);
    if (arquivo.rename(final)) {
        removeParcial.dismiss();
        return;
    }
    if (!QFileInfo::exists(parcial)) {
        removeParcial.dismiss();
        throw Erro(QStringLiteral("O servidor gravou o backup no arquivo %1 do computador do "
                                  "servidor, mas esse arquivo não está visível neste computador "
                                  "para receber o nome %2. Renomeie o arquivo no servidor.")
                       .arg(nativo(parcial), nativo(final)));
    }
    if (QFileInfo::exists(final))
        throw Erro(QStringLiteral("Outro backup com o nome %1 foi gravado no mesmo instante, e "
                                  "este não o substitui. Execute o backup novamente.")
                       .arg(nativo(final)));
    throw Erro(ComDetalhe(QStringLiteral("O backup foi gravado, mas não foi possível dar ao "
                                         "arquivo o nome %1. Verifique se você tem permissão "
                                         "para gravar no diretório %2.")
                              .arg(nativo(final), nativo(pastaDe(final))),
                          arquivo.errorString()));
}
