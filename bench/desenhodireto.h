#pragma once

#include "modelo.h"

#include <QString>

// The printing benchmarks' baseline: the receipts' elements drawn straight from a template,
// record by record, two a page, with a QPainter on a QPdfWriter: the same rectangles, lines
// and texts at the same places as the report service draws them (the memo word-wrapped by
// QPainter in its box), and each PIX code's squares, encoded with libqrencode here too;
// without pages kept as data.
namespace DesenhoDireto {
void desenha(const Relatorio::Modelo &modelo, int registros, const QString &arquivo);
}
