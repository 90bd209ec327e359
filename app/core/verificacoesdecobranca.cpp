#include "verificacoesdecobranca.h"

#include "fFunc.h"

QList<VerificacoesDeCobranca::Verificacao>
VerificacoesDeCobranca::todas(ClienteExiste clienteExiste, CobrancaExiste cobrancaExiste)
{
    return {
        {QStringLiteral("Necessário informar o Código do Cliente!"), Campo::CodigoCliente, false,
         [](const Cobranca &c, bool) { return c.codCli.isEmpty(); }},
        {QStringLiteral("Cliente inexistente!"), Campo::Cliente, false,
         [clienteExiste](const Cobranca &c, bool inclusao) { return inclusao && !clienteExiste(c.codCli); }},
        {QStringLiteral("Mês incorreto!"), Campo::Mes, false,
         [](const Cobranca &c, bool) { return !ValidaMes(c.mes); }},
        {QStringLiteral("Necessário informar o Ano!"), Campo::Ano, false,
         [](const Cobranca &c, bool) { return c.ano.isEmpty(); }},
        {QStringLiteral("Registro já existente!"), Campo::CodigoCliente, true,
         [cobrancaExiste](const Cobranca &c, bool inclusao) { return inclusao && cobrancaExiste(c); }},
        {QStringLiteral("Necessário informar o Número de Página!"), Campo::Pagina, false,
         [](const Cobranca &c, bool) { return c.pagina.isEmpty(); }},
    };
}
