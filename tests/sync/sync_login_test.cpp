/*
 * Checks the order in which FindSyncLogin consults its password sources: the environment, the
 * keyring, then a .netrc file. Each row leaves out or defeats the earlier sources to show which
 * comes next, and the last rows show that a missing password comes back empty with the user kept.
 */
#include "common/temp_folder.h"
#include "sync/sync_login.h"

#include <gtest/gtest.h>

namespace ternak::sync {

void PrintTo(const SyncLogin& login, std::ostream* out) {
    *out << login.user << ":" << login.password;
}

namespace {

// The .netrc entry below names only the host, so it has to match despite the port and path here.
const std::string Address = "https://dav.example.org:8443/ann/ternak/";

TEST(SyncLogin, TakesThePasswordFromTheFirstSourceThatHasOne) {
    testing::TempFolder folder;
    const std::string netrc =
        folder.Write("netrc", "machine dav.example.org login ann password from-netrc\n");
    // Answers only for this exact address and for ann, so an empty user or bob falls through to
    // .netrc.
    const auto keyring = [](const std::string& address, const std::string& user) {
        return address == Address && user == "ann" ? std::optional<std::string>("from-keyring")
                                                   : std::nullopt;
    };
    struct Case {
        const char* what;
        PasswordSources sources;
        const char* user;
        SyncLogin login;
    };
    // An environment password that is set but empty ends the search, unlike std::nullopt. Bob gets
    // nothing from .netrc, because its only entry is ann's and it has no default.
    const Case cases[] = {
        {"environment first",
         {"from-environment", keyring, netrc},
         "ann",
         {"ann", "from-environment"}},
        {"an empty one counts", {"", keyring, netrc}, "ann", {"ann", ""}},
        {"then the keyring", {std::nullopt, keyring, netrc}, "ann", {"ann", "from-keyring"}},
        {"then .netrc", {std::nullopt, nullptr, netrc}, "ann", {"ann", "from-netrc"}},
        {".netrc names the user", {std::nullopt, keyring, netrc}, "", {"ann", "from-netrc"}},
        {"another user has none", {std::nullopt, keyring, netrc}, "bob", {"bob", ""}},
        {"no .netrc", {std::nullopt, keyring, folder.Path("none")}, "bob", {"bob", ""}},
        {"nothing at all", {}, "", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindSyncLogin(Address, c.user, c.sources), c.login) << c.what;
    }
}

} // namespace
} // namespace ternak::sync
