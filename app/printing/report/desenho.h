#pragma once

#include "paginas.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Draws laid-out pages. The painter stays unscaled (fonts sized in points come out right)
// and millimetres become device units at the device's resolution.
namespace Relatorio {

void desenhaPagina(QPainter &pintor, const Pagina &pagina, double dpiX, double dpiY);
// Every page on a device that is not yet painted on; false when the device refused it.
bool desenha(const Documento &documento, QPagedPaintDevice &dispositivo);
// Every page on the printer the user chose; false when the printer, or the file it writes,
// refused it.
bool imprime(const Documento &documento, QPrinter &impressora);
// What to tell the user when the printer, or the file, refused a document: what happened
// and what to do.
QString falhaAoImprimir(const QPrinter &impressora);
QString falhaAoGravar(const QString &arquivo);
// The paper, orientation and name of the document on a printer that prints from the
// paper's edge (the report's margins are in its positions).
void preparaImpressora(QPrinter &impressora, const Documento &documento);
// The document as a PDF file; false when the file cannot be written.
bool gravaPdf(const Documento &documento, const QString &arquivo);

} // namespace Relatorio
