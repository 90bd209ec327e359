#include "imagemdoregistro.h"

#include "dataset.h"
#include "imagembitmap.h"

#include <QLabel>
#include <QPixmap>

void CarregarImagemDoRegistroCorrente(const Dataset *tabela, const QString &campo, QLabel *imagem)
{
    const QPixmap figura = QPixmap::fromImage(ImagemBitmap(tabela->fieldValue(campo).toByteArray()));
    if (figura.isNull())
        imagem->clear();
    else
        imagem->setPixmap(figura);
}
