/*
 * Runs ParseInteger over texts it must read and texts it must refuse. The readable ones go through
 * a parameterised suite, the others through a loop that also compares the error message.
 */
#include "common/errors.h"
#include "events/integer_text.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace ternak {
namespace {

struct IntegerCase {
    std::string text;
    std::int32_t value;
};

// GoogleTest finds this overload by argument lookup and prints the quoted text of a case instead
// of its raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, Reads) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseIntegerTest,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"15", 15}, IntegerCase{"007", 7},
                      IntegerCase{" 5", 5}, IntegerCase{"\t 5", 5}, IntegerCase{"-5", -5},
                      IntegerCase{"+5", 5}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", INT32_MIN}, IntegerCase{"$ff", 255},
                      IntegerCase{"xFF", 255}, IntegerCase{"X10", 16}, IntegerCase{"0x10", 16},
                      IntegerCase{"0X1f", 31}, IntegerCase{"%101", 5}, IntegerCase{"&17", 15},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$80000000", INT32_MIN},
                      IntegerCase{"-$10", -16}, IntegerCase{" -0x7FFFFFFF", -2147483647},
                      IntegerCase{"536870912", 536870912}));

// Blanks may lead but not trail, and a sign must touch its digits. Decimal stops at the 32-bit
// signed limits, so 2147483648 fails, while hex may fill 32 bits ($FFFFFFFF reads as -1) and fails
// beyond them, as with $100000000.
TEST(ParseInteger, RejectsWithTheCellText) {
    for (std::string text : {"",           " ",   "5 ",         "-",
                             "+",          "$",   "0x",         "%",
                             "&",          "5a",  "a5",         "--5",
                             "- 5",        "1.5", "2147483648", "-2147483649",
                             "$100000000", "%2",  "&8",         "99999999999999999999",
                             "\xd0\x94"}) {
        try {
            ParseInteger(text);
            // Unlike FAIL this does not return, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), '"' + text + "\" is an invalid integer");
        }
    }
}

} // namespace
} // namespace ternak
