/*
 * Returns a copy of the text with every occurrence of one character removed; the text passed in is
 * left as it was.
 */
#include "uFunc.h"

QString RemoveCaracter(QChar caractere, const QString &texto)
{
    QString resultado = texto;
    resultado.remove(caractere);
    return resultado;
}
