#pragma once

// A port of this machine where connections are taken (by the kernel) but never answered:
// what a client finds at a host whose Firebird server hangs.
class ServidorMudo
{
public:
    ServidorMudo();
    ~ServidorMudo();
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;

    int porta() const { return m_porta; }

private:
    int m_socket = -1;
    int m_porta = 0;
};
