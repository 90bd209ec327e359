#pragma once

#include <QByteArray>
#include <QImage>

// The office's logo as the database keeps it: a Windows bitmap (BMP). A null image for no
// bytes; anything else, a PNG included, throws Erro: the column holds bitmaps.
QImage ImagemBitmap(const QByteArray &dados);

// The bytes of a picture file as the logo's column keeps them: a bitmap as it is, a PNG or a
// JPEG turned into a bitmap of the same pixels and resolution (what is transparent on
// white, as on paper). Throws Erro for anything else.
QByteArray BitmapDoArquivo(const QByteArray &dados);
