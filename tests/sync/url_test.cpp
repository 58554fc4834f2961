#include "sync/url.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace ternak::sync {
namespace {

struct ParseCase {
    std::string text;
    std::optional<std::string> server; // nothing: refused
    std::string path;
    bool userInfo = false;
};

TEST(ParseUrlTest, TakesHttpAddressesApartAndRefusesOthers) {
    const ParseCase cases[] = {
        {"http://127.0.0.1:5232/alice/cal/", "127.0.0.1:5232", "/alice/cal/"},
        {"HTTPS://Dav.Example.ORG/cal", "dav.example.org:443", "/cal"},
        {"http://example.org", "example.org:80", "/"},
        {"http://example.org?x=1", "example.org:80", "/"},
        {"http://[::1]:8080/a/./b/../c/", "[::1]:8080", "/a/c/"},
        {"https://user:secret@example.org/cal/", "example.org:443", "/cal/", true},
        {"ftp://example.org/cal/", std::nullopt, ""},
        {"file:///etc/passwd", std::nullopt, ""},
        {"example.org/cal/", std::nullopt, ""},
        {"http://example.org:0/", std::nullopt, ""},
        {"http://example.org:65536/", std::nullopt, ""},
        {"http://example.org:80x/", std::nullopt, ""},
        {"http:///cal/", std::nullopt, ""},
        {"http://exa mple.org/", std::nullopt, ""},
        {"http://example.org/\r\nX-Injected: 1", std::nullopt, ""},
        {"http://[::1/", std::nullopt, ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ParsedUrl> parsed = ParseUrl(c.text);
        ASSERT_EQ(parsed.has_value(), c.server.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->url.Server(), *c.server);
            EXPECT_EQ(parsed->url.path, c.path);
            EXPECT_EQ(parsed->hasUserInfo, c.userInfo);
        }
    }
}

TEST(ParseUrlTest, TextLeavesTheCredentialsOut) {
    const std::optional<ParsedUrl> parsed = ParseUrl("https://bob:hunter2@example.org/cal/?q");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->url.Text(), "https://example.org:443/cal/?q");
}

TEST(ResolveTest, HrefsFromRepliesResolveAgainstTheCollection) {
    const Url base = ParseUrl("http://127.0.0.1:5232/alice/cal/")->url;
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/alice/cal/a%40b.ics", "http://127.0.0.1:5232/alice/cal/a%40b.ics"},
        {"a.ics", "http://127.0.0.1:5232/alice/cal/a.ics"},
        {"../other/", "http://127.0.0.1:5232/alice/other/"},
        {"/../../etc/passwd", "http://127.0.0.1:5232/etc/passwd"},
        {"http://127.0.0.1:5232/alice/cal/x.ics", "http://127.0.0.1:5232/alice/cal/x.ics"},
        {"HTTP://127.0.0.1:5232/alice/cal/x.ics", "http://127.0.0.1:5232/alice/cal/x.ics"},
        {"//127.0.0.1:9999/x.ics", "http://127.0.0.1:9999/x.ics"},
        {"https://evil.example/x.ics", "https://evil.example:443/x.ics"},
        {"http://u:p@127.0.0.1:5232/x.ics", std::nullopt},
        {"/a b.ics", std::nullopt},
        {"javascript://x", std::nullopt},
    };
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(reference);
        const std::optional<Url> resolved = Resolve(base, reference);
        ASSERT_EQ(resolved.has_value(), expected.has_value());
        if (resolved) {
            EXPECT_EQ(resolved->Text(), *expected);
        }
    }
}

TEST(SameServerTest, SchemeHostAndPortAllCount) {
    const Url base = ParseUrl("http://127.0.0.1:5232/cal/")->url;
    EXPECT_TRUE(SameServer(base, ParseUrl("http://127.0.0.1:5232/other")->url));
    EXPECT_FALSE(SameServer(base, ParseUrl("http://127.0.0.1:5233/cal/")->url));
    EXPECT_FALSE(SameServer(base, ParseUrl("https://127.0.0.1:5232/cal/")->url));
    EXPECT_FALSE(SameServer(base, ParseUrl("http://localhost:5232/cal/")->url));
    EXPECT_TRUE(
        SameServer(ParseUrl("http://example.org/")->url, ParseUrl("http://EXAMPLE.org:80/")->url));
}

TEST(PercentEncodeTest, KeepsOnlyUnreservedBytes) {
    EXPECT_EQ(PercentEncode("abc-XYZ_0.9~"), "abc-XYZ_0.9~");
    EXPECT_EQ(PercentEncode("a@b/c d+e"), "a%40b%2Fc%20d%2Be");
    EXPECT_EQ(PercentEncode("Юля"), "%D0%AE%D0%BB%D1%8F");
    EXPECT_EQ(PercentEncode(std::string("\0<>&\"", 5)), "%00%3C%3E%26%22");
}

TEST(CanonicalPathTest, OneSpellingForEquivalentHrefs) {
    const std::pair<std::string, std::string> cases[] = {
        {"/alice/cal/a@b.ics", "/alice/cal/a%40b.ics"},
        {"/alice/cal/a%40b.ics", "/alice/cal/a%40b.ics"},
        {"/alice/cal/a%4cb.ics", "/alice/cal/aLb.ics"},
        {"/alice/cal/%D0%AE.ics", "/alice/cal/%D0%AE.ics"},
        {"/alice/cal/Ю.ics", "/alice/cal/%D0%AE.ics"},
        {"/alice/cal/a%2Fb.ics", "/alice/cal/a%2Fb.ics"},
        {"/alice/cal/100%.ics", "/alice/cal/100%25.ics"},
        {"/alice/cal/", "/alice/cal/"},
    };
    for (const auto& [path, canonical] : cases) {
        EXPECT_EQ(CanonicalPath(path), canonical) << path;
    }
}

} // namespace
} // namespace ternak::sync
