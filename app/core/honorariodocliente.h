#pragma once

#include <QString>
#include <optional>

class Dataset;
class Record;

// The client's fee: the fee value (VALORES.VR_HONORA) of the client's fee code
// (CLIENTES.ALUGUEL), seen on the clients as their field VR_HONORA. No value of that code is
// a fee of 0. A bill takes it to the cent, as it prints, also from a value stored with a
// fraction of a cent before the readjustment rounded them.
class HonorarioDoCliente
{
public:
    // Adds the field VR_HONORA to the clients, looked up in the fee values.
    static void defineCampo(Dataset &clientes, Dataset *valores);
    // The fee of a client's row.
    static double de(const Record &cliente);
    // The fee of the client of that code; empty when there is no such client.
    static std::optional<double> doCodigo(const Dataset &clientes, const QString &codigo);
};
