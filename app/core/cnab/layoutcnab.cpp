/*
 * Builds, once, the CNAB 240 cobrança layout of every bank served, keyed by bank code. Each bank's
 * nine records start from the common record tables below, and the fields in that bank's Diferencas
 * entry are laid over them by RegistroCnab::sobreposto. monta joins one Diferencas to the common
 * records, and layouts() builds the map on first use and keeps it for the life of the program.
 * LayoutCnab::doBanco and bancos only read that map. Field names are the value keys shared with
 * the code that writes the remessa and reads the retorno, so a name here must match the key that
 * code uses.
 */
#include "layoutcnab.h"

#include <map>

// FEBRABAN's CNAB 240 for cobrança (layout 10.x): the records every bank starts from. The names
// are the keys of the values RemessaCnab hands in and LeitorDeRetorno reads out.
namespace {

using C = CampoCnab;

// Bank, lot and record type, then, on detail lines, the sequence, segment and movement.
QList<CampoCnab> controle(int lote, const QString &tipo)
{
    // Positions 1 to 8 of every line. A negative lote leaves the lot as a numeric field named
    // lote, filled from the values, as detail, lot header and lot trailer lines need. Zero or more
    // writes the lot fixed and padded to four digits: 0 gives "0000" for the file header and 9999
    // gives "9999" for the file trailer. Each caller passes a one-character tipo, so it fills
    // position 8 alone.
    return {C::numerico(QStringLiteral("banco"), 1, 3),
            lote < 0 ? C::numerico(QStringLiteral("lote"), 4, 4) : C::fixo(4, QString::number(lote).rightJustified(4, u'0')),
            C::fixo(8, tipo)};
}

QList<CampoCnab> detalhe(const QString &segmento)
{
    // Detail lines are record type 3 and add positions 9 to 17: a five-digit sequence, the segment
    // letter at 14, a blank at 15 and the two-digit movement code at 16-17. Each segment's own
    // fields then start at 18.
    return controle(-1, QStringLiteral("3"))
        + QList<CampoCnab>{C::numerico(QStringLiteral("sequencial"), 9, 5), C::fixo(14, segmento),
                           C::brancos(15, 1), C::numerico(QStringLiteral("movimento"), 16, 2)};
}

RegistroCnab headerDeArquivo()
{
    // File header: lot fixed at 0000, type 0. Like every record table below, its last field ends
    // at position 240. The fixed 101 at 164-166 is the field banks 001, 033, 756 and 748 replace
    // with their own fixed value.
    return {QStringLiteral("header de arquivo"), controle(0, QStringLiteral("0")) + QList<CampoCnab>{
        C::brancos(9, 9),
        C::numerico(QStringLiteral("tipoInscricao"), 18, 1),
        C::numerico(QStringLiteral("inscricao"), 19, 14),
        C::alfanumerico(QStringLiteral("convenio"), 33, 20),
        C::numerico(QStringLiteral("agencia"), 53, 5),
        C::alfanumerico(QStringLiteral("digitoAgencia"), 58, 1),
        C::numerico(QStringLiteral("conta"), 59, 12),
        C::alfanumerico(QStringLiteral("digitoConta"), 71, 1),
        C::brancos(72, 1),
        C::alfanumerico(QStringLiteral("nomeEmpresa"), 73, 30),
        C::alfanumerico(QStringLiteral("nomeBanco"), 103, 30),
        C::brancos(133, 10),
        C::numerico(QStringLiteral("remessaOuRetorno"), 143, 1),
        C::data(QStringLiteral("dataGeracao"), 144),
        C::numerico(QStringLiteral("horaGeracao"), 152, 6),
        C::numerico(QStringLiteral("numeroRemessa"), 158, 6),
        C::fixo(164, QStringLiteral("101")),
        C::zeros(167, 5),
        C::brancos(172, 20),
        C::brancos(192, 20),
        C::brancos(212, 29),
    }};
}

RegistroCnab headerDeLote()
{
    // From the inscrição on, this record runs one position later than the file header: its
    // inscrição takes 15 digits (19-33) against 14, so the convênio starts at 34 and the agency at
    // 54. Banks 001, 033, 756 and 748 replace the fixed value at 14-16.
    return {QStringLiteral("header de lote"), controle(-1, QStringLiteral("1")) + QList<CampoCnab>{
        C::fixo(9, QStringLiteral("R")),
        C::fixo(10, QStringLiteral("01")),
        C::brancos(12, 2),
        C::fixo(14, QStringLiteral("060")),
        C::brancos(17, 1),
        C::numerico(QStringLiteral("tipoInscricao"), 18, 1),
        C::numerico(QStringLiteral("inscricao"), 19, 15),
        C::alfanumerico(QStringLiteral("convenio"), 34, 20),
        C::numerico(QStringLiteral("agencia"), 54, 5),
        C::alfanumerico(QStringLiteral("digitoAgencia"), 59, 1),
        C::numerico(QStringLiteral("conta"), 60, 12),
        C::alfanumerico(QStringLiteral("digitoConta"), 72, 1),
        C::brancos(73, 1),
        C::alfanumerico(QStringLiteral("nomeEmpresa"), 74, 30),
        C::brancos(104, 40),   // mensagem 1
        C::brancos(144, 40),   // mensagem 2
        C::numerico(QStringLiteral("numeroRemessa"), 184, 8),
        C::data(QStringLiteral("dataGeracao"), 192),
        C::zeros(200, 8),      // data do crédito
        C::brancos(208, 33),
    }};
}

RegistroCnab segmentoP()
{
    // The title, written in the remessa. Only the named fields come from values. The fixed choices
    // about registration, printing, species, protest and write-off sit beside their constants.
    // valor and juros are Valor fields, so an amount goes in cents with two implied decimals.
    // Banks 104 and 033 replace the account and nosso número block from position 18 on.
    return {QStringLiteral("segmento P"), detalhe(QStringLiteral("P")) + QList<CampoCnab>{
        C::numerico(QStringLiteral("agencia"), 18, 5),
        C::alfanumerico(QStringLiteral("digitoAgencia"), 23, 1),
        C::numerico(QStringLiteral("conta"), 24, 12),
        C::alfanumerico(QStringLiteral("digitoConta"), 36, 1),
        C::brancos(37, 1),
        C::alfanumerico(QStringLiteral("nossoNumero"), 38, 20),
        C::numerico(QStringLiteral("codigoCarteira"), 58, 1),
        C::fixo(59, QStringLiteral("1")),   // com cadastramento: registered
        C::fixo(60, QStringLiteral("1")),   // tradicional
        C::fixo(61, QStringLiteral("2")),   // the office prints the boleto
        C::fixo(62, QStringLiteral("2")),   // and sends it
        C::alfanumerico(QStringLiteral("numeroDocumento"), 63, 15),
        C::data(QStringLiteral("vencimento"), 78),
        C::valor(QStringLiteral("valor"), 86, 15),
        C::zeros(101, 5),                   // agência cobradora
        C::brancos(106, 1),
        C::fixo(107, QStringLiteral("04")), // duplicata de serviço: a fee
        C::fixo(109, QStringLiteral("N")),
        C::data(QStringLiteral("emissao"), 110),
        C::numerico(QStringLiteral("codigoJuros"), 118, 1),
        C::data(QStringLiteral("dataJuros"), 119),
        C::valor(QStringLiteral("juros"), 127, 15),
        C::fixo(142, QStringLiteral("0")),  // no discount
        C::zeros(143, 8),
        C::zeros(151, 15),
        C::zeros(166, 15),                  // IOF
        C::zeros(181, 15),                  // abatimento
        C::alfanumerico(QStringLiteral("usoEmpresa"), 196, 25),
        C::fixo(221, QStringLiteral("3")),  // não protestar
        C::zeros(222, 2),
        C::fixo(224, QStringLiteral("1")),  // baixar / devolver
        C::fixo(225, QStringLiteral("060")),//   sixty days after the due date
        C::fixo(228, QStringLiteral("09")), // real
        C::zeros(230, 10),
        C::brancos(240, 1),
    }};
}

RegistroCnab segmentoQ()
{
    // The title's payer. The CEP is split into five digits at 129 and a three-digit suffix at 134,
    // so it is handed in as two values, cep and sufixoCep. Payer city and state take 15 and 2
    // characters.
    return {QStringLiteral("segmento Q"), detalhe(QStringLiteral("Q")) + QList<CampoCnab>{
        C::numerico(QStringLiteral("pagadorTipo"), 18, 1),
        C::numerico(QStringLiteral("pagadorInscricao"), 19, 15),
        C::alfanumerico(QStringLiteral("pagadorNome"), 34, 40),
        C::alfanumerico(QStringLiteral("pagadorEndereco"), 74, 40),
        C::alfanumerico(QStringLiteral("pagadorBairro"), 114, 15),
        C::numerico(QStringLiteral("cep"), 129, 5),
        C::numerico(QStringLiteral("sufixoCep"), 134, 3),
        C::alfanumerico(QStringLiteral("pagadorCidade"), 137, 15),
        C::alfanumerico(QStringLiteral("pagadorUf"), 152, 2),
        C::zeros(154, 1),                   // sacador/avalista: none
        C::zeros(155, 15),
        C::brancos(170, 40),
        C::zeros(210, 3),                   // banco correspondente
        C::brancos(213, 20),
        C::brancos(233, 8),
    }};
}

RegistroCnab segmentoR()
{
    // Only codigoMulta, dataMulta and multa are filled from values. Discounts 2 and 3, the
    // messages and the automatic-debit block are fixed zeros or blanks whatever the account.
    return {QStringLiteral("segmento R"), detalhe(QStringLiteral("R")) + QList<CampoCnab>{
        C::zeros(18, 1), C::zeros(19, 8), C::zeros(27, 15),   // desconto 2
        C::zeros(42, 1), C::zeros(43, 8), C::zeros(51, 15),   // desconto 3
        C::numerico(QStringLiteral("codigoMulta"), 66, 1),
        C::data(QStringLiteral("dataMulta"), 67),
        C::valor(QStringLiteral("multa"), 75, 15),
        C::brancos(90, 10),
        C::brancos(100, 40),                // mensagem 3
        C::brancos(140, 40),                // mensagem 4
        C::brancos(180, 20),
        C::zeros(200, 8),
        C::zeros(208, 3), C::zeros(211, 5), C::brancos(216, 1),   // débito automático: none
        C::zeros(217, 12), C::brancos(229, 1), C::brancos(230, 1),
        C::zeros(231, 1),
        C::brancos(232, 9),
    }};
}

RegistroCnab trailerDeLote()
{
    // Counts the lot's records at 18-23, and the titles and their total at 24-46 for cobrança
    // simples only. The three other wallets' counts and totals are fixed zeros, so a remessa
    // carries only simple titles.
    return {QStringLiteral("trailer de lote"), controle(-1, QStringLiteral("5")) + QList<CampoCnab>{
        C::brancos(9, 9),
        C::numerico(QStringLiteral("quantidadeRegistros"), 18, 6),
        C::numerico(QStringLiteral("quantidadeTitulos"), 24, 6),   // cobrança simples
        C::valor(QStringLiteral("valorTitulos"), 30, 17),
        C::zeros(47, 6), C::zeros(53, 17),  // vinculada
        C::zeros(70, 6), C::zeros(76, 17),  // caucionada
        C::zeros(93, 6), C::zeros(99, 17),  // descontada
        C::brancos(116, 8),
        C::brancos(124, 117),
    }};
}

RegistroCnab trailerDeArquivo()
{
    // File trailer: lot 9999, type 9, then the counts of lots and of records in the whole file.
    return {QStringLiteral("trailer de arquivo"), controle(9999, QStringLiteral("9")) + QList<CampoCnab>{
        C::brancos(9, 9),
        C::numerico(QStringLiteral("quantidadeLotes"), 18, 6),
        C::numerico(QStringLiteral("quantidadeRegistrosArquivo"), 24, 6),
        C::zeros(30, 6),
        C::brancos(36, 205),
    }};
}

RegistroCnab segmentoT()
{
    // Segment T of the retorno. It has the same account block as segment P, but from the wallet on
    // the title's fields sit four positions earlier (numeroDocumento at 59 against 63, vencimento
    // at 74 against 78). It adds the collecting bank and agency, the payer and a 10-character
    // motivos field at 214-223.
    return {QStringLiteral("segmento T"), detalhe(QStringLiteral("T")) + QList<CampoCnab>{
        C::numerico(QStringLiteral("agencia"), 18, 5),
        C::alfanumerico(QStringLiteral("digitoAgencia"), 23, 1),
        C::numerico(QStringLiteral("conta"), 24, 12),
        C::alfanumerico(QStringLiteral("digitoConta"), 36, 1),
        C::brancos(37, 1),
        C::alfanumerico(QStringLiteral("nossoNumero"), 38, 20),
        C::numerico(QStringLiteral("carteira"), 58, 1),
        C::alfanumerico(QStringLiteral("numeroDocumento"), 59, 15),
        C::data(QStringLiteral("vencimento"), 74),
        C::valor(QStringLiteral("valor"), 82, 15),
        C::numerico(QStringLiteral("bancoCobrador"), 97, 3),
        C::numerico(QStringLiteral("agenciaCobradora"), 100, 5),
        C::alfanumerico(QStringLiteral("digitoAgenciaCobradora"), 105, 1),
        C::alfanumerico(QStringLiteral("usoEmpresa"), 106, 25),
        C::numerico(QStringLiteral("moeda"), 131, 2),
        C::numerico(QStringLiteral("pagadorTipo"), 133, 1),
        C::numerico(QStringLiteral("pagadorInscricao"), 134, 15),
        C::alfanumerico(QStringLiteral("pagadorNome"), 149, 40),
        C::numerico(QStringLiteral("contrato"), 189, 10),
        C::valor(QStringLiteral("tarifa"), 199, 15),
        C::alfanumerico(QStringLiteral("motivos"), 214, 10),
        C::brancos(224, 17),
    }};
}

RegistroCnab segmentoU()
{
    // The amounts the bank settled and the occurrence and credit dates. Every amount here is a
    // 15-position Valor field, so each is read in cents with two implied decimals.
    return {QStringLiteral("segmento U"), detalhe(QStringLiteral("U")) + QList<CampoCnab>{
        C::valor(QStringLiteral("jurosMulta"), 18, 15),
        C::valor(QStringLiteral("desconto"), 33, 15),
        C::valor(QStringLiteral("abatimento"), 48, 15),
        C::valor(QStringLiteral("iof"), 63, 15),
        C::valor(QStringLiteral("valorPago"), 78, 15),
        C::valor(QStringLiteral("valorLiquido"), 93, 15),
        C::valor(QStringLiteral("outrasDespesas"), 108, 15),
        C::valor(QStringLiteral("outrosCreditos"), 123, 15),
        C::data(QStringLiteral("dataOcorrencia"), 138),
        C::data(QStringLiteral("dataCredito"), 146),
        C::numerico(QStringLiteral("ocorrenciaPagador"), 154, 4),
        C::data(QStringLiteral("dataOcorrenciaPagador"), 158),
        C::valor(QStringLiteral("valorOcorrenciaPagador"), 166, 15),
        C::alfanumerico(QStringLiteral("complementoOcorrenciaPagador"), 181, 30),
        C::numerico(QStringLiteral("bancoCorrespondente"), 211, 3),
        C::alfanumerico(QStringLiteral("nossoNumeroCorrespondente"), 214, 20),
        C::brancos(234, 7),
    }};
}

// What a bank changes of FEBRABAN's records; an empty list keeps the record as it is.
struct Diferencas
{
    // The entries in diferencasDosBancos name their members in this declaration order, as
    // designated initializers require. banco becomes the map key and, with nomeDoBanco, is copied
    // into LayoutCnab unchanged.
    QString banco;
    QString nomeDoBanco;
    // Each list holds only the bank's changed fields, placed at their positions in the full
    // 240-character record. A list may name one key twice to put the same value in two places, as
    // bank 104's lot header does with convenio at 34 and 60.
    QList<CampoCnab> headerDeArquivo = {}, headerDeLote = {}, segmentoP = {}, segmentoQ = {},
        segmentoR = {}, trailerDeLote = {}, trailerDeArquivo = {}, segmentoT = {}, segmentoU = {};
    // Maps the account's wallet to segment P's wallet code. Only banks 001 ("17" to "7") and 033
    // ("101" to "5") list any.
    QHash<QString, QString> codigoDaCarteira = {};
    // These defaults equal LayoutCnab's, so only a bank that differs sets them: 756 its
    // no-interest code "0", and 748 its file name pattern.
    QString codigoSemJuros = QStringLiteral("3");
    QString nomeDoArquivo = QStringLiteral("CB{DD}{MM}{SEQ2}.REM");
};

const QList<Diferencas> &diferencasDosBancos()
{
    // A static local, built on the first call and kept for the program's life; layouts() reads it
    // only once, through monta. Positions in each list follow the bank's own layout. For example,
    // bank 001's file header puts a nine-digit numeric convênio at 33-41 and a fixed 0014 at
    // 42-45, where the common table has a 20-character alphanumeric convênio at 33-52.
    static const QList<Diferencas> bancos = {
        // Banco do Brasil: file 083, lot 042. The convênio field holds the convênio, the
        // product (0014, cobrança), the wallet and its variation; wallet 17 is code 7.
        {.banco = QStringLiteral("001"), .nomeDoBanco = QStringLiteral("BANCO DO BRASIL S.A."),
         .headerDeArquivo = {C::numerico(QStringLiteral("convenio"), 33, 9), C::fixo(42, QStringLiteral("0014")),
                             C::numerico(QStringLiteral("carteira"), 46, 2),
                             C::numerico(QStringLiteral("variacaoCarteira"), 48, 3),
                             C::brancos(51, 2), C::fixo(164, QStringLiteral("083"))},
         .headerDeLote = {C::fixo(14, QStringLiteral("042")),
                          C::numerico(QStringLiteral("convenio"), 34, 9), C::fixo(43, QStringLiteral("0014")),
                          C::numerico(QStringLiteral("carteira"), 47, 2),
                          C::numerico(QStringLiteral("variacaoCarteira"), 49, 3), C::brancos(52, 2)},
         .codigoDaCarteira = {{QStringLiteral("17"), QStringLiteral("7")}}},

        // Caixa (SIGCB): file 101, lot 060. No account: the beneficiary's code (6 digits),
        // and the nosso número at 41-57 as the wallet's modality (14) and 15 digits.
        {.banco = QStringLiteral("104"), .nomeDoBanco = QStringLiteral("CAIXA ECONOMICA FEDERAL"),
         .headerDeArquivo = {C::zeros(33, 20), C::numerico(QStringLiteral("convenio"), 59, 6), C::zeros(65, 7),
                             C::zeros(72, 1), C::fixo(172, QStringLiteral("REMESSA-PRODUCAO    "))},
         .headerDeLote = {C::numerico(QStringLiteral("convenio"), 34, 6), C::zeros(40, 14),
                          C::numerico(QStringLiteral("convenio"), 60, 6), C::zeros(66, 7), C::zeros(73, 1)},
         .segmentoP = {C::numerico(QStringLiteral("convenio"), 24, 6), C::zeros(30, 11),
                       C::numerico(QStringLiteral("nossoNumero"), 41, 17)},
         .segmentoT = {C::numerico(QStringLiteral("convenio"), 24, 6), C::brancos(30, 11),
                       C::alfanumerico(QStringLiteral("nossoNumero"), 41, 17)}},

        // Santander: file 040, lot 030. The código de transmissão in place of
        // the account in the headers; a 4-digit agency, 9-digit accounts and a 13-digit nosso
        // número; trailers without the wallets' totals. Wallet 101 is cobrança simples rápida
        // com registro, code 5.
        {.banco = QStringLiteral("033"), .nomeDoBanco = QStringLiteral("BANCO SANTANDER"),
         .headerDeArquivo = {C::brancos(9, 8), C::numerico(QStringLiteral("tipoInscricao"), 17, 1),
                             C::numerico(QStringLiteral("inscricao"), 18, 15),
                             C::numerico(QStringLiteral("codigoDeTransmissao"), 33, 15), C::brancos(48, 25),
                             C::brancos(152, 6), C::fixo(164, QStringLiteral("040")), C::brancos(167, 74)},
         .headerDeLote = {C::fixo(14, QStringLiteral("030")), C::brancos(34, 20),
                          C::numerico(QStringLiteral("codigoDeTransmissao"), 54, 15), C::brancos(69, 5), C::brancos(200, 41)},
         .segmentoP = {C::numerico(QStringLiteral("agencia"), 18, 4),
                       C::alfanumerico(QStringLiteral("digitoAgencia"), 22, 1),
                       C::numerico(QStringLiteral("conta"), 23, 9), C::alfanumerico(QStringLiteral("digitoConta"), 32, 1),
                       C::numerico(QStringLiteral("conta"), 33, 9),   // the collection account: the same
                       C::alfanumerico(QStringLiteral("digitoConta"), 42, 1), C::brancos(43, 2),
                       C::numerico(QStringLiteral("nossoNumero"), 45, 13), C::brancos(61, 2),
                       C::fixo(224, QStringLiteral("1")), C::fixo(225, QStringLiteral("0")),
                       C::fixo(226, QStringLiteral("60")), C::brancos(230, 11)},
         .segmentoR = {C::brancos(180, 61)},
         .trailerDeLote = {C::brancos(24, 217)},
         .trailerDeArquivo = {C::brancos(30, 211)},
         .segmentoT = {C::numerico(QStringLiteral("agencia"), 18, 4),
                       C::alfanumerico(QStringLiteral("digitoAgencia"), 22, 1),
                       C::numerico(QStringLiteral("conta"), 23, 9), C::alfanumerico(QStringLiteral("digitoConta"), 32, 1),
                       C::brancos(33, 8), C::alfanumerico(QStringLiteral("nossoNumero"), 41, 13),
                       C::numerico(QStringLiteral("carteira"), 54, 1),
                       C::alfanumerico(QStringLiteral("numeroDocumento"), 55, 15),
                       C::data(QStringLiteral("vencimento"), 70), C::valor(QStringLiteral("valor"), 78, 15),
                       C::numerico(QStringLiteral("bancoCobrador"), 93, 3),
                       C::numerico(QStringLiteral("agenciaCobradora"), 96, 4),
                       C::alfanumerico(QStringLiteral("digitoAgenciaCobradora"), 100, 1),
                       C::alfanumerico(QStringLiteral("usoEmpresa"), 101, 25),
                       C::numerico(QStringLiteral("moeda"), 126, 2),
                       C::numerico(QStringLiteral("pagadorTipo"), 128, 1),
                       C::numerico(QStringLiteral("pagadorInscricao"), 129, 15),
                       C::alfanumerico(QStringLiteral("pagadorNome"), 144, 40),
                       C::alfanumerico(QStringLiteral("contaCobranca"), 184, 10),
                       C::valor(QStringLiteral("tarifa"), 194, 15), C::alfanumerico(QStringLiteral("motivos"), 209, 10),
                       C::brancos(219, 22)},
         .codigoDaCarteira = {{QStringLiteral("101"), QStringLiteral("5")}}},

        // Sicoob: file 081, lot 040, no convênio in the headers (blanks); "0" is its code for
        // no interest.
        {.banco = QStringLiteral("756"), .nomeDoBanco = QStringLiteral("SICOOB"),
         .headerDeArquivo = {C::brancos(33, 20), C::fixo(164, QStringLiteral("081"))},
         .headerDeLote = {C::fixo(14, QStringLiteral("040")), C::brancos(34, 20)},
         .codigoSemJuros = QStringLiteral("0")},

        // Sicredi: file 081, lot 040, density 1600, no agency digit; the file is named by the
        // beneficiary's code, the month in one character and the day, ".CRM".
        {.banco = QStringLiteral("748"), .nomeDoBanco = QStringLiteral("SICREDI"),
         .headerDeArquivo = {C::brancos(58, 1), C::fixo(164, QStringLiteral("081")),
                             C::fixo(167, QStringLiteral("01600"))},
         .headerDeLote = {C::fixo(14, QStringLiteral("040")), C::brancos(59, 1)},
         .segmentoP = {C::brancos(23, 1)},
         .nomeDoArquivo = QStringLiteral("{CONV5}{M}{DD}.CRM")},
    };
    return bancos;
}

LayoutCnab monta(const Diferencas &d)
{
    // Each of the nine records is built fresh from its common table and then overlaid with the
    // bank's list for it. The wallet codes, the no-interest code and the file name pattern are
    // copied as they stand.
    LayoutCnab l;
    l.banco = d.banco;
    l.nomeDoBanco = d.nomeDoBanco;
    l.headerDeArquivo = headerDeArquivo().sobreposto(d.headerDeArquivo);
    l.headerDeLote = headerDeLote().sobreposto(d.headerDeLote);
    l.segmentoP = segmentoP().sobreposto(d.segmentoP);
    l.segmentoQ = segmentoQ().sobreposto(d.segmentoQ);
    l.segmentoR = segmentoR().sobreposto(d.segmentoR);
    l.trailerDeLote = trailerDeLote().sobreposto(d.trailerDeLote);
    l.trailerDeArquivo = trailerDeArquivo().sobreposto(d.trailerDeArquivo);
    l.segmentoT = segmentoT().sobreposto(d.segmentoT);
    l.segmentoU = segmentoU().sobreposto(d.segmentoU);
    l.codigoDaCarteira = d.codigoDaCarteira;
    l.codigoSemJuros = d.codigoSemJuros;
    l.nomeDoArquivo = d.nomeDoArquivo;
    return l;
}

const std::map<QString, LayoutCnab> &layouts()
{
    // A static local initialised by a lambda: the map is built on the first call only, C++ runs
    // that initialisation once even with concurrent first callers, and every later call returns
    // the same map.
    static const std::map<QString, LayoutCnab> todos = [] {
        std::map<QString, LayoutCnab> m;
        // emplace does not overwrite, so if two table entries shared a bank code, only the first
        // would reach the map.
        for (const Diferencas &d : diferencasDosBancos())
            m.emplace(d.banco, monta(d));
        return m;
    }();
    return todos;
}

} // namespace

QList<const RegistroCnab *> LayoutCnab::registros() const
{
    // The nine records in a fixed order: the remessa's seven in file order, then the retorno's T
    // and U. The pointers point into this object, so they are valid only while it lives.
    return {&headerDeArquivo, &headerDeLote, &segmentoP, &segmentoQ, &segmentoR,
            &trailerDeLote, &trailerDeArquivo, &segmentoT, &segmentoU};
}

const LayoutCnab *LayoutCnab::doBanco(const QString &banco)
{
    // An unknown code, such as "999", gives nullptr. Otherwise the pointer points into the static
    // map, which lives until the program ends, so a caller may keep it.
    const auto it = layouts().find(banco);
    return it == layouts().end() ? nullptr : &it->second;
}

QStringList LayoutCnab::bancos()
{
    // std::map keeps its keys ordered, so the codes come out sorted as strings: 001, 033, 104,
    // 748, 756.
    QStringList codigos;
    for (const auto &[codigo, layout] : layouts())
        codigos.append(codigo);
    return codigos;
}
