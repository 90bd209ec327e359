#include "pedidodefim.h"

#include "fbclient.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int sinais[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction anteriores[std::size(sinais)];
int par[2] = {-1, -1};  // the handler writes to par[0]; the notifier reads par[1]

void aoSinal(int)
{
    const int erro = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(par[0], &byte, 1);
    errno = erro;
}

// The client installs its handlers of SIGINT and SIGTERM at its first call. A call that it
// refuses at once (an attach with an unknown parameter block) makes it do so now, without
// loading an engine or touching a file.
void DespertaCliente()
{
    FbClient::Status status;
    Firebird::IProvider *provedor = FbClient::master()->getDispatcher();
    const unsigned char bloco[] = {0x7f};
    try {
        if (Firebird::IAttachment *base = provedor->attachDatabase(&status, "", sizeof bloco, bloco))
            base->detach(&status);
    } catch (const Firebird::FbException &) {
    }
    provedor->release();
}

} // namespace

PedidoDeFim::PedidoDeFim(std::function<bool()> encerra, QObject *parent)
    : QObject(parent), m_encerra(std::move(encerra)), m_aviso(nullptr)
{
    Q_ASSERT(par[0] == -1);
    DespertaCliente();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, par) != 0) {
        par[0] = par[1] = -1;
        return;  // the signals keep their former handling
    }
    m_aviso = new QSocketNotifier(par[1], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &PedidoDeFim::recebe);
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(sinais); ++i)
        sigaction(sinais[i], &acao, &anteriores[i]);
}

PedidoDeFim::~PedidoDeFim()
{
    if (!m_aviso)
        return;
    for (std::size_t i = 0; i < std::size(sinais); ++i)
        sigaction(sinais[i], &anteriores[i], nullptr);
    delete m_aviso;
    ::close(par[0]);
    ::close(par[1]);
    par[0] = par[1] = -1;
}

void PedidoDeFim::recebe()
{
    char bytes[16];
    while (::read(par[1], bytes, sizeof bytes) > 0) {
    }
    if (m_pedido)
        return;  // already on its way
    m_pedido = true;
    emit pedido();
    tenta();
}

void PedidoDeFim::tenta()
{
    const QList<QWidget *> janelas = QApplication::topLevelWidgets();
    for (QWidget *janela : janelas) {
        if (janela->isVisible() && janela->isModal())
            janela->close();
    }
    // A handler still at work (its own loop, a box it waits on, the hourglass) finishes
    // first: the windows are not closed under it.
    const bool emRepouso = QThread::currentThread()->loopLevel() <= 1 && !QApplication::overrideCursor();
    if (emRepouso && m_encerra())
        return;
    QTimer::singleShot(250, this, &PedidoDeFim::tenta);
}
