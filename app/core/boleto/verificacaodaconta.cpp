/*
 * Collects every problem of a collection account as a message, rather than stopping at the first.
 * problemas finds the bank's row by code and checks each field against it: the agency and account
 * sizes, their check digits through verificaDigito, the wallet, the bank's own fields, the
 * convênio's size and the next sequence. The fine and interest limits are checked for every
 * account, even one whose bank is unknown.
 */
#include "verificacaodaconta.h"

#include "bancodecobranca.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

bool soDigitos(const QString &texto)
{
    // Needs at least one character, so empty text fails.
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    return digitos.match(texto).hasMatch();
}

// "a, b ou c"
QString emLista(QStringList itens)
{
    // A single item returns unchanged, and ["4", "6", "7"] becomes "4, 6 ou 7".
    if (itens.size() == 1)
        return itens.first();
    const QString ultimo = itens.takeLast();
    return itens.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + ultimo;
}

// numeroValido: the number passed its own check, so a digit that disagrees is the one to look at.
void verificaDigito(QStringList &problemas, const QString &campo, const QString &numero, bool numeroValido,
                    const QString &digito, BancoDeCobranca::Digito regra)
{
    // A free digit is optional and is never compared with the number; only its form is checked.
    if (regra == BancoDeCobranca::Digito::Livre) {
        if (!digito.isEmpty() && !(digito.size() == 1 && soDigitos(digito)))
            problemas << QStringLiteral("%1: deve ser um dígito, ou ficar vazio.").arg(campo);
        return;
    }
    if (digito.isEmpty()) {
        problemas << QStringLiteral("%1: informe o dígito que o banco deu.").arg(campo);
    } else if (digito.size() != 1 || !(soDigitos(digito) || digito.compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0)) {
        problemas << QStringLiteral("%1: deve ser um dígito ou X.").arg(campo);
    } else if (numeroValido && digito.toUpper() != BancoDeCobranca::digitoBancoDoBrasil(numero)) {
        problemas << QStringLiteral("%1: não confere com o número; confira os dois.").arg(campo);
    }
}

} // namespace

QStringList VerificacaoDaConta::problemas(const ContaDeCobranca &conta)
{
    QStringList problemas;
    const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(conta.banco);
    if (!banco) {
        QStringList codigos;
        for (const BancoDeCobranca &b : BancoDeCobranca::todos())
            codigos << b.codigo;
        problemas << QStringLiteral("Banco: o boleto registrado é emitido só para os bancos %1.")
                         .arg(emLista(codigos));
    } else {
        // The agency must have exactly the bank's size; the account below may be shorter than the
        // maximum.
        const bool agenciaValida = conta.agencia.size() == banco->digitosDaAgencia && soDigitos(conta.agencia);
        if (!agenciaValida)
            problemas << QStringLiteral("Agência: deve ter %1 dígitos.").arg(banco->digitosDaAgencia);
        verificaDigito(problemas, QStringLiteral("Dígito da agência"), conta.agencia, agenciaValida,
                       conta.digitoAgencia, banco->digitoDaAgencia);

        // An empty account fails through soDigitos, which gives the message its lower bound of 1.
        const bool contaValida = conta.conta.size() <= banco->maximoDeDigitosDaConta && soDigitos(conta.conta);
        if (!contaValida)
            problemas << QStringLiteral("Conta: deve ter de 1 a %1 dígitos.").arg(banco->maximoDeDigitosDaConta);
        verificaDigito(problemas, QStringLiteral("Dígito da conta"), conta.conta, contaValida, conta.digitoConta,
                       banco->digitoDaConta);

        // This is an exact string match, so "017" does not match "17".
        if (!banco->carteiras.contains(conta.carteira))
            problemas << QStringLiteral("Carteira: o %1 aceita %2.").arg(banco->nome, emLista(banco->carteiras));

        for (const BancoDeCobranca::CampoProprio &proprio : banco->camposProprios) {
            // Reads whichever member the row points to, such as posto for Sicredi, so no
            // bank-specific code is needed here.
            const QString &valor = conta.*proprio.campo;
            if (valor.size() != proprio.digitos || !soDigitos(valor))
                problemas << QStringLiteral("%1: deve ter %2 dígitos.").arg(proprio.nome).arg(proprio.digitos);
        }

        if (!banco->tamanhosDoConvenio.contains(conta.convenio.size()) || !soDigitos(conta.convenio)) {
            QStringList tamanhos;
            for (const int tamanho : banco->tamanhosDoConvenio)
                tamanhos << QString::number(tamanho);
            problemas << QStringLiteral("Convênio: deve ter %1 dígitos (%2).")
                             .arg(emLista(tamanhos), banco->oQueEOConvenio);
        } else if (conta.proximoNossoNumero < 1 || conta.proximoNossoNumero > banco->maiorSequencia(conta)) {
            // The sequence's room depends on the convênio's size at BB: checked only once that fits.
            problemas << QStringLiteral("Próximo nosso número: deve estar entre 1 e %1.")
                             .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(banco->maiorSequencia(conta)));
        }
    }

    // Only values greater than the caps are refused, so exactly 10 passes.
    if (conta.multaPercentual < 0)
        problemas << QStringLiteral("Multa: não pode ser negativa.");
    else if (conta.multaPercentual > multaMaxima)
        problemas << QStringLiteral("Multa: acima de %1 % não é aceita (para dívidas de consumidores, o limite "
                                    "legal é 2 %).").arg(multaMaxima);
    if (conta.jurosPercentualAoMes < 0)
        problemas << QStringLiteral("Juros: não podem ser negativos.");
    else if (conta.jurosPercentualAoMes > jurosMaximosAoMes)
        problemas << QStringLiteral("Juros: acima de %1 % ao mês não são aceitos.").arg(jurosMaximosAoMes);
    // An empty list lets doBoleto build a barcode for this account.
    return problemas;
}
