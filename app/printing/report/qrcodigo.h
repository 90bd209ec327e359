#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainterPath;

// A QR code as the reports draw it: the modules of the symbol placed in a square box, in
// millimetres. Encoded by libqrencode with error correction M, or L where a symbol at M
// would not fit its box.
namespace Relatorio {

struct Qr
{
    static constexpr double moduloMinimo = 0.35;  // mm: read by phone cameras from paper
    static constexpr double silencioMinimo = 2.0; // mm of blank around the symbol

    int lado = 0;          // modules on a side; 0: no code
    double modulo = 0.0;   // mm
    QPointF origem;        // top left corner of the symbol, without its quiet zone
    QByteArray escuros;    // lado * lado bytes, row by row: 1 for a dark module

    bool vazio() const { return lado == 0; }
    bool escuro(int x, int y) const { return escuros.at(y * lado + x) != 0; }
    QRectF simbolo() const { return {origem, QSizeF(lado * modulo, lado * modulo)}; }

    // The code of texto centred in caixa, with modules as large as the box allows under a
    // quiet zone of four modules (never less than silencioMinimo). Empty when the text is
    // empty, cannot be encoded, or needs modules smaller than moduloMinimo there even at
    // correction L.
    static Qr de(const QString &texto, const QRectF &caixa);
    // The dark modules as one outline, in device units (kx, ky per millimetre): filled at
    // once, adjacent squares show no seams between them.
    QPainterPath caminho(double kx, double ky) const;
};

} // namespace Relatorio
