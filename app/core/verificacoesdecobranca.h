#pragma once

#include "cobranca.h"

#include <QList>
#include <QString>
#include <functional>

// The checks a bill passes before it is saved, in their order, each with its message and
// the field it points the user to.
class VerificacoesDeCobranca
{
public:
    enum class Campo { CodigoCliente, Cliente, Mes, Ano, Pagina };

    struct Verificacao
    {
        QString mensagem;
        Campo campo;
        // The bill of that key is stored already: the entry starts again.
        bool existente = false;
        // Whether the bill fails it; inclusao: a new bill.
        std::function<bool(const Cobranca &, bool inclusao)> falta;
    };

    using ClienteExiste = std::function<bool(const QString &codigo)>;
    using CobrancaExiste = std::function<bool(const Cobranca &)>;

    // clienteExiste and cobrancaExiste answer from the data the program holds.
    static QList<Verificacao> todas(ClienteExiste clienteExiste, CobrancaExiste cobrancaExiste);
};
