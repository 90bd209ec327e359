/*
 * Lays out the program's reports and boletos from lists of records and sends each resulting
 * Documento either to a PDF file or through the installed Saida. Callers can ask for pages only
 * (paginas, paginasDeBoletos) or for a full run (imprime, imprimeBoletos). Both full runs build
 * the Documento inside a CursorOcupado scope and then pass it to envia, which picks the file or
 * the device and shows failures through Mensagem. The office and the date are fixed at
 * construction and given to every layout. Receipt runs also look for missing PIX codes before
 * sending, and boleto runs send nothing if any boleto lacks a barcode.
 */
#include "servicoderelatorios.h"

#include "codigodebarras.h"
#include "cursorocupado.h"
#include "dataset.h"
#include "fFunc.h"
#include "report/desenho.h"
#include "report/layouts.h"
#include "report/montagem.h"

using namespace Relatorio;

// A PDF destination carries the Impressora device plus a non-empty arquivo. envia tests arquivo
// first, so for a PDF the device is never used.
ServicoDeRelatorios::Destino ServicoDeRelatorios::Destino::pdf(const QString &arquivo)
{
    Destino d(Dispositivo::Impressora);
    d.arquivo = arquivo;
    return d;
}

ServicoDeRelatorios::ServicoDeRelatorios(Escritorio escritorio, QDate hoje)
    : m_escritorio(std::move(escritorio)), m_hoje(hoje)
{
}

// The date argument is left at its default, so the printing date is the day the service is built.
ServicoDeRelatorios ServicoDeRelatorios::doEscritorio(const Dataset &parametros)
{
    return ServicoDeRelatorios(Escritorio::de(parametros));
}

// An active dataset gives every row in row order; an inactive one gives an empty list without
// reading any rows.
QList<Record> ServicoDeRelatorios::linhas(const Dataset &dados)
{
    QList<Record> lista;
    if (!dados.isActive())
        return lista;
    const int n = dados.rowCount();
    lista.reserve(n);
    for (int i = 0; i < n; ++i)
        lista.append(dados.record(i));
    return lista;
}

// Each tipo maps to one template builder, and all of them get the same office, records and date.
// monta then builds the pages from the model, using the number of records.
Documento ServicoDeRelatorios::paginas(Tipo tipo, const QList<Record> &registros) const
{
    Modelo modelo;
    switch (tipo) {
    case Tipo::RECIBO:
        modelo = ppReportRECIBO(m_escritorio, registros, m_hoje);
        break;
    case Tipo::RECIBO2:
        modelo = ppReportRECIBO2(m_escritorio, registros, m_hoje);
        break;
    case Tipo::COBRANCA:
        modelo = ppReportCOBRANCA(m_escritorio, registros, m_hoje);
        break;
    case Tipo::CLIENTES:
        modelo = ppReportCLIENTES(m_escritorio, registros, m_hoje);
        break;
    }
    return monta(modelo, int(registros.size()));
}

Resultado ServicoDeRelatorios::imprime(Tipo tipo, const QList<Record> &registros,
                                       const Destino &destino) const
{
    // The layout runs in its own block, so the CursorOcupado is destroyed before the PIX warning
    // and envia show any Mensagem.
    Documento documento;
    {
        CursorOcupado cursor;
        documento = paginas(tipo, registros);
    }
    // Only the two receipt templates are checked for PIX codes. The warning comes before sending
    // but does not stop it.
    if (tipo == Tipo::RECIBO || tipo == Tipo::RECIBO2)
        avisaRecibosSemPix(tipo, registros, documento);
    return envia(documento, destino);
}

Documento ServicoDeRelatorios::paginasDeBoletos(const QList<BoletoImpresso> &boletos) const
{
    return Boletos(m_escritorio, boletos, m_hoje);
}

