#include "qrcodigo.h"

#include <QPainterPath>
#include <algorithm>
#include <memory>
#include <qrencode.h>

namespace Relatorio {

Qr Qr::de(const QString &texto, const QRectF &caixa)
{
    Qr qr;
    if (texto.isEmpty())
        return qr;
    const QByteArray utf8 = texto.toUtf8();
    // Case-sensitive, with libqrencode choosing numeric and alphanumeric runs where they
    // make the symbol smaller.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!codigo)
        return qr;
    const int n = codigo->width;
    const double espaco = std::min(caixa.width(), caixa.height());
    // Four modules of quiet zone on each side, as the standard asks, unless that is less
    // than the minimum in millimetres.
    double modulo = espaco / (n + 8);
    if (4 * modulo < silencioMinimo)
        modulo = (espaco - 2 * silencioMinimo) / n;
    if (modulo < moduloMinimo)
        return qr;
    qr.lado = n;
    qr.modulo = modulo;
    qr.origem = caixa.center() - QPointF(n * modulo / 2, n * modulo / 2);
    qr.escuros.resize(qsizetype(n) * n);
    for (int i = 0; i < n * n; ++i)
        qr.escuros[i] = char(codigo->data[i] & 1);
    return qr;
}

QPainterPath Qr::caminho(double kx, double ky) const
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    const double x0 = origem.x() * kx, y0 = origem.y() * ky;
    const double w = modulo * kx, h = modulo * ky;
    for (int y = 0; y < lado; ++y) {
        for (int x = 0; x < lado; ++x) {
            if (escuro(x, y))
                p.addRect(x0 + x * w, y0 + y * h, w, h);
        }
    }
    return p;
}

} // namespace Relatorio
