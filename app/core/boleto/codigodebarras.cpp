/*
 * Builds the 44-digit barcode. doBoleto looks up the account's bank and refuses accounts with
 * problems, sequences out of range and boletos without an emission date. It then asks the bank's
 * row for its free field and passes the parts to monta. monta computes the due date factor and
 * places the general check digit in the fifth position.
 */
#include "codigodebarras.h"

#include "bancodecobranca.h"
#include "digitosverificadores.h"
#include "verificacaodaconta.h"

#include <QRegularExpression>

namespace {

constexpr int primeiroFator = 1000;
constexpr int fatoresNoCiclo = 9000;   // 1000 to 9999

} // namespace

int CodigoDeBarras::fatorDeVencimento(const QDate &vencimento)
{
    static const QDate base(1997, 10, 7);
    if (!vencimento.isValid())
        return 0;
    const qint64 dias = base.daysTo(vencimento);
    // Before 1000 days there is no factor. After that the count wraps: 9999 days gives 9999, and
    // 10000 days gives (9000 % 9000) + 1000 = 1000.
    if (dias < primeiroFator)
        return 0;
    return int((dias - primeiroFator) % fatoresNoCiclo) + primeiroFator;
}

int CodigoDeBarras::digitoGeral(const QString &semODigito)
{
    const int digito = 11 - DigitosVerificadores::restoModulo11(semODigito);
    return digito >= 10 ? 1 : digito;
}

QString CodigoDeBarras::monta(const QString &banco, const QDate &vencimento, qint64 centavos,
                              const QString &campoLivre)
{
    static const QRegularExpression vinteECinco(QStringLiteral("^\\d{25}$"));
    static const QRegularExpression tres(QStringLiteral("^\\d{3}$"));
    const int fator = fatorDeVencimento(vencimento);
    if (fator == 0 || centavos < 0 || centavos > 9999999999LL || !tres.match(banco).hasMatch()
        || !vinteECinco.match(campoLivre).hasMatch())
        return {};
    const QString antes = banco + u'9';
    const QString depois = QString::number(fator)
        + QStringLiteral("%1").arg(centavos, 10, 10, QLatin1Char('0')) + campoLivre;
    // The check digit is summed over the other 43 digits in their final order, and then inserted
    // at index 4.
    return antes + QChar(u'0' + digitoGeral(antes + depois)) + depois;
}

QString CodigoDeBarras::doBoleto(const ContaDeCobranca &conta, const Boleto &boleto)
{
    const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(conta.banco);
    // Sicredi's nosso número carries the emission year: a boleto without the date is incomplete.
    if (!banco || !VerificacaoDaConta::problemas(conta).isEmpty() || boleto.nossoNumero < 1
        || boleto.nossoNumero > banco->maiorSequencia(conta) || !boleto.emissao.isValid())
        return {};
    return monta(banco->codigo, boleto.vencimento, boleto.centavos, banco->campoLivre(conta, boleto));
}
