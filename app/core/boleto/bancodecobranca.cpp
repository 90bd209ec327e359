#include "bancodecobranca.h"

#include "digitosverificadores.h"

using DigitosVerificadores::modulo11;

namespace {

QString zeros(qint64 numero, int digitos)
{
    return QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0'));
}

QString zeros(const QString &numero, int digitos)
{
    return numero.rightJustified(digitos, QLatin1Char('0'));
}

QString digito(int d)
{
    return QString(QChar(u'0' + d));
}

// Banco do Brasil. Convênio of 7 digits: nosso número convênio + sequence of 10, no check
// digit, and the free field "000000" + nosso número + carteira. Convênios of 4 and 6 digits:
// nosso número of 11 digits with BB's check digit, and the free field nosso número without it
// + agência + conta + carteira.
int bbSequencia(const ContaDeCobranca &conta)
{
    switch (conta.convenio.size()) {
    case 4: return 7;
    case 6: return 5;
    default: return 10;
    }
}

NossoNumero bbNossoNumero(const ContaDeCobranca &conta, qint64 sequencia, int)
{
    const QString numero = conta.convenio + zeros(sequencia, bbSequencia(conta));
    if (conta.convenio.size() == 7)
        return {numero, numero};
    const QChar dv = BancoDeCobranca::digitoBancoDoBrasil(numero);
    return {numero + u'-' + dv, numero + dv};
}

QString bbCampoLivre(const ContaDeCobranca &conta, const Boleto &boleto)
{
    const QString numero = conta.convenio + zeros(boleto.nossoNumero, bbSequencia(conta));
    if (conta.convenio.size() == 7)
        return QStringLiteral("000000") + numero + conta.carteira;
    return numero + conta.agencia + zeros(conta.conta, 8) + conta.carteira;
}

// Caixa, SIGCB. Nosso número "14" (registered, issued by the beneficiary) + 15 digits; the free
// field interleaves its parts with those two constants after the beneficiary's code and its
// digit, and closes with a check digit of its own.
int caixaSequencia(const ContaDeCobranca &)
{
    return 15;
}

NossoNumero caixaNossoNumero(const ContaDeCobranca &, qint64 sequencia, int)
{
    const QString numero = QStringLiteral("14") + zeros(sequencia, 15);
    return {numero + u'-' + digito(modulo11(numero)), numero};
}

QString caixaCampoLivre(const ContaDeCobranca &conta, const Boleto &boleto)
{
    const QString sequencia = zeros(boleto.nossoNumero, 15);
    const QString campo = conta.convenio + digito(modulo11(conta.convenio))
        + sequencia.mid(0, 3) + u'1' + sequencia.mid(3, 3) + u'4' + sequencia.mid(6, 9);
    return campo + digito(modulo11(campo));
}

// Santander. Nosso número of 12 digits and its modulo 11 digit; free field "9" + the
// beneficiary's code of 7 + nosso número + IOF "0" + carteira.
int santanderSequencia(const ContaDeCobranca &)
{
    return 12;
}

NossoNumero santanderNossoNumero(const ContaDeCobranca &, qint64 sequencia, int)
{
    const QString numero = zeros(sequencia, 12);
    const QString dv = digito(modulo11(numero));
    return {numero + u'-' + dv, numero + dv};
}

QString santanderCampoLivre(const ContaDeCobranca &conta, const Boleto &boleto)
{
    return u'9' + conta.convenio + santanderNossoNumero(conta, boleto.nossoNumero, 0).paraRemessa
        + u'0' + conta.carteira;
}

// Sicoob. Nosso número of 7 digits, its digit weighed 3, 1, 9, 7 over cooperativa + client's
// code in 10 + nosso número; free field carteira + cooperativa + modalidade + client's code
// of 7 + nosso número and digit + parcela "001". Modalidade 01 is "simples com registro", the
// only one issued here.
int sicoobSequencia(const ContaDeCobranca &)
{
    return 7;
}

NossoNumero sicoobNossoNumero(const ContaDeCobranca &conta, qint64 sequencia, int)
{
    const QString numero = zeros(sequencia, 7);
    const QString base = conta.agencia + zeros(conta.convenio, 10) + numero;
    static constexpr int pesos[] = {3, 1, 9, 7};
    int soma = 0;
    for (qsizetype i = 0; i < base.size(); ++i)
        soma += (base[i].unicode() - u'0') * pesos[i % 4];
    const int resto = soma % 11;
    const QString dv = digito(resto < 2 ? 0 : 11 - resto);
    return {numero + u'-' + dv, numero + dv};
}

QString sicoobCampoLivre(const ContaDeCobranca &conta, const Boleto &boleto)
{
    return conta.carteira + conta.agencia + QStringLiteral("01") + zeros(conta.convenio, 7)
        + sicoobNossoNumero(conta, boleto.nossoNumero, 0).paraRemessa + QStringLiteral("001");
}

// Sicredi. The convênio is the beneficiary's code (5), beside the posto (2). Nosso número: the
// emission year's two digits + byte "2" (numbered by the beneficiary) + sequence of 5 + modulo
// 11 digit over cooperativa + posto + code + those 8 digits. Free field: kind of collection
// (the carteira: 1 registered, 3 not) + carteira "1" (simples) + nosso número + cooperativa +
// posto + code + "1" when the amount is printed + filler "0" + modulo 11 digit.
int sicrediSequencia(const ContaDeCobranca &)
{
    return 5;
}

NossoNumero sicrediNossoNumero(const ContaDeCobranca &conta, qint64 sequencia, int anoDeEmissao)
{
    const QString ano = zeros(anoDeEmissao % 100, 2);
    const QString numero = ano + u'2' + zeros(sequencia, 5);
    const QString dv = digito(modulo11(conta.agencia + conta.posto + conta.convenio + numero));
    return {ano + u'/' + numero.mid(2) + u'-' + dv, numero + dv};
}

QString sicrediCampoLivre(const ContaDeCobranca &conta, const Boleto &boleto)
{
    const QString campo = conta.carteira + u'1'
        + sicrediNossoNumero(conta, boleto.nossoNumero, boleto.emissao.year()).paraRemessa
        + conta.agencia + conta.posto + conta.convenio + (boleto.centavos > 0 ? u'1' : u'0') + u'0';
    return campo + digito(modulo11(campo));
}

} // namespace

