#pragma once

#include "boleto.h"
#include "contadecobranca.h"
#include "escritorio.h"
#include "paginas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The boleto on paper, one per A4 page: the payer's receipt on top, the cut line, and the
// compensation slip with the Interleaved 2 of 5 barcode and, when the office has a PIX key,
// the PIX code of the same amount beside it. The slip's boxes are fixed places, not bands:
// the page is laid out straight into items that the report engine draws.
namespace Relatorio {

// One boleto as it prints: the account it is collected through, the office it pays and the
// lines of its own below the account's instructions. The payer and its address are the
// boleto's.
struct BoletoImpresso
{
    Boleto boleto;
    ContaDeCobranca conta;
    Beneficiario beneficiario;
    QStringList instrucoes;
};

// The pages, one a boleto, in the order given; a boleto without a barcode (its account or
// its values fail the bank's checks) gets none.
Documento Boletos(const Escritorio &e, const QList<BoletoImpresso> &boletos, const QDate &hoje);

// ---- computed texts ----
// The bank's code with its check digit as the banks print it ("001-9", "748-X").
QString CodigoDoBancoComDigito(const QString &banco);
// The fine and interest after the due date ("Após o vencimento, multa de 2,00% e juros de
// 1,00% ao mês."); empty when the account charges neither.
QString InstrucaoDeMultaEJuros(const ContaDeCobranca &conta);
// A CPF of 11 digits or a CNPJ of 14 with their punctuation.
QString CpfCnpjPontuado(const QString &numero);
// The PIX code of the boleto's amount, with its document number as the reference; empty
// when the office has no key.
QString PixDoBoleto(const Escritorio &e, const Boleto &boleto);

} // namespace Relatorio
