/*
 * Paints a Documento's pages of millimetre-placed items onto Qt paged devices, either a printer or
 * a PDF file. desenha opens a painter, starts a new page before each page after the first, and
 * passes every page to desenhaPagina. desenhaPagina converts millimetres to device units from the
 * logical DPI and draws each item by its type. preparaImpressora and gravaPdf give the device a
 * margin-free layout from the document's paper and orientation before drawing. falhaAoImprimir and
 * falhaAoGravar build the messages shown when output fails.
 */
#include "desenho.h"

#include "montagem.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace Relatorio {

namespace {

// Each Fonte becomes Arial at its point size, with kerning off.
QFont fonteDe(const Fonte &fonte)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(fonte.pontos);
    f.setBold(fonte.negrito);
    f.setKerning(false);
    return f;
}

Qt::Alignment alinhamentoDe(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro:
        return Qt::AlignHCenter;
    case Alinhamento::Direita:
        return Qt::AlignRight;
    case Alinhamento::Esquerda:
        break;
    }
    return Qt::AlignLeft;
}

QPageLayout layoutDe(const Documento &documento)
{
    // The paper as the report describes it, upright; landscape turns it.
    const QSizeF papel = documento.paisagem ? documento.papel.transposed() : documento.papel;
    // Zero margins, because item positions are measured from the paper edge.
    return QPageLayout(QPageSize(papel, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       documento.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A text in its box; a condensed one narrowed from the box's left edge, so that it fills
// the box as its alignment says.
void texto(QPainter &pintor, const Item &item, const QRectF &caixa)
{
    // The layout's own condensing scale, 1.0 when the text fit.
    double escala = item.escala;
    // The device places glyphs at its own resolution, at times a hair wider than the layout
    // measured them: a text that fills its box is narrowed by that hair, never let out.
    if (escala < 1.0 || Medidas::largura(item.fonte, item.texto) > item.mm.width() * 0.98) {
        const double largura = QFontMetricsF(pintor.font(), pintor.device()).horizontalAdvance(item.texto);
        // For example, a 400-unit box and text measuring 410 on the device give escala min(1,
        // 400/410) ≈ 0.976.
        escala = std::min(escala, caixa.width() / largura);
    }
    const int como = int(alinhamentoDe(item.alinhamento)) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    if (escala == 1.0) {
        pintor.drawText(caixa, como, item.texto);
        return;
    }
    pintor.save();
    // Scaling is anchored at the box's left edge. The box is widened by 1/escala so that, once
    // squeezed, it matches the real box and the alignment still holds: a 400-unit box at 0.8 is
    // laid out 500 wide.
    pintor.translate(caixa.left(), 0);
    pintor.scale(escala, 1.0);
    pintor.drawText(QRectF(0, caixa.top(), caixa.width() / escala, caixa.height()), como, item.texto);
    pintor.restore();
}

} // namespace

void desenhaPagina(QPainter &pintor, const Pagina &pagina, double dpiX, double dpiY)
{
    // Millimetres to device units; at 300 dpi, 1 mm is 11.81 units.
    const double kx = dpiX / 25.4;
    const double ky = dpiY / 25.4;
    auto dispositivo = [kx, ky](const QRectF &mm) {
        return QRectF(mm.left() * kx, mm.top() * ky, mm.width() * kx, mm.height() * ky);
    };
    QFont fonteAtual;
    // Minus one point matches no real font, so the first text item always sets the painter's font;
    // later items change it only when their font differs.
    Fonte ultima{-1, false};
    pintor.setPen(Qt::black);
    pintor.setBrush(Qt::NoBrush);
    for (const Item &item : pagina.itens) {
        const QRectF r = dispositivo(item.mm);
        switch (item.tipo) {
        case Elemento::Tipo::Texto:
        case Elemento::Tipo::Memo:
            if (!(item.fonte == ultima)) {
                ultima = item.fonte;
                fonteAtual = fonteDe(item.fonte);
                pintor.setFont(fonteAtual);
            }
            texto(pintor, item, r);
            break;
        case Elemento::Tipo::Retangulo:
            // Point thickness to device units: 1.5 pt at 300 dpi is 6.25 units. The pen goes back
            // to a hairline afterwards.
            pintor.setPen(QPen(Qt::black, item.espessura / 72.0 * dpiX));
            pintor.drawRect(r);
            pintor.setPen(Qt::black);
            break;
        case Elemento::Tipo::Linha:
            pintor.setPen(QPen(Qt::black, item.espessura / 72.0 * dpiY));
            pintor.drawLine(r.topLeft(), r.topRight());
            pintor.setPen(Qt::black);
            break;
        case Elemento::Tipo::Barra:
            // Whole device units: every bar of a narrow width prints equally wide.
            pintor.fillRect(QRectF(QPointF(std::round(r.left()), std::round(r.top())),
                                   QPointF(std::round(r.right()), std::round(r.bottom()))),
                            Qt::black);
            break;
        case Elemento::Tipo::Qr:
            pintor.fillPath(item.qr.caminho(kx, ky), Qt::black);
            break;
        case Elemento::Tipo::Figura: {
            // The image is drawn at its own millimetre size, centred on the box and clipped to it.
            const QSizeF tamanho(item.figuraMm.width() * kx, item.figuraMm.height() * ky);
            QRectF alvo(QPointF(), tamanho);
            alvo.moveCenter(r.center());
            pintor.save();
            pintor.setClipRect(r);
            pintor.setRenderHint(QPainter::SmoothPixmapTransform);  // a logo scaled down
            pintor.drawImage(alvo, item.figura);
            pintor.restore();
            break;
        }
        }
    }
}

bool desenha(const Documento &documento, QPagedPaintDevice &dispositivo)
{
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return false;
    const double dpiX = dispositivo.logicalDpiX();
    const double dpiY = dispositivo.logicalDpiY();
    for (qsizetype i = 0; i < documento.paginas.size(); ++i) {
        // If a new page fails, the painter is ended and false is returned, so nothing more is
        // drawn.
        if (i > 0 && !dispositivo.newPage()) {
            pintor.end();
            return false;
        }
        desenhaPagina(pintor, documento.paginas[i], dpiX, dpiY);
    }
    return pintor.end();
}

// Drawing can succeed while the printer still reports an error, so its state is checked
// afterwards.
bool imprime(const Documento &documento, QPrinter &impressora)
{
    return desenha(documento, impressora) && impressora.printerState() != QPrinter::Error;
}

QString falhaAoImprimir(const QPrinter &impressora)
{
    // A printer writing to a file reports the failure as a file that could not be written.
    if (!impressora.outputFileName().isEmpty())
        return falhaAoGravar(impressora.outputFileName());
    const QString nome = impressora.printerName().isEmpty() ? QString()
                                                           : QStringLiteral(" \"%1\"").arg(impressora.printerName());
    return QStringLiteral("A impressora%1 não aceitou o relatório e nada foi impresso. Verifique se ela está "
                          "ligada, conectada e pronta, ou escolha outra impressora, e imprima de novo.")
        .arg(nome);
}

QString falhaAoGravar(const QString &arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\" e nada foi gravado. Verifique se a pasta "
                          "existe e se você pode gravar nela, ou escolha outro local, e tente de novo.")
        .arg(QDir::toNativeSeparators(arquivo));
}

void preparaImpressora(QPrinter &impressora, const Documento &documento)
{
    // Full-page mode places the origin at the paper's corner rather than the printable area, which
    // is what the item positions assume.
    impressora.setFullPage(true);
    impressora.setPageLayout(layoutDe(documento));
    impressora.setDocName(documento.nome);
}

bool gravaPdf(const Documento &documento, const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setTitle(documento.nome);
    pdf.setCreator(QStringLiteral("Zorv"));
    pdf.setPageLayout(layoutDe(documento));
    return desenha(documento, pdf);
}

} // namespace Relatorio
