/*
 * Reads a PDF's words back through pdftotext -bbox and holds them against the laid-out document.
 * palavras runs the tool and parses its XML into one word list per page, with each box in
 * millimetres. textos keeps only the words of one page. confere groups each page's texts into
 * lines by the bottoms of their boxes and gives each word read to the line whose span holds its
 * middle. It then compares the letters of each line with spaces removed, and checks that every
 * word stays within the boxes of the texts its letters came from.
 */
#include "pdflido.h"

#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>

namespace PdfLido {

namespace {

// There are 72 points and 25.4 mm to the inch, so 72 points read back as 25.4 mm.
constexpr double mmPorPonto = 25.4 / 72.0;
// The PDF keeps glyph widths in thousandths of the font size: a word read back may end a
// hundredth of a millimetre from where it was drawn.
constexpr double tolerancia = 0.02;

// The texts of a page that share a line, left to right.
struct Linha
{
    // topo and base grow to span every item of the line; palavras stays empty until confere hands
    // it words.
    double topo = 0.0;
    double base = 0.0;
    QList<const Relatorio::Item *> itens;
    QList<Palavra> palavras;
};

QList<Linha> linhasDe(const Relatorio::Pagina &pagina)
{
    // Only texts with something besides blanks draw a word; boxes, rules and blank texts would
    // leave lines with nothing to match.
    QList<const Relatorio::Item *> textos;
    for (const Relatorio::Item &i : pagina.itens) {
        if (i.tipo == Relatorio::Elemento::Tipo::Texto && !i.texto.trimmed().isEmpty())
            textos.append(&i);
    }
    // A text drawn smaller keeps the bottom of its box: texts of a line share it.
    std::sort(textos.begin(), textos.end(),
              [](const auto *a, const auto *b) { return a->mm.bottom() < b->mm.bottom(); });
    QList<Linha> linhas;
    for (const Relatorio::Item *i : textos) {
        // Since the texts come sorted by bottom and base grows, the test chains: bottoms 18.0,
        // 18.2 and 18.4 make one line, each within 0.3 mm of the last.
        if (linhas.isEmpty() || i->mm.bottom() - linhas.last().base > 0.3)
            linhas.append({i->mm.top(), i->mm.bottom(), {}, {}});
        Linha &l = linhas.last();
        l.topo = std::min(l.topo, i->mm.top());
        l.base = std::max(l.base, i->mm.bottom());
        l.itens.append(i);
    }
    for (Linha &l : linhas) {
        std::sort(l.itens.begin(), l.itens.end(),
                  [](const auto *a, const auto *b) { return a->mm.left() < b->mm.left(); });
    }
    return linhas;
}

QString semBrancos(QString texto)
{
    // pdftotext splits words at spaces and keeps none, so both sides are compared without them.
    return texto.remove(QLatin1Char(' '));
}

} // namespace

QList<QList<Palavra>> palavras(const QString &arquivo)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    // A tool that cannot start, or that fails, yields no pages at all.
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        return {};
    QList<QList<Palavra>> paginas;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            paginas.append(QList<Palavra>());
        } else if (xml.name() == QLatin1String("word") && !paginas.isEmpty()) {
            const auto a = xml.attributes();
            auto mm = [&a](const char *nome) { return a.value(QLatin1String(nome)).toDouble() * mmPorPonto; };
            const QRectF caixa(QPointF(mm("xMin"), mm("yMin")), QPointF(mm("xMax"), mm("yMax")));
            // readElementText consumes the word's end element, so the loop resumes at the next
            // start.
            paginas.last().append({xml.readElementText(), caixa});
        }
    }
    return paginas;
}

QStringList confere(const Relatorio::Documento &documento, const QString &arquivo)
{
    QStringList erros;
    const QList<QList<Palavra>> lidas = palavras(arquivo);
    // With page counts apart, no page can be paired, so this one error is all that is returned.
    if (lidas.size() != documento.paginas.size())
        return {QStringLiteral("%1 páginas no PDF, %2 montadas").arg(lidas.size()).arg(documento.paginas.size())};
    for (qsizetype p = 0; p < lidas.size(); ++p) {
        QList<Linha> linhas = linhasDe(documento.paginas[p]);
        // Each word on the line its middle falls in (the nearest, where two boxes meet).
        for (const Palavra &w : lidas[p]) {
            Linha *dela = nullptr;
            for (Linha &l : linhas) {
                const double y = w.mm.center().y();
                if (y < l.topo || y > l.base)
                    continue;
                // Where two line spans both hold the middle, the line whose centre is nearer wins.
                if (!dela || std::abs(y - (l.topo + l.base) / 2) < std::abs(y - (dela->topo + dela->base) / 2))
                    dela = &l;
            }
            if (dela)
                dela->palavras.append(w);
            else
                erros.append(QStringLiteral("página %1: \"%2\" fora de qualquer texto").arg(p + 1).arg(w.texto));
        }
        for (Linha &l : linhas) {
            // The line's letters, each with the text it belongs to, against the words read.
            QString esperado;
            QList<const Relatorio::Item *> dono;
            for (const Relatorio::Item *i : std::as_const(l.itens)) {
                const QString letras = semBrancos(i->texto);
                esperado += letras;
                // dono maps each letter's index in esperado to its text, so a word's first and
                // last letters find their boxes.
                for (qsizetype k = 0; k < letras.size(); ++k)
                    dono.append(i);
            }
            std::sort(l.palavras.begin(), l.palavras.end(),
                      [](const Palavra &a, const Palavra &b) { return a.mm.left() < b.mm.left(); });
            QString lido;
            for (const Palavra &w : std::as_const(l.palavras))
                lido += semBrancos(w.texto);
            // The box check below needs the letters to line up with dono, so a line that reads
            // differently is only reported.
            if (lido != esperado) {
                erros.append(QStringLiteral("página %1, linha a %2 mm: montado \"%3\", lido \"%4\"")
                                 .arg(p + 1).arg(l.topo, 0, 'f', 1).arg(esperado, lido));
                continue;
            }
            qsizetype inicio = 0;
            for (const Palavra &w : std::as_const(l.palavras)) {
                const qsizetype fim = inicio + semBrancos(w.texto).size();
                const QRectF primeiro = dono[inicio]->mm, ultimo = dono[fim - 1]->mm;
                // A word may start at its first letter's box and end at its last letter's box,
                // give or take tolerancia; a word made of several texts spans their boxes.
                if (w.mm.left() < primeiro.left() - tolerancia || w.mm.right() > ultimo.right() + tolerancia) {
                    erros.append(QStringLiteral("página %1: \"%2\" de %3 a %4 mm, fora da caixa de %5 a %6 mm")
                                     .arg(p + 1).arg(w.texto).arg(w.mm.left(), 0, 'f', 3).arg(w.mm.right(), 0, 'f', 3)
                                     .arg(primeiro.left(), 0, 'f', 3).arg(ultimo.right(), 0, 'f', 3));
                }
                inicio = fim;
            }
        }
    }
    return erros;
}

QStringList textos(const QString &arquivo, int pagina)
{
    QStringList lidas;
    // value gives an empty list for a page number outside the file, so no words come back.
    for (const Palavra &p : palavras(arquivo).value(pagina))
        lidas.append(p.texto);
    return lidas;
}

} // namespace PdfLido
