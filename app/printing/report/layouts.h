#pragma once

#include "cobranca.h"
#include "escritorio.h"
#include "modelo.h"
#include "paginas.h"
#include "record.h"

#include <QDate>
#include <QList>

// The program's four reports as templates over the records a run prints, in the order
// given (a record given twice prints twice). The texts the program computes for them are
// public so that the windows and the tests read the same ones.
namespace Relatorio {

// Receipts four per sheet, in two columns filled top to bottom, then left to right.
Modelo ppReportRECIBO(const Escritorio &escritorio, const QList<Record> &cobrancas, const QDate &hoje);
// Receipts two per sheet, with the sentence carrying the amount and the date in words.
Modelo ppReportRECIBO2(const Escritorio &escritorio, const QList<Record> &cobrancas, const QDate &hoje);
// The billing list, A4 portrait.
Modelo ppReportCOBRANCA(const Escritorio &escritorio, const QList<Record> &cobrancas, const QDate &hoje);
// The client list, A4 landscape.
Modelo ppReportCLIENTES(const Escritorio &escritorio, const QList<Record> &clientes, const QDate &hoje);

// ---- computed texts ----
QString CidadeUf(const Escritorio &e);                                 // ppLabelCIDADE_UF1
QString CidadeUfData(const Escritorio &e, const QDate &hoje);          // ppLabelCIDADE_UF_DATA
QString EnderecoRecibo(const Escritorio &e);                           // ppLabelEND_REC2
QString FoneCnpj(const Escritorio &e);                                 // ppLabelCIDADE_UF2
QString ValorExtenso(const Escritorio &e, const Record &cobranca, const QDate &hoje);  // ppMemoVR_EXTENSO
// "PAGO" when what was paid covers the charges, to the cent; four blanks otherwise.
QString Situacao(const Cobranca &cobranca);                            // ppLabelSTATUS
// The PIX copy-and-paste code of a bill for its amount to pay, with the receipt number as
// its reference; empty when the office has no key or there is nothing to pay.
QString PixDoRecibo(const Escritorio &e, const Cobranca &cobranca);
// The same of one row of a bills' view.
QString PixDoRecibo(const Escritorio &e, const Record &cobranca);
// The receipts laid out in recibos that owe a PIX code (the office has a key and there is
// something to pay) and yet print none: their indices in cobrancas, in order.
QList<int> RecibosSemPix(const Escritorio &e, const QList<Record> &cobrancas, const Documento &recibos);
// A CNPJ of 14 letters or digits with its dots, slash and dash ("12.ABC.345/01DE-35").
QString CnpjPontuado(const QString &cnpj);

} // namespace Relatorio
