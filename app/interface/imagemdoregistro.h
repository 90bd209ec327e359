#pragma once

#include <QString>

class Dataset;
class QLabel;

// The picture of imagem becomes the bitmap in the blob campo of the current row of tabela,
// or nothing when the blob is empty. Throws Erro when it is not a valid bitmap.
void CarregarImagemDoRegistroCorrente(const Dataset *tabela, const QString &campo, QLabel *imagem);
