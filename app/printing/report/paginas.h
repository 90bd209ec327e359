#pragma once

#include "modelo.h"
#include "qrcodigo.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A report laid out: its pages as plain data, each element with its final text or picture
// at its place on the paper, in millimetres from the paper's top left corner. Drawing it
// takes no decision of its own; tests read it.
namespace Relatorio {

struct Item
{
    Elemento::Tipo tipo = Elemento::Tipo::Texto;  // never Memo: a memo becomes its lines
    QString nome;
    int registro = -1; // the record it printed for; -1 outside the detail
    QRectF mm;
    Fonte fonte;       // as drawn: smaller than the element's only when condensing needs it
    double escala = 1.0;  // horizontal scale of a text condensed into its box
    Alinhamento alinhamento = Alinhamento::Esquerda;
    double espessura = 0.0;
    QString texto;     // whole; for a memo, one of its lines
    QImage figura;
    QSizeF figuraMm;   // the size the picture prints at, centred in mm
    Qr qr;             // a QR code's modules, for the text it holds
};

struct Pagina
{
    QList<Item> itens;
};

struct Documento
{
    QString nome;
    QSizeF papel;  // mm, as the page is seen
    bool paisagem = false;
    QList<Pagina> paginas;

    // The items of a name, page by page; the texts of a page, top to bottom.
    QList<Item> itens(const QString &nome) const;
};

} // namespace Relatorio
