// Saving, hiding, showing and ending the program, and how a failure is reported.
#include "program/program_fixture.h"

#include <filesystem>

namespace ternak::testing {
namespace {

using program::ErrorReportChoice;
using program::SettingText;

// Compared in full with the question the screen recorded, the bar included.
constexpr std::string_view SaveQuestion = "Данные изменены|Хотите сохранить изменения?";

// A named row whose next date is computed from a day that is no number: every save fails in its
// normalisation, before anything is written.
void MakeSavesFail(EventTable& table) {
    table.Cells(ColName, 1) = "bad";
    table.Cells(ColDay, 1) = "x";
    // An empty date has to be computed from the day, which makes "x" matter. Once a test puts 5
    // there, the same row saves with 05.04.2025.
    table.Cells(ColNextDate, 1) = "";
}

bool Exists(const TempFolder& folder, const std::string& name) {
    return std::filesystem::exists(folder.Path(name));
}

// A missing ternak.dat shows that hiding did not save either.
TEST_F(ProgramTest, HidingWithoutChangesAsksNothing) {
    WriteSettings();
    Started().Hide();
    EXPECT_EQ(screen.calls, std::vector<std::string>{"hide"});
    EXPECT_FALSE(Exists(folder, "ternak.dat"));
}

struct HideAnswer {
    const char* name;
    bool yes;
};

void PrintTo(const HideAnswer& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ProgramTest.
class HideQuestion : public ProgramTest, public ::testing::WithParamInterface<HideAnswer> {};

// Closing the question box without an answer is a No.
TEST_P(HideQuestion, SavesOnYesOnlyAndHidesEitherWay) {
    WriteSettings();
    // Read before the change, so that the comparison below tells whether the settings were
    // rewritten.
    const std::string before = folder.Read("ternak.ini");
    screen.answerYes = GetParam().yes;
    Started().SettingTextChanged(SettingText::TextLeft, "55");
    Program().Hide();
    EXPECT_EQ(screen.questions, std::vector<std::string>{std::string(SaveQuestion)});
    EXPECT_EQ(screen.calls.back(), "hide");
    // One expectation serves both answers: Yes saves and clears the flag, No leaves it set and
    // both files as they were.
    EXPECT_EQ(Program().DataChanged(), !GetParam().yes);
    EXPECT_EQ(folder.Read("ternak.ini") != before, GetParam().yes);
    EXPECT_EQ(Exists(folder, "ternak.dat"), GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(ProgramTest, HideQuestion,
                         ::testing::Values(HideAnswer{"Yes", true}, HideAnswer{"No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, AnswerNoKeepsTheChangesForTheNextQuestionAndForTheEnd) {
    WriteSettings();
    Started().SettingTextChanged(SettingText::TextTop, "77");
    Program().Hide();
    Program().ShowFromTray();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"ask", "hide", "show"}));
    Program().Hide();
    // The second question shows that No did not drop the change, and that showing the window again
    // did not either.
    EXPECT_EQ(screen.Count("ask"), 2);
    // Leaving saves without a question.
    EXPECT_TRUE(Program().Close());
    EXPECT_EQ(screen.Count("ask"), 2);
    // The line breaks on both sides make the whole line match, so a value such as 770 would not
    // pass.
    EXPECT_NE(folder.Read("ternak.ini").find("\r\nТекст отступ сверху=77\r\n"), std::string::npos);
    EXPECT_TRUE(Exists(folder, "ternak.dat"));
}

TEST_F(ProgramTest, AFailedSaveAfterYesKeepsTheWindowAndTheChanges) {
    WriteSettings();
    Started().SettingTextChanged(SettingText::TextLeft, "55");
    MakeSavesFail(Program().Table());
    screen.answerYes = true;
    Program().Hide();
    // No "hide" comes after the report, so the window stays open with the unsaved change.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"ask", "refresh", "report"}));
    EXPECT_TRUE(Program().DataChanged());
    EXPECT_FALSE(Exists(folder, "ternak.dat"));
}

TEST_F(ProgramTest, SaveWritesWithoutAskingAndClearsTheFlagFirst) {
    WriteSettings();
    Started().SettingTextChanged(SettingText::MaxLineLength, "33");
    Program().Save();
    EXPECT_FALSE(Program().DataChanged());
    EXPECT_EQ(screen.calls, std::vector<std::string>{"refresh"});
    EXPECT_NE(folder.Read("ternak.ini").find("\r\nМаксимальная длинна строки=33\r\n"),
              std::string::npos);

    // A failed save leaves the flag cleared.
    Program().SettingTextChanged(SettingText::MaxLineLength, "34");
    MakeSavesFail(Program().Table());
    Program().Save();
    // Unlike a failed save from Hide, which keeps the flag set. The single report counted below
    // proves that this save did fail, so the flag was not cleared by a success.
    EXPECT_FALSE(Program().DataChanged());
    EXPECT_EQ(screen.Count("report"), 1);
}

TEST_F(ProgramTest, ClosingSavesAndAFailedSaveKeepsTheProgram) {
    WriteSettings();
    Started();
    // No setting is changed here: Close saves without needing one, and returns false when the save
    // fails.
    MakeSavesFail(Program().Table());
    EXPECT_FALSE(Program().Close());
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_NE(screen.reports[0].find("«x» — не целое число."), std::string::npos);
    EXPECT_FALSE(Exists(folder, "ternak.dat"));
    EXPECT_EQ(screen.Count("end"), 0);

    // With the day corrected, the same program can be closed, so the failed attempt left it
    // usable.
    Program().Table().Cells(ColDay, 1) = "5";
    EXPECT_TRUE(Program().Close());
    EXPECT_NE(folder.Read("ternak.dat").find("5;;;;bad;05.04.2025;Да"), std::string::npos);
    EXPECT_EQ(screen.Count("ask"), 0);
}

TEST_F(ProgramTest, CancelInTheErrorReportEndsTheProgramAtOnce) {
    WriteSettings();
    Started();
    MakeSavesFail(Program().Table());
    screen.reportChoice = ErrorReportChoice::EndProgram;
    EXPECT_FALSE(Program().Close());
    // "end" follows the report directly, with no "message" between them.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"refresh", "report", "end"}));
    EXPECT_FALSE(Exists(folder, "ternak.dat"));
}

TEST_F(ProgramTest, EndingTheProgramFromTheErrorReportKeepsTheEditedEventsAside) {
    WriteSettings();
    Started();
    MakeSavesFail(Program().Table());
    // This edit through the program is the one difference in setup from the test before. It adds
    // the "message" call and the .bak file, while ternak.dat is still not written.
    Program().CellTextWritten(2, ColName, "Встреча");
    screen.reportChoice = ErrorReportChoice::EndProgram;
    EXPECT_FALSE(Program().Close());
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"refresh", "report", "message", "end"}));
    EXPECT_FALSE(Exists(folder, "ternak.dat"));
    EXPECT_NE(folder.Read("ternak.dat.bak").find("Встреча"), std::string::npos);
    // Calling back() on an empty vector is undefined, so the test stops here if no message came.
    ASSERT_FALSE(screen.messages.empty());
    EXPECT_EQ(screen.messages.back(),
              "События из окна сохранены как " + folder.Path("ternak.dat.bak") + ".");
}

TEST_F(ProgramTest, TheTrayBringsTheWindowBack) {
    Started().ShowFromTray();
    EXPECT_EQ(screen.calls, std::vector<std::string>{"show"});
}

TEST_F(ProgramTest, TheDesktopIsRedrawnHourly) {
    // Checks the constant alone, and no timer runs. chrono compares durations across units, so one
    // hour would be equal as well.
    EXPECT_EQ(program::UpdateInterval, std::chrono::minutes(60));
}

} // namespace
} // namespace ternak::testing
