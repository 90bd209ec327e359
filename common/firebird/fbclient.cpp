/*
 * Thin helpers over the Firebird object API. They provide the master interface, a status that
 * throws on error and disposes itself, the text of a failed status, a builder for parameter
 * blocks, and the release of objects left open when a sequence of calls fails. Callers create one
 * Status, pass it to every call of a sequence, and wrap the sequence in guarded so that a client
 * exception leaves as a FirebirdError.
 */
#include "fbclient.h"

#include "firebirderror.h"
#include "firebirdfailure.h"

#include <QByteArray>

namespace FbClient {

Firebird::IMaster *master()
{
    return Firebird::fb_get_master_interface();
}

Status::Status() : ThrowStatusWrapper(master()->getStatus()) {}

Status::~Status()
{
    dispose();
}

QString describe(Firebird::IStatus *status)
{
    char buffer[4096];
    const unsigned length = master()->getUtilInterface()->formatStatus(buffer, sizeof buffer,
                                                                       status);
    // The decoded length is capped at the buffer's size, so a longer message is cut at 4096 bytes.
    return QString::fromUtf8(buffer, qMin<unsigned>(length, sizeof buffer)).trimmed();
}

FirebirdFailure::Codes errorCodes(Firebird::IStatus *status)
{
    return FirebirdFailure::codes(status->getErrors());
}

FirebirdError::Cause reachCause(const FirebirdFailure::Codes &codes, const FirebirdTarget &target,
                                qint64 elapsedMs)
{
    // Running out of time is judged only for a server, never for an embedded database. The elapsed
    // time must come within half a second of the answer timeout: with 10 seconds, anything from
    // 9500 ms counts.
    const bool waitRanOut = !target.isEmbedded() && elapsedMs >= target.answerTimeout() * 1000 - 500;
    return FirebirdFailure::cause(codes, waitRanOut);
}

void throwError(Firebird::IStatus *status)
{
    throw FirebirdError(describe(status));
}

ParameterBlock::ParameterBlock(Status &status, unsigned kind)
    : m_status(status),
      m_builder(master()->getUtilInterface()->getXpbBuilder(&status, kind, nullptr, 0))
{
}

ParameterBlock::~ParameterBlock()
{
    m_builder->dispose();
}

ParameterBlock &ParameterBlock::tag(unsigned char tag)
{
    m_builder->insertTag(&m_status, tag);
    return *this;
}

ParameterBlock &ParameterBlock::text(unsigned char tag, const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    m_builder->insertBytes(&m_status, tag, bytes.constData(), unsigned(bytes.size()));
    return *this;
}

ParameterBlock &ParameterBlock::number(unsigned char tag, int value)
{
    m_builder->insertInt(&m_status, tag, value);
    return *this;
}

unsigned ParameterBlock::length() const
{
    return m_builder->getBufferLength(&m_status);
}

const unsigned char *ParameterBlock::data() const
{
    return m_builder->getBuffer(&m_status);
}

namespace {

// The object is released by a successful close; after a failed one it is released here.
template <typename T, typename Close>
void closeOrRelease(T *object, Close close)
{
    // This status wrapper records errors instead of throwing, so the clean-up can never raise and
    // hide the first failure.
    Firebird::CheckStatusWrapper status(master()->getStatus());
    close(object, &status);
    if (status.getState() & Firebird::IStatus::STATE_ERRORS)
        object->release();
    status.dispose();
}

} // namespace

void abandon(Firebird::IProvider *provider)
{
    // A provider has no close call; dropping the reference is all that is done.
    provider->release();
}

void abandon(Firebird::IAttachment *attachment)
{
    closeOrRelease(attachment, [](auto *a, auto *s) { a->detach(s); });
}

void abandon(Firebird::ITransaction *transaction)
{
    closeOrRelease(transaction, [](auto *t, auto *s) { t->rollback(s); });
}

void abandon(Firebird::IService *service)
{
    closeOrRelease(service, [](auto *v, auto *s) { v->detach(s); });
}

} // namespace FbClient
