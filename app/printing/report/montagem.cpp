/*
 * Lays a template out into a Documento and measures report texts in millimetres. monta copies the
 * template's name and paper into the document and hands the pages to a Montador. The Montador
 * walks down the detail band record by record, moving to the next column or to a new page when the
 * next band would cross the footer's top, and turns each band's elements into Items whose texts
 * are computed for that record and page. Metricas objects, one per font size and weight, are kept
 * in a static cache and store character advances measured at 100 pixels a point. The Medidas
 * functions use them to condense, cut and wrap texts.
 */
#include "montagem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <array>
#include <memory>

namespace Relatorio {

namespace {

// Fonts are measured at a large pixel size, where hinting no longer bends the advances, and
// scaled back: 100 pixels a point, 7200 pixels an inch.
constexpr double pixelsPorPonto = 100.0;
// 25.4 mm an inch over 7200 pixels an inch, about 0.00353 mm a pixel; a 10-point font is measured
// at 1000 pixels.
constexpr double mmPorPixel = 25.4 / (72.0 * pixelsPorPonto);
constexpr double folga = 0.001;  // mm, for sums of rounded positions

// A report font's metrics, with the advance of each character kept once it is measured:
// a text's width is the sum of its characters' advances (kerning is off in the reports),
// which spares shaping every text of every record.
struct Metricas
{
    // -1 marks an advance not yet measured; avanco stores the measured value over it.
    explicit Metricas(const QFont &f) : fm(f) { avancos.fill(-1.0); }

    double avanco(QChar c)
    {
        const ushort u = c.unicode();
        // Characters at or past code 512 have no slot and are measured again each time.
        if (u >= avancos.size())
            return fm.horizontalAdvance(c);
        double &a = avancos[u];
        if (a < 0)
            a = fm.horizontalAdvance(c);
        return a;
    }

    double largura(const QString &texto)
    {
        double soma = 0.0;
        for (const QChar c : texto)
            soma += avanco(c);
        return soma;
    }

    QFontMetricsF fm;
    std::array<double, 512> avancos;  // Latin letters with their accents and signs
};

// The metrics are shared_ptrs, so a Metricas stays at a fixed address and the returned reference
// holds even when the cache grows and moves its entries.
Metricas &metricas(const Fonte &fonte)
{
    static QHash<int, std::shared_ptr<Metricas>> cache;
    const int pixels = qRound(fonte.pontos * pixelsPorPonto);
    // Size in whole pixels doubled plus the bold bit: 10 pt is 2000, 10 pt bold is 2001. Sizes
    // that round to the same pixel count share one Metricas.
    const int chave = pixels * 2 + (fonte.negrito ? 1 : 0);
    auto &m = cache[chave];
    if (!m) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(pixels);
        f.setBold(fonte.negrito);
        // No hinting and no kerning make widths scale linearly with size and scale, which
        // Medidas::ajusta relies on.
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        m = std::make_shared<Metricas>(f);
    }
    return *m;
}

// Keeps three values between bands: the page number, y (the mm where the next band's top goes) and
// topoDetalhe (the mm where the detail restarts in a new column).
class Montador
{
public:
    Montador(const Modelo &modelo, Documento &doc) : m(modelo), d(doc) {}

    void run(int registros)
    {
        const QList<double> colunas = m.colunas.isEmpty() ? QList<double>{m.margem} : m.colunas;
        // The footer's top, which no detail or summary may cross: for A4 portrait with a 10 mm
        // footer, 296.863 - 6.35 - 10 = 280.513.
        const double fundo = m.papel.height() - m.margem - m.rodape.altura;
        novaPagina();
        int coluna = 0;
        for (int r = 0; r < registros; ++r) {
            // When this record's detail would cross the footer, the next column starts again at
            // the detail's top on the same page. Past the last column, the page gets its footer
            // and a new page gets its header.
            if (y + m.detalhe.altura > fundo + folga) {
                if (++coluna >= colunas.size()) {
                    fechaPagina();
                    novaPagina();
                    coluna = 0;
                }
                y = topoDetalhe;
            }
            banda(m.detalhe, colunas[coluna], {r, pagina});
            y += m.detalhe.altura;
        }
        // The summary's left edge is the margin even when the last detail was in a later column.
        // It moves to a new page only when it does not fit below the last detail.
        if (m.sumario.altura > 0) {
            if (y + m.sumario.altura > fundo + folga) {
                fechaPagina();
                novaPagina();
            }
            banda(m.sumario, m.margem, {-1, pagina});
        }
        fechaPagina();
    }

private:
    // The page number is the count of pages so far, so the first page is 1. The detail starts just
    // below the header.
    void novaPagina()
    {
        d.paginas.append(Pagina());
        pagina = int(d.paginas.size());
        y = m.margem;
        banda(m.cabecalho, m.margem, {-1, pagina});
        y += m.cabecalho.altura;
        topoDetalhe = y;
    }

