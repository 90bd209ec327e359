/*
 * Runs the work on a temporary QThread while a local event loop that ignores user input keeps the
 * windows painting, then rethrows any exception caught on that thread.
 */
#include "semtravar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>

void ExecutaSemTravar(const std::function<void()> &trabalho)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        trabalho();
        return;
    }
    std::exception_ptr erro;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued, so a finished signal sent before exec starts waits in the queue and still ends the
    // loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    if (erro)
        std::rethrow_exception(erro);
}
