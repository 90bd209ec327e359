/*
 * Runs a backup or a restore through the service manager: each public function hands runService a
 * lambda that fills the start request with its action, and runService attaches with the target's
 * user, password and timeout, starts that action, then polls query for isc_info_svc_line items and
 * hands each decoded line to onLine until an empty line comes back. Any FbException on the way
 * becomes a FirebirdError whose cause FbClient works out from the status codes, the target and the
 * time elapsed since the run began.
 */
#include "firebirdservices.h"

#include "fbclient.h"
#include "firebirderror.h"
#include "firebirdfailure.h"

#include <QElapsedTimer>
#include <array>

using FbClient::Owned;
using FbClient::ParameterBlock;
using FbClient::Status;

namespace {

// The failure of a service, its cause told apart where the user can act on it; the message
// is the engine's own text.
FirebirdError serviceFailure(Firebird::IStatus *status, const FirebirdTarget &target,
                             qint64 elapsedMs)
{
    const auto codes = FbClient::errorCodes(status);
    return FirebirdError(FbClient::describe(status), FbClient::reachCause(codes, target, elapsedMs));
}

// Starts the action that fillRequest describes and reads the service's output line by line
// until the empty line that ends it; a failure of the service comes back from the query.
template <typename FillRequest>
void runService(const FirebirdTarget &target, FillRequest fillRequest,
                const FirebirdServices::LineCallback &onLine)
{
    // Started before the attach, so the elapsed time passed to serviceFailure also covers the wait
    // for the server to answer.
    QElapsedTimer clock;
    clock.start();
    try {
        Status status;
        Owned<Firebird::IProvider> provider(FbClient::master()->getDispatcher());

        ParameterBlock attach(status, Firebird::IXpbBuilder::SPB_ATTACH);
        // Tells the service manager that the file names in the blocks are UTF-8, matching the
        // toUtf8 conversions of the paths below.
        attach.tag(isc_spb_utf8_filename);
        if (!target.user.isEmpty())
            attach.text(isc_spb_user_name, target.user);
        if (!target.password.isEmpty())
            attach.text(isc_spb_password, target.password);
        // Only a server reached over the network gets a connect timeout; the embedded engine has
        // no connection to wait for.
        if (!target.isEmbedded())
            attach.number(isc_spb_connect_timeout, FirebirdTarget::connectTimeout());
        Owned<Firebird::IService> service(provider->attachServiceManager(
            &status, target.serviceManager().toUtf8().constData(), attach.length(),
            attach.data()));

        ParameterBlock request(status, Firebird::IXpbBuilder::SPB_START);
        fillRequest(request);
        // The action is only begun here; its progress and its failure come back through query.
        service->start(&status, request.length(), request.data());

        const unsigned char items[] = {isc_info_svc_line};
        // Each query asks for one line item only, so the buffer need only hold the longest line
        // plus its three leading bytes.
        std::array<unsigned char, 16 * 1024> buffer;
        for (;;) {
            service->query(&status, 0, nullptr, sizeof items, items, unsigned(buffer.size()),
                           buffer.data());
            const unsigned char *p = buffer.data();
            if (*p != isc_info_svc_line)
                break;  // isc_info_end: nothing more to read
            // The length is two bytes, low byte first: p[1] = 0x2C and p[2] = 0x01 give 44 + 256 =
            // 300 bytes of text from p + 3.
            const unsigned length = p[1] | (unsigned(p[2]) << 8);
            // An empty line is how the service says the action is over.
            if (length == 0)
                break;
            if (onLine)
                onLine(QString::fromUtf8(reinterpret_cast<const char *>(p + 3), length));
        }

        // On success detach releases the interface itself, so service must no longer release it.
        service->detach(&status);
        service.forget();
    } catch (const Firebird::FbException &e) {
        throw serviceFailure(e.getStatus(), target, clock.elapsed());
    }
}

} // namespace

namespace FirebirdServices {

void backup(const FirebirdTarget &target, const QString &backupFile, const LineCallback &onLine)
{
    runService(
        target,
        [&](ParameterBlock &request) {
            // Verbose makes the server report each step as a line, which is what onLine receives.
            request.tag(isc_action_svc_backup)
                .text(isc_spb_dbname, target.database)
                .text(isc_spb_bkp_file, backupFile)
                .tag(isc_spb_verbose);
        },
        onLine);
}

void restore(const FirebirdTarget &target, const QString &backupFile, const LineCallback &onLine)
{
    runService(
        target,
        [&](ParameterBlock &request) {
            // isc_spb_res_create creates the database and fails if one is already at that path, so
            // an existing file is never overwritten.
            request.tag(isc_action_svc_restore)
                .text(isc_spb_bkp_file, backupFile)
                .text(isc_spb_dbname, target.database)
                .number(isc_spb_options, isc_spb_res_create)
                .tag(isc_spb_verbose);
        },
        onLine);
}

} // namespace FirebirdServices
