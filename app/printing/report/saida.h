#pragma once

#include "paginas.h"

#include <QList>

// Where a report run goes: the preview on the screen or the printer through the print
// dialog. The program uses the Qt one; tests install a recording one, which keeps each
// document instead of showing a window that waits for a person.
namespace Relatorio {

enum class Dispositivo { Tela, Impressora };

class Saida
{
public:
    virtual ~Saida() = default;
    // False when nothing was printed: the user cancelled the print dialog.
    virtual bool envia(const Documento &documento, Dispositivo dispositivo) = 0;

    static Saida &atual();
    // Takes no ownership; nullptr restores the Qt one.
    static void instala(Saida *saida);
};

// The preview dialog (modal) and the print dialog.
class SaidaQt : public Saida
{
public:
    bool envia(const Documento &documento, Dispositivo dispositivo) override;
};

// Keeps what each run sent, for the tests.
class SaidaGravada : public Saida
{
public:
    struct Envio {
        Documento documento;
        Dispositivo dispositivo;
    };

    bool envia(const Documento &documento, Dispositivo dispositivo) override;

    QList<Envio> envios;
    bool cancelaImpressora = false;  // the print dialog answered Cancelar
};

} // namespace Relatorio
