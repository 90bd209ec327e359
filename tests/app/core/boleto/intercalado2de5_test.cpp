// The bar pattern of Interleaved 2 of 5: one pair worked out by hand from the symbology's table,
// and whole barcodes drawn at print scale and read back by zbar, an independent reader.
#include "intercalado2de5.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Intercalado2de5, PairWorkedOutByHand)
{
    // Start n n n n; "1" (w n n n w) on the bars and "2" (n w n n w) on the spaces, taken in
    // turn; stop w n n.
    EXPECT_EQ(Intercalado2de5::larguras(QStringLiteral("12"), 3),
              QList<int>({1, 1, 1, 1, 3, 1, 1, 3, 1, 1, 1, 1, 3, 3, 3, 1, 1}));
    EXPECT_EQ(Intercalado2de5::larguras(QStringLiteral("12"), 2),
              QList<int>({1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1}));
    EXPECT_TRUE(Intercalado2de5::larguras(QStringLiteral("123")).isEmpty());
    EXPECT_TRUE(Intercalado2de5::larguras(QStringLiteral("1a")).isEmpty());
    EXPECT_TRUE(Intercalado2de5::larguras(QString()).isEmpty());
}

// Draws the pattern with quiet zones of ten narrow units, 3 pixels to the unit (a narrow bar
// of 0.25 mm at 300 dpi), and returns what zbarimg reads in it.
QString lidoPeloZbar(const QList<int> &larguras, const QString &pasta, const QString &nome)
{
    const int pixelsPorUnidade = 3;
    const int margem = 10;
    int unidades = 2 * margem;
    for (const int largura : larguras)
        unidades += largura;
    QImage imagem(unidades * pixelsPorUnidade, 150, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        int x = margem * pixelsPorUnidade;
        for (qsizetype i = 0; i < larguras.size(); ++i) {
            const int largura = larguras[i] * pixelsPorUnidade;
            if (i % 2 == 0)
                pintor.fillRect(x, 0, largura, imagem.height(), Qt::black);
            x += largura;
        }
    }
    const QString arquivo = pasta + u'/' + nome + QStringLiteral(".png");
    if (!imagem.save(arquivo))
        return QStringLiteral("(not saved)");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                QStringLiteral("-Si25.enable"), arquivo});
    zbar.waitForFinished(30000);
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

TEST(Intercalado2de5, ZbarReadsTheDigitsBack)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg is missing: install zbar-tools (scripts/install-deps.sh)";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const struct {
        const char *digitos;
        int razao;
    } casos[] = {
        {"00193377100000135000000001238798777770016818", 3},   // BB, brcobranca's example
        {"03399511500000025009189977500000900002690102", 3},   // Santander
        {"10491324200000321120055077000100040000000190", 2},   // Caixa, the thinnest wide bars
        {"01234567890123456789012345678901234567890123", 3},   // every digit on bars and on spaces
    };
    int n = 0;
    for (const auto &c : casos) {
        const QString digitos = QString::fromLatin1(c.digitos);
        EXPECT_EQ(lidoPeloZbar(Intercalado2de5::larguras(digitos, c.razao), pasta.path(), QString::number(n++)),
                  digitos);
    }
}

} // namespace
