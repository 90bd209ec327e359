/*
 * Turns the two-character codes of a retorno into Portuguese text for the user. nome gives the
 * name of an occurrence code, and motivoDeRejeicao the text of one rejection reason.
 * temMotivosDeRejeicao says which occurrence codes this file treats as carrying rejection reasons.
 * Each lookup uses a static table built on the function's first call and an exact string match. An
 * unknown code never fails: it comes back as "Ocorrência" or "Motivo" followed by the code itself,
 * so a code the tables lack still reaches the user in a readable form.
 */
#include "ocorrenciascnab.h"

#include <QHash>

namespace OcorrenciasCnab {

// Looks the code up as given, with no trimming or padding. A bank's "6" therefore does not find
// the "06" entry and comes back as "Ocorrência 6", so callers should pass the two characters
// exactly as the line holds them.
QString nome(const QString &codigo)
{
    // Built on the first call and shared by every later one. The keys are two-digit strings, and
    // the table has gaps (no 01, 10, 16, 18, 21, 22, 31, 32), so those codes take the fallback
    // text below.
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("02"), QStringLiteral("Entrada confirmada")},
        {QStringLiteral("03"), QStringLiteral("Entrada rejeitada")},
        {QStringLiteral("04"), QStringLiteral("Transferência de carteira/entrada")},
        {QStringLiteral("05"), QStringLiteral("Transferência de carteira/baixa")},
        {QStringLiteral("06"), QStringLiteral("Liquidação")},
        {QStringLiteral("07"), QStringLiteral("Confirmação do recebimento da instrução de desconto")},
        {QStringLiteral("08"), QStringLiteral("Confirmação do recebimento do cancelamento do desconto")},
        {QStringLiteral("09"), QStringLiteral("Baixa")},
        {QStringLiteral("11"), QStringLiteral("Títulos em carteira (em ser)")},
        {QStringLiteral("12"), QStringLiteral("Confirmação do recebimento da instrução de abatimento")},
        {QStringLiteral("13"), QStringLiteral("Confirmação do recebimento da instrução de cancelamento do abatimento")},
        {QStringLiteral("14"), QStringLiteral("Confirmação do recebimento da instrução de alteração de vencimento")},
        {QStringLiteral("15"), QStringLiteral("Franco de pagamento")},
        {QStringLiteral("17"), QStringLiteral("Liquidação após baixa ou liquidação de título não registrado")},
        {QStringLiteral("19"), QStringLiteral("Confirmação do recebimento da instrução de protesto")},
        {QStringLiteral("20"), QStringLiteral("Confirmação do recebimento da instrução de sustação/cancelamento de protesto")},
        {QStringLiteral("23"), QStringLiteral("Remessa a cartório (aponte em cartório)")},
        {QStringLiteral("24"), QStringLiteral("Retirada de cartório e manutenção em carteira")},
        {QStringLiteral("25"), QStringLiteral("Protestado e baixado (baixa por ter sido protestado)")},
        {QStringLiteral("26"), QStringLiteral("Instrução rejeitada")},
        {QStringLiteral("27"), QStringLiteral("Confirmação do pedido de alteração de outros dados")},
        {QStringLiteral("28"), QStringLiteral("Débito de tarifas/custas")},
        {QStringLiteral("29"), QStringLiteral("Ocorrências do pagador")},
        {QStringLiteral("30"), QStringLiteral("Alteração de dados rejeitada")},
        {QStringLiteral("33"), QStringLiteral("Confirmação da alteração dos dados do rateio de crédito")},
        {QStringLiteral("34"), QStringLiteral("Confirmação do cancelamento dos dados do rateio de crédito")},
        {QStringLiteral("35"), QStringLiteral("Confirmação do desagendamento do débito automático")},
        {QStringLiteral("36"), QStringLiteral("Confirmação de envio de e-mail/SMS")},
        {QStringLiteral("37"), QStringLiteral("Envio de e-mail/SMS rejeitado")},
        {QStringLiteral("38"), QStringLiteral("Confirmação de alteração do prazo limite de recebimento")},
        {QStringLiteral("39"), QStringLiteral("Confirmação de dispensa de prazo limite de recebimento")},
        {QStringLiteral("40"), QStringLiteral("Confirmação da alteração do número do título dado pelo beneficiário")},
        {QStringLiteral("41"), QStringLiteral("Confirmação da alteração do número de controle do participante")},
        {QStringLiteral("42"), QStringLiteral("Confirmação da alteração dos dados do pagador")},
        {QStringLiteral("43"), QStringLiteral("Confirmação da alteração dos dados do sacador/avalista")},
        {QStringLiteral("44"), QStringLiteral("Título pago com cheque devolvido")},
        {QStringLiteral("45"), QStringLiteral("Título pago com cheque compensado")},
        {QStringLiteral("46"), QStringLiteral("Instrução para cancelar protesto confirmada")},
        {QStringLiteral("47"), QStringLiteral("Instrução para protesto para fins falimentares confirmada")},
        {QStringLiteral("48"), QStringLiteral("Confirmação de instrução de transferência de carteira/modalidade de cobrança")},
        {QStringLiteral("49"), QStringLiteral("Alteração de contrato de cobrança")},
        {QStringLiteral("50"), QStringLiteral("Título pendente de aceite")},
        {QStringLiteral("51"), QStringLiteral("Título DDA reconhecido pelo pagador")},
        {QStringLiteral("52"), QStringLiteral("Título DDA não reconhecido pelo pagador")},
        {QStringLiteral("53"), QStringLiteral("Título DDA recusado pela CIP")},
        {QStringLiteral("54"), QStringLiteral("Confirmação da instrução de baixa de título negativado sem protesto")},
    };
    // value's second argument is what comes back when the code is absent. For "99" that is
    // "Ocorrência 99", so the user still sees which code the bank sent even without a name for it.
    return nomes.value(codigo, QStringLiteral("Ocorrência %1").arg(codigo));
}

