/*
 * Builds the checks a bill goes through, in the order listed. Each check's falta returns true when
 * the bill fails it. cliente and existente hold the callbacks passed to todas and fire only for a
 * new bill (inclusao), so editing a stored bill passes them. Each check can also be built on its
 * own for the window's per-field checks.
 */
#include "verificacoesdecobranca.h"

#include "fFunc.h"

QList<VerificacoesDeCobranca::Verificacao>
VerificacoesDeCobranca::todas(ClienteExiste clienteExiste, CobrancaExiste cobrancaExiste)
{
    // The order is: code filled, client known, month valid, year filled, bill not stored, page
    // filled.
    return {
        {QStringLiteral("Necessário informar o Código do Cliente!"), Campo::CodigoCliente, false,
         [](const Cobranca &c, bool) { return c.codCli.isEmpty(); }},
        cliente(std::move(clienteExiste)),
        mes(),
        {QStringLiteral("Necessário informar o Ano!"), Campo::Ano, false,
         [](const Cobranca &c, bool) { return c.ano.isEmpty(); }},
        existente(std::move(cobrancaExiste)),
        {QStringLiteral("Necessário informar o Número de Página!"), Campo::Pagina, false,
         [](const Cobranca &c, bool) { return c.pagina.isEmpty(); }},
    };
}

VerificacoesDeCobranca::Verificacao VerificacoesDeCobranca::cliente(ClienteExiste clienteExiste)
{
    return {QStringLiteral("Cliente inexistente!"), Campo::Cliente, false,
            [clienteExiste = std::move(clienteExiste)](const Cobranca &c, bool inclusao) {
                // An edit skips the lookup, so a stored bill whose client is gone can still be
                // saved.
                return inclusao && !clienteExiste(c.codCli);
            }};
}

VerificacoesDeCobranca::Verificacao VerificacoesDeCobranca::mes()
{
    return {QStringLiteral("Mês incorreto!"), Campo::Mes, false,
            [](const Cobranca &c, bool) { return !ValidaMes(c.mes); }};
}

VerificacoesDeCobranca::Verificacao VerificacoesDeCobranca::existente(CobrancaExiste cobrancaExiste)
{
    // Uses the same text as CobrancaExistente, so the window's check and a refused write show one
    // message. It points the user to the client code field.
    return {mensagemExistente(), Campo::CodigoCliente, true,
            [cobrancaExiste = std::move(cobrancaExiste)](const Cobranca &c, bool inclusao) {
                return inclusao && cobrancaExiste(c);
            }};
}

QString VerificacoesDeCobranca::mensagemExistente()
{
    return QStringLiteral("Registro já existente!");
}
