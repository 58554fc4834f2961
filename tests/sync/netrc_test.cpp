/*
 * Runs FindNetrcLogin on .netrc text held in memory, so the tester's own file plays no part. One
 * table asks a shared sample for host and user pairs, and a second test passes text that is empty
 * or breaks off early. An empty user asks for whichever login the host has.
 */
#include "sync/netrc.h"

#include <gtest/gtest.h>

namespace ternak::sync {

// GoogleTest finds this by argument-dependent lookup, which would not look into the unnamed
// namespace below.
void PrintTo(const NetrcLogin& login, std::ostream* out) {
    *out << login.user << ":" << login.password;
}

namespace {

// The blank line ends the macro; without it the entries for other.example.org and the default
// would count as macro text. The raw string keeps the backslashes, so the parser itself has to
// turn \" into a quote.
const char* const Netrc = R"(machine ftp.example.org login anon password guest
# a comment names no machine: machine comment.example.org password no
machine dav.example.org
    login ann
    password "an \"s3cret\" phrase"
machine dav.example.org login bob password bobs
macdef init
machine dav.example.org login mallory password fromamacro

machine other.example.org login ann
default login anyone password fallback
)";

TEST(Netrc, FindsTheHostsLoginForTheUserElseTheDefault) {
    struct Case {
        const char* host;
        const char* user;
        std::optional<NetrcLogin> login;
    };
    const Case cases[] = {
        {"dav.example.org", "", NetrcLogin{"ann", "an \"s3cret\" phrase"}},
        {"dav.example.org", "ann", NetrcLogin{"ann", "an \"s3cret\" phrase"}},
        {"dav.example.org", "bob", NetrcLogin{"bob", "bobs"}},
        // The macro's text is no entry; the user has none for the host and takes the default.
        {"dav.example.org", "mallory", std::nullopt},
        // An entry without a password gives none; the default's user is another.
        {"other.example.org", "ann", std::nullopt},
        {"unknown.example.org", "", NetrcLogin{"anyone", "fallback"}},
        {"comment.example.org", "", NetrcLogin{"anyone", "fallback"}},
        {"unknown.example.org", "anyone", NetrcLogin{"anyone", "fallback"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindNetrcLogin(Netrc, c.host, c.user), c.login) << c.host << " " << c.user;
    }
}

TEST(Netrc, GivesNothingForAnEmptyOrCutText) {
    EXPECT_EQ(FindNetrcLogin("", "dav.example.org", ""), std::nullopt);
    // The text stops where the password's value should follow.
    EXPECT_EQ(FindNetrcLogin("machine dav.example.org login ann password", "dav.example.org", ""),
              std::nullopt);
    EXPECT_EQ(FindNetrcLogin("machine", "dav.example.org", ""), std::nullopt);
}

} // namespace
} // namespace ternak::sync
