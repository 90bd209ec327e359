/*
 * Adds the client's fee to the clients as a looked-up money field and reads it back, rounded to
 * the cent, from a row or from a client's code.
 */
#include "honorariodocliente.h"

#include "dataset.h"
#include "formatovalor.h"
#include "record.h"
#include "schema.h"

namespace {
const QString campo = QStringLiteral("VR_HONORA");
const QString codigoCliente = QStringLiteral("CODIGO");
} // namespace

void HonorarioDoCliente::defineCampo(Dataset &clientes, Dataset *valores)
{
    FieldDef f = Schema::money(campo, QStringLiteral("Vlr.Honorário"));
    f.displayWidth = 12;
    clientes.addLookupField(f, QStringLiteral("ALUGUEL"), valores, QStringLiteral("CODIGO_HO"), campo);
}

double HonorarioDoCliente::de(const Record &cliente)
{
    return AoCentavo(cliente.value(campo).toDouble());  // null is 0
}

std::optional<double> HonorarioDoCliente::doCodigo(const Dataset &clientes, const QString &codigo)
{
    // Looking up the code itself tells a missing client (null) from a client whose fee is null,
    // which the next line reads as 0.
    if (clientes.lookup(codigoCliente, codigo, codigoCliente).isNull())
        return std::nullopt;
    return AoCentavo(clientes.lookup(codigoCliente, codigo, campo).toDouble());
}
