/*
 * Each source is asked only when the ones before it gave no password, so one from the environment
 * keeps the keyring and the .netrc file from being touched at all.
 */
#include "sync/sync_login.h"

#include "common/files.h"
#include "sync/netrc.h"
#include "sync/url.h"

namespace ternak::sync {

SyncLogin FindSyncLogin(const std::string& address, const std::string& user,
                        const PasswordSources& sources) {
    if (sources.environment) {
        return {user, *sources.environment};
    }
    if (sources.keyring) {
        if (std::optional<std::string> password = sources.keyring(address, user)) {
            return {user, std::move(*password)};
        }
    }
    const std::optional<ParsedUrl> url = ParseUrl(address);
    // An address that does not parse has no host to look up, so .netrc is passed over.
    if (url && !sources.netrcPath.empty() && IsRegularFile(sources.netrcPath)) {
        if (std::optional<NetrcLogin> login =
                FindNetrcLogin(ReadWholeFile(sources.netrcPath), url->url.host, user)) {
            return {std::move(login->user), std::move(login->password)};
        }
    }
    return {user, ""};
}

} // namespace ternak::sync
