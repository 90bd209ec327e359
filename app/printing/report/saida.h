#pragma once

#include "paginas.h"

#include <QList>

// Where a report run goes: the preview on the screen or the printer through the print
// dialog. The program uses the Qt one; tests install a recording one, which keeps each
// document instead of showing a window that waits for a person.
namespace Relatorio {

enum class Dispositivo { Tela, Impressora };

// What became of a run sent out.
struct Resultado
{
    enum Estado { Enviado, Cancelado, Falhou };  // Cancelado: the user gave up in the print dialog
    Estado estado = Enviado;
    QString falha;  // what happened and what to do, for the user, when it failed
};

class Saida
{
public:
    virtual ~Saida() = default;
    virtual Resultado envia(const Documento &documento, Dispositivo dispositivo) = 0;

    static Saida &atual();
    // Takes no ownership; nullptr restores the Qt one.
    static void instala(Saida *saida);
};

// The preview dialog (modal), or the print dialog of the dialog seam and the printer.
class SaidaQt : public Saida
{
public:
    Resultado envia(const Documento &documento, Dispositivo dispositivo) override;
};

// Keeps what each run sent, for the tests.
class SaidaGravada : public Saida
{
public:
    struct Envio {
        Documento documento;
        Dispositivo dispositivo;
    };

    Resultado envia(const Documento &documento, Dispositivo dispositivo) override;

    QList<Envio> envios;
    bool cancelaImpressora = false;  // the print dialog answered Cancelar
};

} // namespace Relatorio
