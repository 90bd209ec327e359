#pragma once

#include "record.h"
#include "report/boletos.h"
#include "report/escritorio.h"
#include "report/paginas.h"
#include "report/saida.h"

#include <QDate>
#include <QList>
#include <QString>

class Dataset;

// The program's four reports as a service: one call lays out a report over the records it is
// given, in their order (a record given twice prints twice), and sends it to the preview, the
// printer or a PDF file. It holds no window and no selection: the print window hands it the
// bills or clients it selected and marked, the billing window the bill it holds.
class ServicoDeRelatorios
{
public:
    // The templates of the print window: receipts four a sheet (ppReportRECIBO) and two a
    // sheet (ppReportRECIBO2), the billing list (ppReportCOBRANCA), the client list
    // (ppReportCLIENTES).
    enum class Tipo { RECIBO, RECIBO2, COBRANCA, CLIENTES };

    // Where a run goes. A PDF is written straight to its file; the screen and the printer
    // go through the installed Relatorio::Saida (the preview, the print dialog).
    struct Destino
    {
        Destino(Relatorio::Dispositivo d) : dispositivo(d) {}  // NOLINT: a device is a destination
        static Destino pdf(const QString &arquivo);

        Relatorio::Dispositivo dispositivo;  // a PDF is a print into its file
        QString arquivo;  // the PDF's path; empty for the screen and the printer
    };

    // The office's letterhead and the printing date the reports carry.
    explicit ServicoDeRelatorios(Relatorio::Escritorio escritorio, QDate hoje = QDate::currentDate());
    // The office of the parameter record's current row.
    static ServicoDeRelatorios doEscritorio(const Dataset &parametros);

    static Tipo recibo(bool doisPorFolha) { return doisPorFolha ? Tipo::RECIBO2 : Tipo::RECIBO; }
    // Every row a dataset view shows, in its order; none when it is closed.
    static QList<Record> linhas(const Dataset &dados);

    // The pages the report would print; nothing is sent.
    Relatorio::Documento paginas(Tipo tipo, const QList<Record> &registros) const;
    // Laid out and sent. A failure is told to the user here, and returned, so that the
    // caller tells it from a print dialog the user cancelled; so are, before anything is
    // sent, receipts that owe a PIX code and would print none.
    Relatorio::Resultado imprime(Tipo tipo, const QList<Record> &registros, const Destino &destino) const;

    // The boletos, one a page: laid out, and sent as the reports are. Boletos without a
    // barcode (their account or values fail the bank's checks) are told to the user, with
    // which, and nothing is sent.
    Relatorio::Documento paginasDeBoletos(const QList<Relatorio::BoletoImpresso> &boletos) const;
    Relatorio::Resultado imprimeBoletos(const QList<Relatorio::BoletoImpresso> &boletos, const Destino &destino) const;

private:
    Relatorio::Resultado envia(const Relatorio::Documento &documento, const Destino &destino) const;

    // Receipts that owe a PIX code and print none are told, with why, before they go out.
    void avisaRecibosSemPix(Tipo tipo, const QList<Record> &registros, const Relatorio::Documento &recibos) const;

    Relatorio::Escritorio m_escritorio;
    QDate m_hoje;
};