    // The footer always sits at the page bottom, however far the detail reached. y is left there,
    // so novaPagina must reset it before any other band.
    void fechaPagina()
    {
        y = m.papel.height() - m.margem - m.rodape.altura;
        banda(m.rodape, m.margem, {-1, pagina});
    }

    // Each element's box is moved by the column's left edge and the current y. An element with
    // nothing to show (an empty text, a null picture, or a QR that does not fit) adds no item. A
    // memo adds one Texto item per line.
    void banda(const Banda &b, double esquerda, const Momento &momento)
    {
        if (b.altura <= 0)
            return;
        QList<Item> &itens = d.paginas.last().itens;
        for (const Elemento &e : b.elementos) {
            const QRectF lugar = e.mm.translated(esquerda, y);
            Item item;
            item.tipo = e.tipo;
            item.nome = e.nome;
            item.registro = momento.registro;
            item.mm = lugar;
            item.fonte = e.fonte;
            item.alinhamento = e.alinhamento;
            item.espessura = e.espessura;
            switch (e.tipo) {
            case Elemento::Tipo::Texto:
                // An element with no text function counts as empty text and is skipped.
                item.texto = e.texto ? e.texto(momento) : QString();
                if (item.texto.isEmpty())
                    continue;
                condensa(item);
                break;
            case Elemento::Tipo::Memo:
                memo(e, lugar, momento, itens);
                continue;
            case Elemento::Tipo::Figura:
                item.figura = e.figura ? e.figura(momento) : QImage();
                if (item.figura.isNull())
                    continue;
                item.figuraMm = tamanhoNaCaixa(item.figura, lugar.size());
                break;
            case Elemento::Tipo::Qr:
                item.texto = e.texto ? e.texto(momento) : QString();
                // The QR is placed against its box on the paper, so its origin is already in paper
                // mm.
                item.qr = Qr::de(item.texto, lugar);
                if (item.qr.vazio())
                    continue;
                break;
            case Elemento::Tipo::Retangulo:
            case Elemento::Tipo::Linha:
            case Elemento::Tipo::Barra:
                break;
            }
            itens.append(std::move(item));
        }
    }

    // A text wider than its box drawn condensed into it; one drawn smaller keeps the
    // baseline of its line.
    static void condensa(Item &item)
    {
        // For example, 10 pt text 60 mm wide in a 40 mm box has falta 0.667. The scale stays at
        // 0.75 and the size becomes 8.89 pt. The ascent shrinks by the same ratio, so lowering the
        // top by ascent × 0.111 keeps the baseline.
        const Medidas::Ajuste ajuste = Medidas::ajusta(item.fonte, item.texto, item.mm.width());
        const double menor = ajuste.fonte.pontos / item.fonte.pontos;
        if (menor < 1.0)
            item.mm.setTop(item.mm.top() + Medidas::ascendente(item.fonte) * (1.0 - menor));
        item.fonte = ajuste.fonte;
        item.escala = ajuste.escala;
    }

    static void memo(const Elemento &e, const QRectF &lugar, const Momento &momento, QList<Item> &itens)
    {
        const double entrelinha = Medidas::entrelinha(e.fonte);
        // Only whole lines count: a 12 mm box with 4.6 mm line spacing holds 2. folga lets a box
        // exactly N lines tall hold N.
        const int cabem = int((lugar.height() + folga) / entrelinha);
        const QStringList linhas = Medidas::quebra(e.fonte, e.texto ? e.texto(momento) : QString(), lugar.width());
        for (int i = 0; i < linhas.size() && i < cabem; ++i) {
            Item item;
            item.tipo = Elemento::Tipo::Texto;
            item.nome = e.nome;
            item.registro = momento.registro;
            // Each line is its own item, one line spacing tall, stacked from the box's top.
            item.mm = QRectF(lugar.left(), lugar.top() + i * entrelinha, lugar.width(), entrelinha);
            item.fonte = e.fonte;
            item.alinhamento = e.alinhamento;
            item.texto = linhas[i];
            itens.append(std::move(item));
        }
    }

    // A picture prints at its own size, its pixels at its resolution (96 dpi when it names
    // none); one larger than its box is scaled down to fit it, in its proportions.
    static QSizeF tamanhoNaCaixa(const QImage &figura, const QSizeF &caixa)
    {
        // With no resolution, 96 dpi is about 3779.5 dots a metre. A 378 × 189 pixel picture then
        // is 100 × 50 mm; in a 50 × 50 box it scales to 50 × 25.
        const double dpmX = figura.dotsPerMeterX() > 0 ? figura.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = figura.dotsPerMeterY() > 0 ? figura.dotsPerMeterY() : 96 / 0.0254;
        const QSizeF proprio(figura.width() / dpmX * 1000.0, figura.height() / dpmY * 1000.0);
        if (proprio.width() <= caixa.width() + folga && proprio.height() <= caixa.height() + folga)
            return proprio;
        return proprio.scaled(caixa, Qt::KeepAspectRatio);
    }

