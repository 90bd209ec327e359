#include "firebirdservicerun.h"

#include "firebirderror.h"

#include <QThread>

FirebirdServiceRun::FirebirdServiceRun(QObject *parent) : QObject(parent) {}

FirebirdServiceRun::~FirebirdServiceRun()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool FirebirdServiceRun::start(Service service)
{
    if (m_thread)
        return false;
    m_failed = false;
    m_failure.clear();
    // The lines are emitted from the worker; being queued to this object's thread, they
    // reach the receivers there before the end, which is announced from here.
    m_thread = QThread::create([this, service = std::move(service)] {
        try {
            service([this](const QString &text) { emit line(text); });
        } catch (const Erro &error) {
            m_failed = true;
            m_failure = error.message();
        } catch (const std::exception &error) {
            m_failed = true;
            m_failure = QString::fromLocal8Bit(error.what());
        }
    });
    connect(m_thread, &QThread::finished, this, &FirebirdServiceRun::ended, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void FirebirdServiceRun::ended()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (m_failed)
        emit failed(m_failure);
    else
        emit succeeded();
}
