#include "imagembitmap.h"

#include "erro.h"

QImage ImagemBitmap(const QByteArray &dados)
{
    QImage imagem;
    if (dados.isEmpty())
        return imagem;
    if (!imagem.loadFromData(dados, "BMP"))
        throw Erro(QStringLiteral("Imagem bitmap inválida."));
    return imagem;
}
