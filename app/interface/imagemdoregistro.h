#pragma once

#include <QString>

class Dataset;
class QImage;
class QLabel;

// The picture of imagem becomes the bitmap in the blob campo of the current row of tabela,
// or nothing when the blob is empty. Throws Erro when it is not a valid bitmap.
void CarregarImagemDoRegistroCorrente(const Dataset *tabela, const QString &campo, QLabel *imagem);

// figura shown whole in imagem, in its proportions, as large as the label's frame allows
// and centred in it; a null figura empties the label.
void MostraFiguraInteira(const QImage &figura, QLabel *imagem);
