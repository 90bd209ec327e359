#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The request to end that reaches a program from outside: SIGTERM (the desktop session
// ends, the machine shuts down), SIGHUP (its terminal goes) and SIGINT (Ctrl+C). The handler
// only writes a byte to a socket pair, the one thing it may safely do; the program hears it
// between two events and ends through its own routine, as when the user closes it.
//
// One at a time, made after PreparaAmbienteFirebird: the Firebird client, which shuts its
// engine down under the program on SIGINT and SIGTERM, is made to take those signals first,
// so that this handler replaces its own.
class PedidoDeFim : public QObject
{
    Q_OBJECT

public:
    // encerra ends the program, answering false while it cannot yet (a window with an
    // action under way refuses to close).
    explicit PedidoDeFim(std::function<bool()> encerra, QObject *parent = nullptr);
    ~PedidoDeFim() override;  // the signals' former handlers back

signals:
    // The request has come: a long action may stop early.
    void pedido();

private:
    void recebe();
    // Boxes and choosers on show are closed, as Esc closes them; the program ends once it is
    // back in its main loop with no action under way (no handler's own loop, no hourglass).
    // Tried again a little later until it has ended.
    void tenta();

    std::function<bool()> m_encerra;
    QSocketNotifier *m_aviso;
    bool m_pedido = false;
};
