// The band engine: pages, columns, page header and summary placement, texts condensed into
// their boxes, memos wrapped in their box, and the drawing into a PDF read back as text.
#include "desenho.h"
#include "montagem.h"
#include "pdflido.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Relatorio;

namespace {

constexpr double tolerancia = 0.2;

// A small template: 100 mm high paper, margins 5, header 10, footer 10, detail 20 in two
// columns, summary 15; 60 mm of room for details in each column, three in each.
Modelo pequeno()
{
    Modelo m;
    m.papel = QSizeF(100, 100);
    m.margem = 5;
    m.colunas = {5, 50};
    m.cabecalho.altura = 10;
    m.cabecalho.elementos.append(texto(QStringLiteral("folha"), 0, 1, 30, 4, {8, false}, Alinhamento::Esquerda,
                                       [](const Momento &mo) { return QString::number(mo.pagina); }));
    m.detalhe.altura = 20;
    m.detalhe.elementos.append(texto(QStringLiteral("registro"), 2, 3, 30, 4, {10, false}, Alinhamento::Esquerda,
                                     [](const Momento &mo) { return QString::number(mo.registro); }));
    m.rodape.altura = 10;
    m.sumario.altura = 15;
    m.sumario.elementos.append(rotulo(QStringLiteral("Fim"), 1, 1, 20, 4, {8, true}));
    return m;
}

struct Lugar {
    int pagina;
    QString texto;
    double x, y;
};

QList<Lugar> lugares(const Documento &d, const QString &nome)
{
    QList<Lugar> achados;
    for (int p = 0; p < d.paginas.size(); ++p) {
        for (const Item &i : d.paginas[p].itens) {
            if (i.nome == nome)
                achados.append({p + 1, i.texto, i.mm.x(), i.mm.y()});
        }
    }
    return achados;
}

TEST(Montagem, DetailsFillEachColumnTopToBottomThenTheNextThenANewPageWithItsHeader)
{
    const Documento d = monta(pequeno(), 7);
    ASSERT_EQ(d.paginas.size(), 2);
    const QList<Lugar> r = lugares(d, QStringLiteral("registro"));
    ASSERT_EQ(r.size(), 7);
    // Page 1: records 0-2 down the first column, 3-5 down the second; page 2: record 6.
    const struct { int pagina; double x, y; } esperado[] = {
        {1, 7, 18}, {1, 7, 38}, {1, 7, 58}, {1, 52, 18}, {1, 52, 38}, {1, 52, 58}, {2, 7, 18}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(r[i].texto, QString::number(i));
        EXPECT_EQ(r[i].pagina, esperado[i].pagina) << i;
        EXPECT_NEAR(r[i].x, esperado[i].x, tolerancia) << i;
        EXPECT_NEAR(r[i].y, esperado[i].y, tolerancia) << i;
    }
    const QList<Lugar> folhas = lugares(d, QStringLiteral("folha"));
    ASSERT_EQ(folhas.size(), 2);
    EXPECT_EQ(folhas[1].texto, "2");
    EXPECT_EQ(folhas[1].pagina, 2);
    EXPECT_NEAR(folhas[1].y, 6, tolerancia);
    // The summary follows the last record on its page.
    const QList<Lugar> fim = lugares(d, QStringLiteral("Fim"));
    ASSERT_EQ(fim.size(), 1);
    EXPECT_EQ(fim[0].pagina, 2);
    EXPECT_NEAR(fim[0].y, 15 + 20 + 1, tolerancia);
}

TEST(Montagem, SummaryThatDoesNotFitGoesToANewPageAndNoRecordGivesOneBlankPage)
{
    Modelo m = pequeno();
    m.colunas.clear();  // one column at the margin: three records fill the page
    const Documento d = monta(m, 3);
    ASSERT_EQ(d.paginas.size(), 2);
    const QList<Lugar> fim = lugares(d, QStringLiteral("Fim"));
    ASSERT_EQ(fim.size(), 1);
    EXPECT_EQ(fim[0].pagina, 2);
    EXPECT_NEAR(fim[0].y, 15 + 1, tolerancia);  // under the second page's header

    const Documento vazio = monta(m, 0);
    ASSERT_EQ(vazio.paginas.size(), 1);
    EXPECT_TRUE(vazio.paginas[0].itens.isEmpty());
}

TEST(Montagem, MemosWrapWithinTheirHeightAndBreakAWordWiderThanTheirWidth)
{
    const Fonte f{10, false};
    const QString longo = QStringLiteral("Uma frase bem comprida para caber em pouco espaço");
    const QString cortado = Medidas::corta(f, longo, 30);
    EXPECT_TRUE(longo.startsWith(cortado));
    EXPECT_LT(cortado.size(), longo.size());
    EXPECT_LE(Medidas::largura(f, cortado), 30.001);
    EXPECT_GT(Medidas::largura(f, longo.left(cortado.size() + 1)), 30);
    EXPECT_EQ(Medidas::corta(f, QStringLiteral("curto"), 30), "curto");

    // A memo two lines high and 20 mm wide over more words than fit.
    Modelo m;
    m.papel = QSizeF(100, 100);
    m.detalhe.altura = 30;
    Elemento memo = texto(QStringLiteral("memo"), 0, 0, 20, 2 * Medidas::entrelinha(f) + 0.1, f,
                          Alinhamento::Esquerda, [](const Momento &) {
                              return QStringLiteral("um dois três quatro cinco seis sete oito\nnove");
                          });
    memo.tipo = Elemento::Tipo::Memo;
    m.detalhe.elementos.append(memo);
    const QList<Item> linhas = monta(m, 1).itens(QStringLiteral("memo"));
    ASSERT_EQ(linhas.size(), 2);  // the rest does not fit and is not printed
    const QStringList palavras = QStringLiteral("um dois três quatro cinco seis sete oito").split(QLatin1Char(' '));
    qsizetype usadas = 0;
    for (const Item &l : linhas) {
        const QStringList daLinha = l.texto.split(QLatin1Char(' '));
        EXPECT_EQ(daLinha, palavras.mid(usadas, daLinha.size()));  // whole words, in order
        usadas += daLinha.size();
        EXPECT_LE(Medidas::largura(f, l.texto), 20.001);
        // The next word would not have fitted on the line.
        EXPECT_GT(Medidas::largura(f, l.texto + QLatin1Char(' ') + palavras.value(usadas)), 20);
    }
    EXPECT_LT(usadas, palavras.size());
    EXPECT_NEAR(linhas[1].mm.y() - linhas[0].mm.y(), Medidas::entrelinha(f), 0.001);
    // A line break starts a new line; a word wider than the box is broken.
    EXPECT_EQ(Medidas::quebra(f, QStringLiteral("a\nb"), 20), QStringList({"a", "b"}));
    const QStringList partes = Medidas::quebra(f, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), 20);
    EXPECT_GT(partes.size(), 1);
    EXPECT_EQ(partes.join(QString()), "WWWWWWWWWWWWWWWWWWWW");
}

