/*
 * Opens a loopback TCP socket on a port the kernel picks and listens without ever accepting.
 * Connections finish their handshake into the backlog of 8 and then get no answer. getsockname
 * reads the chosen port back, and the socket is closed on failure and in the destructor.
 */
#include "servidormudo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

ServidorMudo::ServidorMudo()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&endereco), tamanho) != 0
        || ::listen(m_socket, 8) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0) {
        if (m_socket >= 0)
            ::close(m_socket);
        throw std::runtime_error("no listening socket");
    }
    m_porta = ntohs(endereco.sin_port);
}

ServidorMudo::~ServidorMudo()
{
    ::close(m_socket);
}
