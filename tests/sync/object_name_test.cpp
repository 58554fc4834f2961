/*
 * Checks how ObjectName turns a calendar UID into a file name ending in .ics. Short UIDs stay as
 * they are, while long ones must come out bounded in length, distinct, repeatable and without a
 * split UTF-8 character.
 */
#include "sync/caldav_collection.h"
#include "sync/url.h"

#include <string>

#include <gtest/gtest.h>

namespace ternak::sync {
namespace {

// Whether the text is whole UTF-8: no sequence cut short.
bool WholeUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the sequence length: "ж" is D0 B6, and 0xD0 lies below 0xE0, so two
        // bytes are expected.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (at + length > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

TEST(ObjectNameTest, AShortUidIsTheName) {
    EXPECT_EQ(ObjectName("a1@ternak"), "a1@ternak.ics");
    EXPECT_EQ(ObjectName("др-Юли"), "др-Юли.ics");
    // Create encodes it: nothing of the UID can leave its path segment.
    EXPECT_EQ(PercentEncode(ObjectName("../x/y")), "..%2Fx%2Fy.ics");
}

TEST(ObjectNameTest, ALongUidIsShortenedAndStillTellsUidsApart) {
    const std::string cyrillic = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) {
            text += "ж";
        }
        return text;
    }();
    const std::string ascii(300, 'a');
    // Forty "ж" are 80 bytes, or 240 characters once percent-encoded, well over the limit of 150.
    // The "x" shifts each letter by one byte, so a cut at a fixed even offset would split one.
    for (const std::string& stem : {cyrillic, ascii, "x" + cyrillic}) {
        SCOPED_TRACE(stem);
        // The UIDs differ only in their last character, which plain truncation would lose.
        const std::string one = ObjectName(stem + "-1");
        const std::string two = ObjectName(stem + "-2");
        EXPECT_NE(one, two);
        EXPECT_TRUE(one.ends_with(".ics"));
        EXPECT_LE(PercentEncode(one).size(), 150u);
        EXPECT_TRUE(WholeUtf8(one));
        EXPECT_EQ(ObjectName(stem + "-1"), one);
    }
}

} // namespace
} // namespace ternak::sync