bool temMotivosDeRejeicao(const QString &codigo)
{
    // True only for 02 (entry confirmed), 03 (entry rejected), 26 (instruction rejected) and 30
    // (data change rejected). Every other code, known or unknown, gives false. The comparison is
    // exact, so "2" gives false.
    return codigo == u"02" || codigo == u"03" || codigo == u"26" || codigo == u"30";
}

// Takes one reason code. Every key below is two characters, so segment T's 10-character motivos
// field has room for five of them; this function handles one at a time.
QString motivoDeRejeicao(const QString &motivo)
{
    // Static like the occurrence table, built once on the first call. It has gaps too (19, 30 to
    // 32, 34 to 36 and others), which take the fallback text.
    static const QHash<QString, QString> motivos = {
        {QStringLiteral("01"), QStringLiteral("Código do banco inválido")},
        {QStringLiteral("02"), QStringLiteral("Código do registro detalhe inválido")},
        {QStringLiteral("03"), QStringLiteral("Código do segmento inválido")},
        {QStringLiteral("04"), QStringLiteral("Código de movimento não permitido para a carteira")},
        {QStringLiteral("05"), QStringLiteral("Código de movimento inválido")},
        {QStringLiteral("06"), QStringLiteral("Tipo/número de inscrição do beneficiário inválidos")},
        {QStringLiteral("07"), QStringLiteral("Agência/conta/DV inválido")},
        {QStringLiteral("08"), QStringLiteral("Nosso número inválido")},
        {QStringLiteral("09"), QStringLiteral("Nosso número duplicado")},
        {QStringLiteral("10"), QStringLiteral("Carteira inválida")},
        {QStringLiteral("11"), QStringLiteral("Forma de cadastramento do título inválida")},
        {QStringLiteral("12"), QStringLiteral("Tipo de documento inválido")},
        {QStringLiteral("13"), QStringLiteral("Identificação da emissão do boleto inválida")},
        {QStringLiteral("14"), QStringLiteral("Identificação da distribuição do boleto inválida")},
        {QStringLiteral("15"), QStringLiteral("Características da cobrança incompatíveis")},
        {QStringLiteral("16"), QStringLiteral("Data de vencimento inválida")},
        {QStringLiteral("17"), QStringLiteral("Data de vencimento anterior à data de emissão")},
        {QStringLiteral("18"), QStringLiteral("Vencimento fora do prazo de operação")},
        {QStringLiteral("20"), QStringLiteral("Valor do título inválido")},
        {QStringLiteral("21"), QStringLiteral("Espécie do título inválida")},
        {QStringLiteral("22"), QStringLiteral("Espécie do título não permitida para a carteira")},
        {QStringLiteral("23"), QStringLiteral("Aceite inválido")},
        {QStringLiteral("24"), QStringLiteral("Data da emissão inválida")},
        {QStringLiteral("25"), QStringLiteral("Data da emissão posterior à data de entrada")},
        {QStringLiteral("26"), QStringLiteral("Código de juros de mora inválido")},
        {QStringLiteral("27"), QStringLiteral("Valor/taxa de juros de mora inválido")},
        {QStringLiteral("28"), QStringLiteral("Código do desconto inválido")},
        {QStringLiteral("29"), QStringLiteral("Valor do desconto maior ou igual ao valor do título")},
        {QStringLiteral("33"), QStringLiteral("Valor do abatimento inválido")},
        {QStringLiteral("37"), QStringLiteral("Código para protesto inválido")},
        {QStringLiteral("38"), QStringLiteral("Prazo para protesto inválido")},
        {QStringLiteral("42"), QStringLiteral("Código para baixa/devolução inválido")},
        {QStringLiteral("43"), QStringLiteral("Prazo para baixa/devolução inválido")},
        {QStringLiteral("44"), QStringLiteral("Código da moeda inválido")},
        {QStringLiteral("45"), QStringLiteral("Nome do pagador não informado")},
        {QStringLiteral("46"), QStringLiteral("Tipo/número de inscrição do pagador inválidos")},
        {QStringLiteral("47"), QStringLiteral("Endereço do pagador não informado")},
        {QStringLiteral("48"), QStringLiteral("CEP inválido")},
        {QStringLiteral("49"), QStringLiteral("CEP sem praça de cobrança")},
        {QStringLiteral("51"), QStringLiteral("CEP incompatível com a unidade da federação")},
        {QStringLiteral("52"), QStringLiteral("Unidade da federação inválida")},
        {QStringLiteral("57"), QStringLiteral("Código da multa inválido")},
        {QStringLiteral("58"), QStringLiteral("Data da multa inválida")},
        {QStringLiteral("59"), QStringLiteral("Valor/percentual da multa inválido")},
        {QStringLiteral("60"), QStringLiteral("Movimento para título não cadastrado")},
        {QStringLiteral("63"), QStringLiteral("Entrada para título já cadastrado")},
    };
    // A reason code not listed comes back as "Motivo" and the code: "99" gives "Motivo 99". The
    // user still sees what the bank sent, and the function never throws or returns nothing.
    return motivos.value(motivo, QStringLiteral("Motivo %1").arg(motivo));
}

} // namespace OcorrenciasCnab
