#pragma once

#include "modelo.h"
#include "paginas.h"

// Lays a template out over a number of records into pages: the page header on top of every
// page, the detail once per record down the columns, the page footer at the bottom of every
// page and the summary after the last record. Texts are measured with the fonts' own metrics
// (no painter, no device), so the pages are the same wherever they are drawn. No record
// gives one blank page.
namespace Relatorio {

Documento monta(const Modelo &modelo, int registros);

// Widths and line spacing of the report fonts, in millimetres.
class Medidas
{
public:
    // A text wider than its box is narrowed into it, down to this horizontal scale; past
    // it (a long name in a short box) it is also drawn smaller, so that it is never cut
    // and never crosses the box's edge.
    static constexpr double escalaMinima = 0.75;

    // How a text is drawn in a box largura wide.
    struct Ajuste
    {
        Fonte fonte;
        double escala = 1.0;  // horizontal
    };

    static double largura(const Fonte &fonte, const QString &texto);
    static double entrelinha(const Fonte &fonte);
    static double ascendente(const Fonte &fonte);
    static Ajuste ajusta(const Fonte &fonte, const QString &texto, double largura);
    // The leading characters of texto that fit in largura.
    static QString corta(const Fonte &fonte, const QString &texto, double largura);
    // The lines of texto broken at blanks to fit largura (a word wider than it is broken
    // where it must); a line break in texto starts a new line.
    static QStringList quebra(const Fonte &fonte, const QString &texto, double largura);
};

} // namespace Relatorio
