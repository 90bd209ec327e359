/*
 * Draws a report template's detail band once per record into an A4 PDF with a QPainter, two
 * records a page, turning every millimetre position into device units by one factor. Rectangles
 * and lines take a pen width given in points. Texts and memos change the font only when it differs
 * from the last one set. QR elements are encoded and filled as one path by the helper above. Each
 * text callback receives the record index and its 1-based page number.
 */
#include "desenhodireto.h"

#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <qrencode.h>

namespace {

// The squares of a code: encoded here, sized as the receipt sizes them (four modules of
// quiet zone, never under 2 mm), as one path.
void desenhaQr(QPainter &p, const QString &texto, const QRectF &mm, double k)
{
    if (texto.isEmpty())
        return;  // a receipt without a code, as the report leaves it
    const QByteArray utf8 = texto.toUtf8();
    QRcode *codigo = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!codigo)
        return;
    const int n = codigo->width;
    // Module size with four modules of quiet zone on each side: n = 25 in a 40 mm box gives 40/33
    // ≈ 1.21 mm. In a 10 mm box it gives 0.30 mm, whose quiet zone (1.21 mm) is under 2 mm, so the
    // module becomes (10 − 4)/25 = 0.24 mm.
    double modulo = mm.width() / (n + 8);
    if (4 * modulo < 2.0)
        modulo = (mm.width() - 4.0) / n;
    // Centres the n·modulo square in the box, then scales that corner to device units by k.
    const QPointF origem = (mm.center() - QPointF(n * modulo / 2, n * modulo / 2)) * k;
    QPainterPath caminho;
    caminho.setFillRule(Qt::WindingFill);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // libqrencode sets bit 0 of a module's byte when the module is dark.
            if (codigo->data[y * n + x] & 1)
                caminho.addRect(origem.x() + x * modulo * k, origem.y() + y * modulo * k, modulo * k, modulo * k);
        }
    }
    QRcode_free(codigo);
    p.fillPath(caminho, Qt::black);
}

} // namespace

void DesenhoDireto::desenha(const Relatorio::Modelo &m, int registros, const QString &arquivo)
{
    using namespace Relatorio;
    QPdfWriter pdf(arquivo);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    // Device dots per millimetre, for example 1200/25.4 ≈ 47.24 at 1200 dpi.
    const double k = pdf.logicalDpiX() / 25.4;
    // Like the report's painting: the font set only when it changes, texts not clipped.
    Fonte ultima{-1, false};
    for (int r = 0; r < registros; ++r) {
        // The writer opens on its first page, so a new page starts only before records 2, 4, 6 and
        // so on.
        if (r > 0 && r % 2 == 0)
            pdf.newPage();
        // The odd record of a page sits one detail height lower, so record 3 is drawn at margem +
        // altura on page 2.
        const double topo = m.margem + (r % 2) * m.detalhe.altura;
        for (const Elemento &e : m.detalhe.elementos) {
            const QRectF mm = e.mm.translated(m.margem, topo);
            const QRectF d(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
            switch (e.tipo) {
            case Elemento::Tipo::Retangulo:
                // Thickness is in points and becomes dots: 1 pt at 1200 dpi is about 16.7 dots.
                p.setPen(QPen(Qt::black, e.espessura / 72.0 * pdf.logicalDpiX()));
                p.drawRect(d);
                break;
            case Elemento::Tipo::Linha:
                p.setPen(QPen(Qt::black, e.espessura / 72.0 * pdf.logicalDpiX()));
                // A line uses only the top edge of its box, and its height is ignored.
                p.drawLine(d.topLeft(), d.topRight());
                break;
            case Elemento::Tipo::Texto:
            case Elemento::Tipo::Memo: {
                // The first text always sets a font, because ultima starts at −1 points.
                if (!(e.fonte == ultima)) {
                    ultima = e.fonte;
                    QFont f(QStringLiteral("Arial"));
                    f.setPointSizeF(e.fonte.pontos);
                    f.setBold(e.fonte.negrito);
                    p.setFont(f);
                }
                p.setPen(Qt::black);
                const int alinha = e.alinhamento == Alinhamento::Direita ? Qt::AlignRight
                    : e.alinhamento == Alinhamento::Centro             ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
                const bool memo = e.tipo == Elemento::Tipo::Memo;
                p.drawText(d, alinha | Qt::AlignTop | Qt::TextDontClip | (memo ? Qt::TextWordWrap : Qt::TextSingleLine),
                           e.texto ? e.texto({r, r / 2 + 1}) : QString());
                break;
            }
            case Elemento::Tipo::Qr:
                if (e.texto)
                    desenhaQr(p, e.texto({r, r / 2 + 1}), mm, k);
                break;
            case Elemento::Tipo::Figura:
                // Figures are not drawn on this side.
                break;
            }
        }
    }
}
