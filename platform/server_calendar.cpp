/*
 * Opens the remote calendar that the sync settings name: it finds the login, makes an HTTP client
 * with it and returns a collection that owns that client.
 */
#include "platform/server_calendar.h"

#include "platform/keyring/password_store.h"
#include "platform/network/http_clients.h"
#include "platform/system/environment.h"
#include "platform/system/netrc_path.h"
#include "sync/caldav_collection.h"
#include "sync/sync_login.h"

namespace ternak::platform {
namespace {

// The client lives as long as the collection that talks through it: a base made before it.
struct OwnedClient {
    std::unique_ptr<sync::HttpClient> client;
};

class ServerCalendar : private OwnedClient, public sync::CalDavCollection {
public:
    // The reference comes from the base, as the parameter is empty once moved from.
    ServerCalendar(std::unique_ptr<sync::HttpClient> client, const std::string& address)
        : OwnedClient{std::move(client)}, CalDavCollection(*OwnedClient::client, address) {}
};

} // namespace

std::unique_ptr<sync::RemoteCalendar> OpenServerCalendar(const SyncSettings& settings) {
    // StoredPassword is handed over uncalled, so the keyring is not read on this line, whereas the
    // environment variable is.
    const sync::SyncLogin login = sync::FindSyncLogin(
        settings.address, settings.user,
        {EnvironmentVariable("TERNAK_SYNC_PASSWORD"), StoredPassword, UserNetrcPath()});
    return std::make_unique<ServerCalendar>(
        MakeHttpClient({login.user, login.password}, {settings.caFile}), settings.address);
}

} // namespace ternak::platform
