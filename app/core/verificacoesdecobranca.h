#pragma once

#include "cobranca.h"

#include <QList>
#include <QString>
#include <functional>

// The checks a bill passes before it is saved, in their order, each with its message and
// the field it points the user to. The billing window runs three of them again as a field of
// the key is left: the client, the month and the bill already stored.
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

    // A new bill's client exists.
    static Verificacao cliente(ClienteExiste clienteExiste);
    // The month is one of the twelve names.
    static Verificacao mes();
    // A new bill's key is not stored yet.
    static Verificacao existente(CobrancaExiste cobrancaExiste);
    // What a new bill whose key is stored already is told, by that check or by the write.
    static QString mensagemExistente();
};
