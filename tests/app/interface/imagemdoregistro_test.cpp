// The office's logo shown from its stored bitmap, whole and in its proportions.
#include "datamoduletest.h"
#include "erro.h"
#include "imagemdoregistro.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>

namespace {

// Encodes an 8×4 image filled with blue in the given format, so each case stores real bytes of
// that format in the logo column.
QByteArray imageBytes(const char *format)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST_F(DataModuleTest, TheLogoShowsOnlyFromABitmap)
{
    struct Case {
        const char *what;
        QVariant blob;
        bool error;
        QSize size;
    };
    // BMP must load, PNG and unreadable bytes must throw Erro, and empty bytes or a null value
    // must leave no picture without throwing.
    const Case cases[] = {
        {"BMP", imageBytes("BMP"), false, QSize(160, 80)},  // whole, in its proportions
        {"PNG", imageBytes("PNG"), true, {}},
        {"garbage", QByteArray("not an image at all"), true, {}},
        {"empty", QByteArray(), false, {}},
        {"null", QVariant(), false, {}},
    };
    tabelas.AbreTabelas();
    QLabel label;
    // A 2:1 bitmap in a 160×90 label scales by the smaller factor, min(160/8, 90/4) = 20, which
    // gives 160×80.
    label.setFixedSize(160, 90);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the table first leaves the inserted row as its only record, so after the
        // refresh it is the current one that the call reads.
        db.execute(QStringLiteral("DELETE FROM PARA_SIS"));
        db.execute(QStringLiteral("INSERT INTO PARA_SIS (K_PROPRIET, K_LOGOTIPO) VALUES (?, ?)"),
                   {QStringLiteral("Escritório"), c.blob});
        tabelas.TbParametros->refresh();
        // Each case starts from a non-null 2×2 pixmap, so a null pixmap afterwards shows that the
        // call cleared the label rather than leaving it alone.
        label.setPixmap(QPixmap(2, 2));
        if (c.error) {
            EXPECT_THROW(CarregarImagemDoRegistroCorrente(tabelas.TbParametros,
                                                          QStringLiteral("K_LOGOTIPO"), &label),
                         Erro);
            // A throwing case ends here, so the load is not attempted a second time.
            continue;
        }
        CarregarImagemDoRegistroCorrente(tabelas.TbParametros, QStringLiteral("K_LOGOTIPO"), &label);
        if (c.size.isValid())
            EXPECT_EQ(label.pixmap().size(), c.size);
        else
            EXPECT_TRUE(label.pixmap().isNull());
    }
}
