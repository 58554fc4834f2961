#include "program/grid_columns.h"

#include <gtest/gtest.h>

namespace ternak::program {
namespace {

struct FitCase {
    const char* name;
    ColumnWidths needed;
    ColumnWidths expected;
};

// The design at 1×: day, month, year, lead, name, next date, flag.
constexpr ColumnWidths Design = DesignColumnWidths;

class FitColumnWidthsTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitColumnWidthsTest, WidensWhatItsTextNeedsAndTheNameColumnGivesItBack) {
    EXPECT_EQ(FitColumnWidths(Design, DesignColumnsWidth, GetParam().needed), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitColumnWidthsTest,
    ::testing::Values(
        FitCase{"EverythingFitsTheDesign", {20, 20, 20, 20, 60, 60, 40}, Design},
        FitCase{"AWideHeaderTakesFromTheName",
                {50, 20, 20, 20, 60, 60, 40},
                {50, 43, 35, 49, 254, 68, 52}},
        FitCase{"SeveralColumnsAndAWholeDate",
                {45, 60, 35, 49, 60, 90, 70},
                {45, 60, 35, 49, 202, 90, 70}},
        FitCase{"TheNameKeepsItsOwnHeader",
                {250, 43, 35, 49, 100, 68, 52},
                {250, 43, 35, 49, 100, 68, 52}},
        FitCase{"ANameHeaderWiderThanTheDesign",
                {37, 43, 35, 49, 300, 68, 52},
                {37, 43, 35, 49, 300, 68, 52}}),
    [](const auto& info) { return std::string(info.param.name); });

// Scaled one by one, the columns may round to a pixel or two more or less than the scaled whole:
// the name column makes up the difference.
TEST(FitColumnWidthsTest, TheNameColumnMakesUpTheScaledWhole) {
    const ColumnWidths scaled = {45, 52, 43, 60, 321, 83, 63}; // 667 together
    const ColumnWidths widths = FitColumnWidths(scaled, 665, {30, 30, 30, 30, 60, 60, 40});
    EXPECT_EQ(widths, (ColumnWidths{45, 52, 43, 60, 319, 83, 63}));
}

} // namespace
} // namespace ternak::program
