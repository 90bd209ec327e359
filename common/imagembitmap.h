#pragma once

#include <QByteArray>
#include <QImage>

// The office's logo as the database keeps it: a Windows bitmap (BMP). A null image for no
// bytes; anything else, a PNG included, throws Erro: the column holds bitmaps.
QImage ImagemBitmap(const QByteArray &dados);