Resultado ServicoDeRelatorios::imprimeBoletos(const QList<BoletoImpresso> &boletos, const Destino &destino) const
{
    // Every boleto is checked before anything is laid out. A single empty barcode fails the whole
    // run, and each failing boleto is listed by document number and payer name.
    QStringList semCodigo;
    for (const BoletoImpresso &b : boletos) {
        if (CodigoDeBarras::doBoleto(b.conta, b.boleto).isEmpty())
            semCodigo.append(QStringLiteral("Nº %1 - %2").arg(b.boleto.numeroDocumento, b.boleto.pagador.nome));
    }
    if (!semCodigo.isEmpty()) {
        const Resultado falhou{Resultado::Falhou,
                               QStringLiteral("Estes boletos não têm código de barras e nada foi impresso:\n")
                                   + semCodigo.join(QLatin1Char('\n'))
                                   + QStringLiteral("\n\nConfira os dados da conta de cobrança, o vencimento e o valor "
                                                    "de cada um e imprima de novo.")};
        // The failure is shown here and also returned, in the same way envia handles send
        // failures.
        Mensagem(falhou.falha, 1);
        return falhou;
    }
    Documento documento;
    {
        CursorOcupado cursor;
        documento = paginasDeBoletos(boletos);
    }
    return envia(documento, destino);
}

// A non-empty arquivo means a direct PDF write under its own cursor. Otherwise the current Saida
// sends to the device and its Resultado is passed back. A successful PDF write returns the
// default-constructed Resultado. Only Falhou is shown to the user; any other state is returned
// without a message.
Resultado ServicoDeRelatorios::envia(const Documento &documento, const Destino &destino) const
{
    Resultado resultado;
    if (!destino.arquivo.isEmpty()) {
        CursorOcupado cursor;
        if (!gravaPdf(documento, destino.arquivo))
            resultado = {Resultado::Falhou, falhaAoGravar(destino.arquivo)};
    } else {
        resultado = Saida::atual().envia(documento, destino.dispositivo);
    }
    if (resultado.estado == Resultado::Falhou)
        Mensagem(resultado.falha, 1);
    return resultado;
}

void ServicoDeRelatorios::avisaRecibosSemPix(Tipo tipo, const QList<Record> &registros,
                                             const Documento &recibos) const
{
    // RecibosSemPix gives indexes into registros for the receipts that print without a code. An
    // empty list means there is nothing to warn about.
    const QList<int> sem = RecibosSemPix(m_escritorio, registros, recibos);
    if (sem.isEmpty())
        return;
    // At most ten receipts are named. With 13 missing, ten lines are listed and then "e mais 3
    // recibos.".
    constexpr int listados = 10;
    QStringList linhas;
    for (int i : sem.first(std::min<qsizetype>(sem.size(), listados))) {
        const Record &r = registros.at(i);
        auto texto = [&r](const char *campo) { return r.value(QString::fromLatin1(campo)).toString().trimmed(); };
        linhas.append(QStringLiteral("Nº %1 - %2 - %3/%4")
                          .arg(texto("PAGINA"), texto("RAZAOSOC"), texto("MES"), texto("ANO")));
    }
    if (sem.size() > listados)
        linhas.append(QStringLiteral("e mais %1 recibos.").arg(sem.size() - listados));
    // The code carries the office's name and city; with them it fits every key on both layouts.
    const bool semDados = PixDoRecibo(m_escritorio, registros.at(sem.first())).isEmpty();
    // The reason is taken from the first missing receipt only. An empty payload points to missing
    // office data. Otherwise the code did not fit, and the two-per-sheet advice is given only when
    // the run used RECIBO.
    const QString porque = semDados
        ? QStringLiteral("O código PIX leva a razão social e o município do escritório: informe-os em "
                         "Parâmetros do Sistema.")
        : tipo == Tipo::RECIBO ? QStringLiteral("O código PIX não coube no recibo: imprima-os no recibo de 2 por folha.")
                               : QStringLiteral("O código PIX não coube no recibo.");
    Mensagem(QStringLiteral("Estes recibos sairão sem o código PIX:\n") + linhas.join(QLatin1Char('\n'))
                 + QStringLiteral("\n\n") + porque,
             3);
}
