#pragma once

#include "paginas.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A report's PDF read back as a reader finds it (pdftotext -bbox: each word with its
// extent), compared with the laid-out pages it was drawn from.
namespace PdfLido {

struct Palavra
{
    QString texto;
    QRectF mm;  // from the paper's top left corner
};

// The words of each page; no page when the file cannot be read.
QList<QList<Palavra>> palavras(const QString &arquivo);
// Only the texts of one page's words, in reading order.
QStringList textos(const QString &arquivo, int pagina = 0);

// What a reader would find wrong: a line whose texts are not all there, whole, or a word
// that reaches past the boxes of the texts it is made of. Empty when all is well.
QStringList confere(const Relatorio::Documento &documento, const QString &arquivo);

} // namespace PdfLido
