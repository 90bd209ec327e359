/*
 * atual returns the output a test installed, or else a function-local SaidaQt. SaidaQt sends the
 * screen to a modal preview and the printer through the print dialog, reporting a cancel or a
 * failure. SaidaGravada records each send.
 */
#include "saida.h"

#include "desenho.h"
#include "previa.h"

#include "dialogs.h"

#include <QApplication>
#include <QPrinter>

namespace Relatorio {

namespace {
Saida *instalada = nullptr;
} // namespace

Saida &Saida::atual()
{
    static SaidaQt qt;
    return instalada ? *instalada : qt;
}

void Saida::instala(Saida *saida)
{
    instalada = saida;
}

Resultado SaidaQt::envia(const Documento &documento, Dispositivo dispositivo)
{
    // Anything done inside the preview is not reported; the run always counts as sent.
    if (dispositivo == Dispositivo::Tela) {
        Previa previa(documento, QApplication::activeWindow());
        previa.exec();
        return {};
    }
    QPrinter impressora(QPrinter::HighResolution);
    preparaImpressora(impressora, documento);
    if (!Dialogs::current().choosePrinter(impressora, QStringLiteral("Imprimir ") + documento.nome))
        return {Resultado::Cancelado, {}};
    if (!imprime(documento, impressora))
        return {Resultado::Falhou, falhaAoImprimir(impressora)};
    return {};
}

Resultado SaidaGravada::envia(const Documento &documento, Dispositivo dispositivo)
{
    // The run is recorded before the cancel is answered, so tests see cancelled sends too.
    envios.append({documento, dispositivo});
    if (dispositivo == Dispositivo::Impressora && cancelaImpressora)
        return {Resultado::Cancelado, {}};
    return {};
}

} // namespace Relatorio
