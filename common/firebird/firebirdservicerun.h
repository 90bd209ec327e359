#pragma once

#include "firebirdservices.h"

#include <QObject>
#include <QString>
#include <functional>

class QThread;

// One backup or restore of FirebirdServices run on a thread of its own, so that the window
// that started it goes on handling events and repainting while the server works. Each
// progress line, and then the end, arrive as signals on the thread that owns this object,
// in the order the service produced them.
class FirebirdServiceRun : public QObject
{
    Q_OBJECT

public:
    // The service call, given the callback that receives its lines.
    using Service = std::function<void(const FirebirdServices::LineCallback &onLine)>;

    explicit FirebirdServiceRun(QObject *parent = nullptr);
    // Waits for a run in progress: the service cannot be abandoned halfway.
    ~FirebirdServiceRun() override;

    // Starts service; false (and nothing started) while another run is in progress.
    bool start(Service service);
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void line(const QString &text);
    void succeeded();
    // The message of the Erro (a FirebirdError among them) that the service threw.
    void failed(const QString &message);

private:
    void ended();

    QThread *m_thread = nullptr;
    QString m_failure;
    bool m_failed = false;
};
