/*
 * Reads and prepares the bitmap bytes kept for the logo. ImagemBitmap decodes only BMP.
 * BitmapDoArquivo passes BMP bytes through unchanged and re-encodes a PNG or JPEG as BMP.
 */
#include "imagembitmap.h"

#include "erro.h"

#include <QBuffer>
#include <QPainter>

QImage ImagemBitmap(const QByteArray &dados)
{
    QImage imagem;
    if (dados.isEmpty())
        return imagem;
    if (!imagem.loadFromData(dados, "BMP"))
        throw Erro(QStringLiteral("Imagem bitmap inválida."));
    return imagem;
}

QByteArray BitmapDoArquivo(const QByteArray &dados)
{
    QImage lida;
    if (!dados.isEmpty() && lida.loadFromData(dados, "BMP"))
        return dados;
    if (dados.isEmpty() || !(lida.loadFromData(dados, "PNG") || lida.loadFromData(dados, "JPEG")))
        throw Erro(QStringLiteral("Imagem inválida."));
    QImage bitmap(lida.size(), QImage::Format_RGB32);
    bitmap.setDotsPerMeterX(lida.dotsPerMeterX());
    bitmap.setDotsPerMeterY(lida.dotsPerMeterY());
    // RGB32 keeps no alpha, so the white fill is what transparent pixels show once the picture is
    // drawn over it.
    bitmap.fill(Qt::white);
    {
        // The painter is ended by the closing brace, before the image is saved.
        QPainter pintor(&bitmap);
        pintor.drawImage(0, 0, lida);
    }
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    if (!bitmap.save(&saida, "BMP"))
        throw Erro(QStringLiteral("Imagem inválida."));
    return bytes;
}