// A text wider than its box is narrowed into it, and past the floor of that also drawn
// smaller on the same baseline; it is never cut and never crosses the box's edge, on the
// laid-out page or in the PDF.
TEST(Montagem, TextWiderThanItsBoxIsCondensedIntoItWhole)
{
    const struct Caso {
        QString texto;
        double largura;
        Fonte fonte;
        Alinhamento alinhamento;
        bool estreita, menor;
    } casos[] = {
        {QStringLiteral("Maio"), 14.8, {10, false}, Alinhamento::Esquerda, false, false},
        {QStringLiteral("Dezembro"), 14.8, {10, false}, Alinhamento::Esquerda, true, false},
        {QStringLiteral("1.000.000,00"), 17.2, {10, true}, Alinhamento::Direita, true, false},
        {QStringLiteral("Novembro"), 12.4, {8, false}, Alinhamento::Centro, true, false},
        {QStringLiteral("ESCRITÓRIO CONTÁBIL WWW"), 20.0, {10, true}, Alinhamento::Direita, true, true},
        {QStringLiteral("Uma observação comprida demais"), 25.0, {10, false}, Alinhamento::Esquerda, true, true},
    };
    Modelo m;
    m.papel = QSizeF(100, 100);
    m.margem = 0;
    m.detalhe.altura = 80;
    double y = 0;
    for (const Caso &c : casos) {
        m.detalhe.elementos.append(
            texto(c.texto, 30, y, c.largura, 4.2, c.fonte, c.alinhamento, [t = c.texto](const Momento &) { return t; }));
        y += 6;
    }
    const Documento d = monta(m, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const QList<Item> itens = d.itens(c.texto);
        ASSERT_EQ(itens.size(), 1);
        const Item &i = itens[0];
        const Elemento &e = *std::find_if(m.detalhe.elementos.cbegin(), m.detalhe.elementos.cend(),
                                          [&c](const Elemento &el) { return el.nome == c.texto; });
        EXPECT_EQ(i.texto, c.texto);
        EXPECT_NEAR(i.mm.left(), e.mm.left(), 0.001);
        EXPECT_NEAR(i.mm.width(), c.largura, 0.001);
        EXPECT_NEAR(i.mm.bottom(), e.mm.bottom(), 0.001);
        EXPECT_EQ(i.fonte.negrito, c.fonte.negrito);
        // Drawn as wide as the font, the size and the scale make it.
        const double natural = Medidas::largura(c.fonte, c.texto);
        const double desenhada = natural * i.escala * i.fonte.pontos / c.fonte.pontos;
        if (!c.estreita) {
            EXPECT_EQ(i.escala, 1.0);
            EXPECT_EQ(i.fonte, c.fonte);
            EXPECT_NEAR(desenhada, natural, 0.001);
            EXPECT_LE(natural, c.largura);
            continue;
        }
        EXPECT_GT(natural, c.largura);
        EXPECT_NEAR(desenhada, c.largura, 0.001);  // it fills its box, no more
        if (c.menor) {
            EXPECT_EQ(i.escala, Medidas::escalaMinima);
            EXPECT_LT(i.fonte.pontos, c.fonte.pontos);
            // Smaller on the same baseline.
            EXPECT_NEAR(i.mm.top() + Medidas::ascendente(c.fonte) * i.fonte.pontos / c.fonte.pontos,
                        e.mm.top() + Medidas::ascendente(c.fonte), 0.001);
        } else {
            EXPECT_LT(i.escala, 1.0);
            EXPECT_GE(i.escala, Medidas::escalaMinima);
            EXPECT_EQ(i.fonte, c.fonte);
            EXPECT_EQ(i.mm.top(), e.mm.top());
        }
    }

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("condensado.pdf"));
    ASSERT_TRUE(gravaPdf(d, arquivo));
    const QStringList erros = PdfLido::confere(d, arquivo);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    const QStringList lidas = PdfLido::textos(arquivo);
    EXPECT_TRUE(lidas.contains(QStringLiteral("Dezembro"))) << lidas.join(' ').toStdString();
    EXPECT_TRUE(lidas.contains(QStringLiteral("1.000.000,00"))) << lidas.join(' ').toStdString();
}

TEST(Montagem, PdfCarriesTheTextsOnPagesOfTheReportsPaper)
{
    Modelo m = pequeno();
    m.nomeDocumento = QStringLiteral("Teste");
    m.detalhe.elementos.append(rotulo(QStringLiteral("Situação"), 2, 10, 40, 4, {10, true}));
    m.detalhe.elementos.append(retangulo(0, 0, 40, 19));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("teste.pdf"));
    ASSERT_TRUE(gravaPdf(monta(m, 7), arquivo));

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {arquivo});
    ASSERT_TRUE(info.waitForFinished()) << "pdfinfo (poppler-utils) is missing";
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << saida.toStdString();
    // 100 mm is 283.5 points.
    EXPECT_TRUE(saida.contains(QRegularExpression(QStringLiteral("Page size:\\s+283(\\.[0-9]+)? x 283(\\.[0-9]+)? pts"))))
        << saida.toStdString();

    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished());
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_EQ(lido.count(QStringLiteral("Situação")), 7);
    EXPECT_TRUE(lido.contains(QStringLiteral("Fim")));
}

} // namespace
