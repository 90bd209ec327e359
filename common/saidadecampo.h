#pragma once

#include <QObject>
#include <functional>

class QWidget;

// The exit of a field: an action run when the focus leaves it for another control of its
// window (the form that holds it), after the field has ended its own editing (so the action may put the focus
// back). Another window taking the focus, a box shown over the window, or the field being
// disabled under the focus is no exit.
class SaidaDeCampo : public QObject
{
    Q_OBJECT

public:
    // The watcher lives as long as the field.
    static SaidaDeCampo *instala(QWidget *janela, QWidget *campo, std::function<void()> acao);
    // While suspended (a window closing) leaving the field runs nothing.
    void suspende(bool suspensa) { m_suspensa = suspensa; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SaidaDeCampo(QWidget *janela, QWidget *campo, std::function<void()> acao);

    QWidget *m_janela;
    QWidget *m_campo;
    std::function<void()> m_acao;
    bool m_suspensa = false;
};
