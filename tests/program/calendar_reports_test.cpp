// What the windows say after an import or an export.
#include "events/table_builder.h"
#include "program/calendar_reports.h"

#include <gtest/gtest.h>

namespace ternak::program {
namespace {

// The imported count stays 3 and the already-present count 1, so the cases built here differ only
// in the skipped events. Names are numbered from 1 to match Listed; with 0 the list stays empty.
ImportCount WithSkipped(int skipped) {
    ImportCount count{3, {}, 1};
    for (int n = 1; n <= skipped; ++n) {
        count.skipped.push_back({"Событие " + std::to_string(n), SkipReason::DailyRule, {}});
    }
    return count;
}

struct ReportCase {
    const char* name;
    ImportCount count;
    bool joinedUnsavedEdits;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must share the namespace of
// ReportCase; without it a failure would print the raw bytes of the case.
void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.name;
}

// Both ends are included. Each line starts with its line break instead of ending with it, so the
// result follows «Пропущены:» directly and leaves no break at the end.
std::string Listed(int from, int to) {
    std::string lines;
    for (int n = from; n <= to; ++n) {
        lines += "\n«Событие " + std::to_string(n) + "» — ежедневное повторение";
    }
    return lines;
}

class ImportReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ImportReport, CountsThenNamesTheSkippedEvents) {
    const ReportCase& c = GetParam();
    EXPECT_EQ(ImportReportText(c.count, DateFormat::Reference(), c.joinedUnsavedEdits), c.expected);
}

// Fits only counts made by WithSkipped, whose imported number is 3.
const std::string Counts = "Импортировано: 3, пропущено: ";

// At most 20 skipped events are named: 20 are all listed with no closing line, while 23 give 20
// names and «ещё 3». The note on unsaved edits needs the flag and at least one imported event, so
// 0 imported with the flag set gives the counts alone.
INSTANTIATE_TEST_SUITE_P(
    ImportReport, ImportReport,
    ::testing::Values(
        ReportCase{"NothingSkipped", WithSkipped(0), false, Counts + "0, уже были в таблице: 1."},
        ReportCase{"TheDayOfAPastEvent",
                   {0, {{"Старое", SkipReason::PastOneTime, testing::Ymd(2024, 2, 1)}}, 0},
                   false,
                   "Импортировано: 0, пропущено: 1, уже были в таблице: 0.\n\nПропущены:\n"
                   "«Старое» — разовое событие в прошлом: 01.02.2024"},
        ReportCase{"AllListed", WithSkipped(20), false,
                   Counts + "20, уже были в таблице: 1.\n\nПропущены:" + Listed(1, 20)},
        ReportCase{"TheRestCounted", WithSkipped(23), false,
                   Counts + "23, уже были в таблице: 1.\n\nПропущены:" + Listed(1, 20) +
                       "\n… и ещё 3."},
        ReportCase{"JoinedUnsavedEdits", WithSkipped(0), true,
                   Counts + "0, уже были в таблице: 1.\n\nВ окне есть несохранённые изменения: "
                            "новые события будут записаны вместе с ними."},
        ReportCase{"NothingJoinedUnsavedEdits",
                   {0, {}, 2},
                   true,
                   "Импортировано: 0, пропущено: 0, уже были в таблице: 2."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportReport, SaysWhereAndHowMany) {
    EXPECT_EQ(ExportReportText("/home/user/События.ics", 12),
              "В файл «/home/user/События.ics» записано событий: 12.");
}

} // namespace
} // namespace ternak::program
