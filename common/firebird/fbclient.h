#pragma once

// Internal to the wrapper: the client library's entry point and the helpers every call of
// its object API needs.

#include "firebirdfailure.h"
#include "firebirdtarget.h"

#include <firebird/Interface.h>

#include <QList>
#include <QString>
#include <utility>

namespace FbClient {

Firebird::IMaster *master();

// The status of one sequence of calls: a failed call throws Firebird::FbException.
class Status : public Firebird::ThrowStatusWrapper
{
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
};

// The client's formatted text of a failed status, lines joined by "\n".
QString describe(Firebird::IStatus *status);

// The error codes of a failed status, each with the first text argument that follows it.
FirebirdFailure::Codes errorCodes(Firebird::IStatus *status);

// The cause of a failure to reach target's server, elapsedMs after the first try: NoAnswer
// when the wait for its answer ran out (FirebirdFailure::cause).
FirebirdError::Cause reachCause(const FirebirdFailure::Codes &codes, const FirebirdTarget &target,
                                qint64 elapsedMs);

// Runs body and turns a failure of the client into a FirebirdError carrying its message.
[[noreturn]] void throwError(Firebird::IStatus *status);
template <typename Body>
auto guarded(Body &&body)
{
    try {
        return body();
    } catch (const Firebird::FbException &e) {
        throwError(e.getStatus());
    }
}

// A parameter block (database, service attach, service start), texts sent as UTF-8.
class ParameterBlock
{
public:
    ParameterBlock(Status &status, unsigned kind);
    ~ParameterBlock();
    ParameterBlock(const ParameterBlock &) = delete;
    ParameterBlock &operator=(const ParameterBlock &) = delete;

    ParameterBlock &tag(unsigned char tag);
    ParameterBlock &text(unsigned char tag, const QString &value);
    ParameterBlock &number(unsigned char tag, int value);

    unsigned length() const;
    const unsigned char *data() const;

private:
    Status &m_status;
    Firebird::IXpbBuilder *m_builder;
};

// Closes what the normal path left open (a failure midway): detach, roll back, release.
// Errors of that clean-up are dropped: the first failure is the one reported.
void abandon(Firebird::IProvider *provider);
void abandon(Firebird::IAttachment *attachment);
void abandon(Firebird::ITransaction *transaction);
void abandon(Firebird::IService *service);

template <typename T>
class Owned
{
public:
    explicit Owned(T *object = nullptr) : m_object(object) {}
    ~Owned()
    {
        if (m_object)
            abandon(m_object);
    }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    Owned(Owned &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

    T *operator->() const { return m_object; }
    T *get() const { return m_object; }
    // After a call that closed the object itself (detach, commit).
    void forget() { m_object = nullptr; }

private:
    T *m_object;
};

} // namespace FbClient
