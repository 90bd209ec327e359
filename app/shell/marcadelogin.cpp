#include "marcadelogin.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <time.h>
#include <unistd.h>

void MarcaDeLogin::instala(QWidget *senha, QWidget *principal)
{
    const QString arquivo = qEnvironmentVariable("ZORV_MARCA_LOGIN");
    if (!arquivo.isEmpty())
        qApp->installEventFilter(new MarcaDeLogin(arquivo, senha, principal));
}

MarcaDeLogin::MarcaDeLogin(const QString &arquivo, QWidget *senha, QWidget *principal)
    : QObject(qApp), m_arquivo(arquivo), m_senha(senha), m_principal(principal)
{
    m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    if (auto *ok = senha->findChild<QPushButton *>(QStringLiteral("ButOK")))
        connect(ok, &QPushButton::pressed, this, [this] {
            if (!m_marcados.contains("principal"))
                marca("ok");
        });
}

bool MarcaDeLogin::eventFilter(QObject *alvo, QEvent *evento)
{
    // The login window is ready for typing once it is the active one.
    if (evento->type() == QEvent::WindowActivate && m_senha && alvo == m_senha
        && !m_marcados.contains("senha"))
        marca("senha");
    if (evento->type() != QEvent::Expose || !m_principal || alvo != m_principal->windowHandle()
        || m_marcados.contains("principal"))
        return false;
    if (!static_cast<QWindow *>(alvo)->isExposed())
        return false;
    // A window paints while it handles its exposure: it is handled here, and the mark is
    // made once the painted image has reached the display. Marked before: the handling
    // may bring further exposures.
    m_marcados.insert("principal");
    alvo->event(evento);
    QGuiApplication::sync();
    long residente = 0;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly))
        residente = statm.readAll().split(' ').value(1).toLong() * ::sysconf(_SC_PAGESIZE);
    marca("principal", residente);
    return true;
}

void MarcaDeLogin::marca(const char *momento, long residente)
{
    m_marcados.insert(momento);
    const auto agora = std::chrono::steady_clock::now().time_since_epoch();
    timespec cpu{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    QByteArray linha = QByteArray(momento) + ' '
        + QByteArray::number(qint64(std::chrono::nanoseconds(agora).count())) + ' '
        + QByteArray::number(qint64(cpu.tv_sec) * 1000000000 + cpu.tv_nsec);
    if (residente > 0)
        linha += ' ' + QByteArray::number(qint64(residente));
    m_arquivo.write(linha + '\n');
}
