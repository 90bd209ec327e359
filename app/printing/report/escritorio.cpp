/*
 * Builds the office record from the current row of the parameter dataset. semLogotipo copies the
 * text fields, and de calls it and then decodes the logo on top. Both return an all-empty record
 * when the dataset is inactive or has no rows.
 */
#include "escritorio.h"

#include "dataset.h"
#include "dataseterror.h"
#include "imagembitmap.h"

namespace Relatorio {

Escritorio Escritorio::semLogotipo(const Dataset &parametros)
{
    Escritorio e;
    if (!parametros.isActive() || parametros.isEmpty())
        return e;
    auto texto = [&parametros](const char *campo) {
        return parametros.fieldValue(QString::fromLatin1(campo)).toString();
    };
    e.proprietario = texto("K_PROPRIET");
    e.endereco = texto("K_ENDERECO");
    e.cidade = texto("K_CIDADE");
    e.estado = texto("K_ESTADO");
    e.cep = texto("K_CEP");
    e.telefone = texto("K_TEL");
    e.cnpj = texto("K_CGC_CPF");
    e.moeda = texto("K_MOEDA");
    // The key is read only when the column exists, and it is trimmed, so a blank-padded key counts
    // as no key.
    if (parametros.fieldIndex(QStringLiteral("K_CHAVE_PIX")) >= 0)
        e.chavePix = texto("K_CHAVE_PIX").trimmed();
    return e;
}

Escritorio Escritorio::de(const Dataset &parametros)
{
    Escritorio e = semLogotipo(parametros);
    if (!parametros.isActive() || parametros.isEmpty())
        return e;
    try {
        // Any Erro from the bitmap decoder is swallowed, which leaves logotipo null.
        e.logotipo = ImagemBitmap(parametros.fieldValue(QStringLiteral("K_LOGOTIPO")).toByteArray());
    } catch (const Erro &) {
        // A logo that is no bitmap leaves the logo box empty, as a missing one does.
    }
    return e;
}

} // namespace Relatorio
