/*
 * Pins down the text form of booleans in both directions: what BooleanText stores, and which texts
 * ParseBoolean takes as true, takes as false or refuses with a ConversionError. The three lists
 * belong together, since many refused texts differ by a character from an accepted one, such as
 * "1e" beside "1e5".
 */
#include "common/errors.h"
#include "settings/boolean_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

TEST(BooleanText, StoresMinusOneForTrue) {
    EXPECT_EQ(BooleanText(true), "-1");
    EXPECT_EQ(BooleanText(false), "0");
}

TEST(ParseBoolean, ReadsWhatBooleanTextStores) {
    EXPECT_TRUE(ParseBoolean(BooleanText(true)));
    EXPECT_FALSE(ParseBoolean(BooleanText(false)));
}

TEST(ParseBoolean, ReadsNonZeroNumbersAndTrueAsTrue) {
    // Truth hangs on the digits before the exponent, not on the computed number: 1E-400 would
    // underflow a double to zero, yet it is true. Blanks may lead a number, as in " \t7".
    for (const std::string text :
         {"1", "-1", "2.5", "TRUE", "true", "True", "tRuE", "+1", " \t7", ".5", "5.", "1e5", "1E-5",
          "-0.001", "1E-400", "1e99999", "0.1", "00000000000000000001"}) {
        EXPECT_TRUE(ParseBoolean(text)) << text;
    }
    // Digit runs longer than any float can hold still count by their digits.
    EXPECT_TRUE(ParseBoolean(std::string(254, '0') + "1"));
    EXPECT_TRUE(ParseBoolean("0." + std::string(200, '0') + "1e-99999999999999999999"));
}

TEST(ParseBoolean, ReadsZeroAndFalseAsFalse) {
    // An exponent cannot lift zero digits, however large it is.
    for (const std::string text : {"0", "0.0", "FALSE", "false", "False", "-0", "+0.", ".0", "0e5",
                                   "0E-99999", "0e+99999999999999999999", "  000.000"}) {
        EXPECT_FALSE(ParseBoolean(text)) << text;
    }
    // 255 characters are still accepted; one more zero is refused below.
    EXPECT_FALSE(ParseBoolean(std::string(255, '0')));
}

TEST(ParseBoolean, RejectsOtherTextsQuotingThem) {
    // Blanks are refused after a number and on either side of a word. The last two texts have 256
    // characters, one too many even though they hold only digits.
    const std::vector<std::string> texts = {"",
                                            "yes",
                                            "YES",
                                            " ",
                                            "\t",
                                            "1 ",
                                            "0 ",
                                            " TRUE",
                                            "TRUE ",
                                            "T",
                                            "TRUE1",
                                            ".",
                                            "+",
                                            "-",
                                            "+-1",
                                            "1e",
                                            "1E+",
                                            "e5",
                                            ".e1",
                                            "1.2.3",
                                            "1,5",
                                            "0x1",
                                            "$1",
                                            "1e5.0",
                                            "Да",
                                            std::string(256, '0'),
                                            std::string(255, '0') + "1"};
    for (const std::string& text : texts) {
        try {
            ParseBoolean(text);
            // This failure is not fatal, so the loop goes on and reports every text that is
            // wrongly accepted.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), '"' + text + "\" is not a valid boolean.");
        }
    }
}

} // namespace
} // namespace ternak