    const Modelo &m;
    Documento &d;
    int pagina = 0;
    double y = 0.0;
    double topoDetalhe = 0.0;
};

} // namespace

Documento monta(const Modelo &modelo, int registros)
{
    Documento d;
    d.nome = modelo.nomeDocumento;
    d.papel = modelo.papel;
    d.paisagem = modelo.paisagem;
    // With no records the document is one page with no items at all, not even the header or
    // footer.
    if (registros <= 0) {
        d.paginas.append(Pagina());
        return d;
    }
    Montador(modelo, d).run(registros);
    return d;
}

double Medidas::largura(const Fonte &fonte, const QString &texto)
{
    return metricas(fonte).largura(texto) * mmPorPixel;
}

double Medidas::entrelinha(const Fonte &fonte)
{
    return metricas(fonte).fm.lineSpacing() * mmPorPixel;
}

double Medidas::ascendente(const Fonte &fonte)
{
    return metricas(fonte).fm.ascent() * mmPorPixel;
}

Medidas::Ajuste Medidas::ajusta(const Fonte &fonte, const QString &texto, double largura)
{
    Ajuste ajuste{fonte, 1.0};
    const double natural = Medidas::largura(fonte, texto);
    // A box of zero or negative width leaves the text unchanged rather than dividing by it.
    if (natural <= largura + folga || largura <= 0)
        return ajuste;
    // Widths grow in step with the size and the scale (no hinting, no kerning).
    const double falta = largura / natural;
    // The horizontal scale takes what it can, down to escalaMinima. The font then shrinks by the
    // rest, so that scale × size / original size equals falta.
    ajuste.escala = std::max(falta, escalaMinima);
    ajuste.fonte.pontos = fonte.pontos * falta / ajuste.escala;
    return ajuste;
}

QString Medidas::corta(const Fonte &fonte, const QString &texto, double largura)
{
    Metricas &m = metricas(fonte);
    // The limit is converted to pixels once, so the loop sums the cached advances directly. The
    // result is empty when even the first character is too wide.
    const double limite = (largura + folga) / mmPorPixel;
    double soma = 0.0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        soma += m.avanco(texto.at(i));
        if (soma > limite)
            return texto.left(i);
    }
    return texto;
}

QStringList Medidas::quebra(const Fonte &fonte, const QString &texto, double largura)
{
    QStringList linhas;
    // Each '\n' starts a paragraph. Runs of blanks collapse to one between words. An empty
    // paragraph still yields an empty line, so blank lines are kept.
    for (const QString &paragrafo : texto.split(QLatin1Char('\n'))) {
        QString linha;
        for (const QString &palavra : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString junta = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            if (Medidas::largura(fonte, junta) <= largura + folga) {
                linha = junta;
                continue;
            }
            if (!linha.isEmpty())
                linhas.append(linha);
            // A word wider than the box goes on in pieces.
            linha = palavra;
            while (Medidas::largura(fonte, linha) > largura + folga) {
                QString parte = corta(fonte, linha, largura);
                // A single character wider than the box still takes a line of its own, so the loop
                // always advances.
                if (parte.isEmpty())
                    parte = linha.left(1);
                linhas.append(parte);
                linha = linha.mid(parte.size());
            }
        }
        linhas.append(linha);
    }
    return linhas;
}

// Scans every item of every page in order. The result is empty when no item has the name.
QList<Item> Documento::itens(const QString &nome) const
{
    QList<Item> achados;
    for (const Pagina &p : paginas) {
        for (const Item &i : p.itens) {
            if (i.nome == nome)
                achados.append(i);
        }
    }
    return achados;
}

Elemento texto(const QString &nome, double esquerda, double topo, double largura, double altura,
               Fonte fonte, Alinhamento alinhamento, Texto texto)
{
    Elemento e;
    e.nome = nome;
    e.mm = QRectF(esquerda, topo, largura, altura);
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    e.texto = std::move(texto);
    return e;
}

Elemento rotulo(const QString &texto, double esquerda, double topo, double largura, double altura,
                Fonte fonte, Alinhamento alinhamento)
{
    // The label's text is also its name; the lambda holds its own copy of the text.
    return Relatorio::texto(texto, esquerda, topo, largura, altura, fonte, alinhamento,
                            [texto](const Momento &) { return texto; });
}

Elemento retangulo(double esquerda, double topo, double largura, double altura)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Retangulo;
    e.mm = QRectF(esquerda, topo, largura, altura);
    return e;
}

Elemento qr(const QString &nome, double esquerda, double topo, double lado, Texto texto)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Qr;
    e.nome = nome;
    e.mm = QRectF(esquerda, topo, lado, lado);
    e.texto = std::move(texto);
    return e;
}

Elemento linha(double esquerda, double topo, double largura, double espessura)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Linha;
    // A rule has no height; it is drawn along the top edge of its box.
    e.mm = QRectF(esquerda, topo, largura, 0.0);
    e.espessura = espessura;
    return e;
}

} // namespace Relatorio