qint64 BancoDeCobranca::maiorSequencia(const ContaDeCobranca &conta) const
{
    qint64 maior = 1;
    for (int i = 0; i < digitosDaSequencia(conta); ++i)
        maior *= 10;
    return maior - 1;
}

const QList<BancoDeCobranca> &BancoDeCobranca::todos()
{
    static const QList<BancoDeCobranca> bancos{
        {QStringLiteral("001"), QStringLiteral("Banco do Brasil"), 4, Digito::Modulo11ComX, 8,
         Digito::Modulo11ComX,
         {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("16"),
          QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("31"), QStringLiteral("51")},
         {4, 6, 7}, QStringLiteral("o número do convênio de cobrança"),
         {{&ContaDeCobranca::variacaoCarteira, QStringLiteral("Variação da carteira"), 3}},
         bbSequencia, bbNossoNumero, bbCampoLivre},
        {QStringLiteral("104"), QStringLiteral("Caixa Econômica Federal"), 4, Digito::Livre, 12,
         Digito::Livre, {QStringLiteral("1")}, {6}, QStringLiteral("o código do beneficiário, sem o dígito"), {},
         caixaSequencia, caixaNossoNumero, caixaCampoLivre},
        {QStringLiteral("033"), QStringLiteral("Santander"), 4, Digito::Livre, 9, Digito::Livre,
         {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("201")}, {7},
         QStringLiteral("o código do beneficiário"),
         {{&ContaDeCobranca::codigoDeTransmissao, QStringLiteral("Código de transmissão"), 15}},
         santanderSequencia, santanderNossoNumero, santanderCampoLivre},
        {QStringLiteral("756"), QStringLiteral("Sicoob"), 4, Digito::Livre, 12, Digito::Livre,
         {QStringLiteral("1")}, {6, 7}, QStringLiteral("o código do cliente (beneficiário)"), {},
         sicoobSequencia, sicoobNossoNumero, sicoobCampoLivre},
        {QStringLiteral("748"), QStringLiteral("Sicredi"), 4, Digito::Livre, 12, Digito::Livre,
         {QStringLiteral("1"), QStringLiteral("3")}, {5}, QStringLiteral("o código do beneficiário"),
         {{&ContaDeCobranca::posto, QStringLiteral("Posto"), 2}},
         sicrediSequencia, sicrediNossoNumero, sicrediCampoLivre},
    };
    return bancos;
}

const BancoDeCobranca *BancoDeCobranca::doCodigo(const QString &codigo)
{
    for (const BancoDeCobranca &banco : todos()) {
        if (banco.codigo == codigo)
            return &banco;
    }
    return nullptr;
}

QChar BancoDeCobranca::digitoBancoDoBrasil(const QString &digitos)
{
    const int d = 11 - DigitosVerificadores::restoModulo11(digitos);
    if (d == 10)
        return u'X';
    return QChar(u'0' + (d == 11 ? 0 : d));
}
