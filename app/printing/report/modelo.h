#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

// The template of a banded report: paper, margins, columns and bands holding elements at
// positions in millimetres from the top left corner of their band. The texts are functions
// of the moment they print, so a template describes a whole run over its records.
namespace Relatorio {

struct Fonte
{
    double pontos = 10;  // Arial (Liberation Sans on Linux), black
    bool negrito = false;

    bool operator==(const Fonte &) const = default;
};

enum class Alinhamento { Esquerda, Centro, Direita };

// What an element prints for: the record of the run (0 for the first; -1 outside the detail)
// and the page (1 for the first).
struct Momento
{
    int registro = -1;
    int pagina = 1;
};

using Texto = std::function<QString(const Momento &)>;
using Figura = std::function<QImage(const Momento &)>;

struct Elemento
{
    enum class Tipo {
        Texto,      // one line, condensed into its box when it is wider
        Memo,       // word-wrapped in its box; lines beyond its height are not printed
        Retangulo,  // outline
        Linha,      // horizontal rule along the top of its box
        Figura,     // a picture centred in its box at its own size, or scaled down in its
                    // proportions to fit the box when it is larger
        Qr,         // the QR code of its text in black squares, centred in its square box with
                    // a quiet zone; nothing when the text is empty or the code cannot fit
        Barra       // a filled black box: a barcode's bar, its edges on whole device units
    };

    Tipo tipo = Tipo::Texto;
    QString nome;   // the element's name, where the program refers to it
    QRectF mm;      // left, top, width, height within the band
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    double espessura = 0.75;  // points, for lines and rectangles
    Texto texto;
    Figura figura;
};

struct Banda
{
    double altura = 0.0;  // mm; a band of no height prints nothing
    QList<Elemento> elementos;
};

struct Modelo
{
    QString nomeDocumento;
    QSizeF papel{210.079, 296.863};  // mm, as the page is seen (landscape: the wider one)
    bool paisagem = false;
    double margem = 6.35;            // mm, the same on every side
    // Left edges of the columns, in mm from the paper's edge; the detail fills the first
    // from top to bottom, then the next. Empty: one column at the margin.
    QList<double> colunas;

    Banda cabecalho;  // top of every page
    Banda detalhe;    // once per record
    Banda rodape;     // bottom of every page
    Banda sumario;    // once, after the last record
};

// Element builders for templates that read as the tables that describe them.
Elemento texto(const QString &nome, double esquerda, double topo, double largura, double altura,
               Fonte fonte, Alinhamento alinhamento, Texto texto);
Elemento rotulo(const QString &texto, double esquerda, double topo, double largura, double altura,
                Fonte fonte, Alinhamento alinhamento = Alinhamento::Esquerda);
Elemento retangulo(double esquerda, double topo, double largura, double altura);
Elemento linha(double esquerda, double topo, double largura, double espessura = 0.75);
Elemento qr(const QString &nome, double esquerda, double topo, double lado, Texto texto);

} // namespace Relatorio
