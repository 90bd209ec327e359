#include "imagemdoregistro.h"

#include "dataset.h"
#include "imagembitmap.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

void CarregarImagemDoRegistroCorrente(const Dataset *tabela, const QString &campo, QLabel *imagem)
{
    MostraFiguraInteira(ImagemBitmap(tabela->fieldValue(campo).toByteArray()), imagem);
}

void MostraFiguraInteira(const QImage &figura, QLabel *imagem)
{
    if (figura.isNull()) {
        imagem->clear();
        return;
    }
    // Scaled here rather than stretched by the label: a square logo stays square, as the
    // receipts print it.
    imagem->setScaledContents(false);
    imagem->setAlignment(Qt::AlignCenter);
    const QSize moldura = imagem->contentsRect().size();
    imagem->setPixmap(QPixmap::fromImage(
        figura.scaled(moldura, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
