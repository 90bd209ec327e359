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
    const double espaco = std::min(caixa.width(), caixa.height());
    // Four modules of quiet zone on each side, as the standard asks, unless that is less
    // than the minimum in millimetres.
    auto moduloPara = [espaco](int n) {
        const double modulo = espaco / (n + 8);
        return 4 * modulo < silencioMinimo ? (espaco - 2 * silencioMinimo) / n : modulo;
    };
    // Case-sensitive, with libqrencode choosing numeric and alphanumeric runs where they
    // make the symbol smaller. Correction M; L where M needs modules too small for the box,
    // so that the longest keys still fit a small box.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(nullptr, &QRcode_free);
    double modulo = 0.0;
    for (const QRecLevel nivel : {QR_ECLEVEL_M, QR_ECLEVEL_L}) {
        codigo.reset(QRcode_encodeString(utf8.constData(), 0, nivel, QR_MODE_8, 1));
        if (!codigo)
            return qr;
        modulo = moduloPara(codigo->width);
        if (modulo >= moduloMinimo)
            break;
    }
    if (modulo < moduloMinimo)
        return qr;
    const int n = codigo->width;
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
