/*
 * Reads the optional billing-type list from the program's folder and splits its bytes into lines.
 * The decoding comes from a byte-order mark when there is one; otherwise it depends on whether the
 * bytes are valid UTF-8.
 */
#include "tiposcobranca.h"

#include "fFunc.h"
#include "programa.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace TiposCobranca {

QString arquivo()
{
    return QDir(Programa::diretorio()).filePath(QStringLiteral("tabelatipocobranca.txt"));
}

QStringList carrega()
{
    QFile lista(arquivo());
    if (!lista.exists())
        return {};
    if (!lista.open(QIODevice::ReadOnly)) {
        Mensagem(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                     .arg(QDir::toNativeSeparators(lista.fileName()), lista.errorString()),
                 1);
        return {};
    }
    return linhas(lista.readAll());
}

QStringList linhas(const QByteArray &bytes)
{
    QString texto;
    if (const auto marcada = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decodificador(*marcada);
        texto = decodificador.decode(bytes);  // the mark itself is dropped
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        texto = utf8.decode(bytes);
        if (utf8.hasError()) {
            QStringDecoder ansi("windows-1252");
            // When no Windows-1252 codec is available, Latin-1 decodes every byte, so some text
            // always results.
            texto = ansi.isValid() ? ansi.decode(bytes) : QString::fromLatin1(bytes);
        }
    }
    QStringList resultado = texto.split(QLatin1Char('\n'));
    for (QString &linha : resultado) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    }
    // Splitting an empty text yields one empty string, so an empty file gives an empty list;
    // "a\nb\n" gives [a, b] and "a\nb" also gives [a, b].
    if (resultado.last().isEmpty())
        resultado.removeLast();
    return resultado;
}

} // namespace TiposCobranca
