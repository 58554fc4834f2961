/*
 * Checks the text shown for an error: the message closed by a full stop, a blank line, then a
 * fixed explanation of the two choices. The cases hold only a message and its expected opening;
 * the one parameterised test adds the same ending to each, so a change of that wording is made in
 * one place.
 */
#include "program/error_report_text.h"

#include <gtest/gtest.h>

namespace ternak::program {
namespace {

struct ReportCase {
    const char* name;
    std::string message;
    std::string first; // the text before the blank line
};

void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.name;
}

class ErrorReportTextTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReportTextTest, EndsTheMessageWithAFullStopAndSaysWhatTheChoicesDo) {
    EXPECT_EQ(ErrorReportText(GetParam().message),
              GetParam().first +
                  "\n\n«Продолжить» — вернуться к работе, рискуя повредить данные.\n"
                  "«Завершить программу» — закрыть программу без сохранения; изменённые события "
                  "будут сохранены в резервный файл рядом с файлом событий.");
}

// Only a full stop at the end keeps another from being added: "Bad date!" becomes "Bad date!." and
// an empty message becomes a lone ".".
INSTANTIATE_TEST_SUITE_P(Messages, ErrorReportTextTest,
                         ::testing::Values(ReportCase{"FullStopAdded", "Bad date", "Bad date."},
                                           ReportCase{"FullStopKept", "Bad date.", "Bad date."},
                                           ReportCase{"OtherMarkGetsOne", "Bad date!",
                                                      "Bad date!."},
                                           ReportCase{"EmptyMessage", "", "."},
                                           ReportCase{"RussianText", "\"32\" - неверное значение",
                                                      "\"32\" - неверное значение."}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ternak::program
