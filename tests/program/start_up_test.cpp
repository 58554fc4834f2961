// Start-up: the files into the program, the first update, the first showing of the window.
#include "program/error_report_text.h"
#include "program/program_fixture.h"

#include <filesystem>

namespace ternak::testing {
namespace {

using program::SettingText;
using Calls = std::vector<std::string>;

// The text an update shows while no wallpaper is chosen. The tests here compare it whole, so a
// change of wording in the program must be made here as well.
constexpr std::string_view ChooseWallpaper = "Выберите файл с обоями рабочего стола";

// The test writes neither file beforehand, which makes this a first start. The message expected
// straight after Start() shows that the update runs inside it, before WindowShown() is called.
TEST_F(ProgramTest, FirstStartTakesTheBuiltInValuesAndAsksForAWallpaperBeforeTheWindowShows) {
    Program().Start();
    // The files, the font label, then the update, which finds no wallpaper chosen.
    EXPECT_EQ(screen.calls,
              (Calls{"screen size", "settings", "refresh", "start-up font", "message", "refresh"}));
    EXPECT_EQ(screen.messages, std::vector<std::string>{std::string(ChooseWallpaper)});
    EXPECT_EQ(screen.screenWidth, 1280);
    EXPECT_EQ(screen.screenHeight, 1024);
    EXPECT_EQ(screen.startUpFont, "Arial;14");

    ASSERT_TRUE(screen.shownSettings.has_value());
    const Settings& shown = *screen.shownSettings;
    // The controls got the same values the program itself holds, so the checks that follow speak
    // for both.
    EXPECT_EQ(shown, Program().CurrentSettings());
    EXPECT_EQ(shown.wallpaperPath, "__________");
    EXPECT_EQ(shown.font.name, "Arial");
    EXPECT_EQ(shown.font.size, 14);
    EXPECT_EQ(shown.font.color, DefaultColor);
    // Red is in the lowest byte: 0x80FFFF is red 255, green 255, blue 128, a pale yellow.
    EXPECT_EQ(shown.boxColor, 0x80FFFF);
    EXPECT_EQ(shown.textX, "1000");
    EXPECT_EQ(shown.textY, "120");
    EXPECT_EQ(shown.outputPath, folder.Path("rs.bmp"));
    EXPECT_EQ(shown.maxLineLength, "20");
    EXPECT_FALSE(shown.autoAdvance);

    // The header and one empty row, which the update put in order.
    const EventTable& table = Program().Table();
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(RowAt(table, 1), (Row{"", "", "", "", "", "01.01.1900", "Да"}));

    // The first showing clears the mark of changed data, which start-up's own writes may have set,
    // and asks the window to hide.
    Program().WindowShown();
    EXPECT_FALSE(Program().DataChanged());
    EXPECT_EQ(screen.calls.back(), "hide when idle");

    // Leaving the program creates both files.
    EXPECT_TRUE(Program().Close());
    const std::string settings = folder.Read("ternak.ini");
    // The line breaks on both sides make the search match a whole line, not the tail of a longer
    // one.
    EXPECT_NE(settings.find("\r\nИмя файла=__________\r\n"), std::string::npos);
    // The default font colour checked above is written as a decimal number; 536870912 is
    // 0x20000000, which lies above the 24 bits of a plain colour.
    EXPECT_NE(settings.find("\r\nЦвет шрифта=536870912\r\n"), std::string::npos);
    // Five empty cells give five semicolons before the date, the same row that the table held
    // above.
    EXPECT_NE(folder.Read("ternak.dat").find("\r\n;;;;;01.01.1900;Да\r\n"), std::string::npos);
}

// One date format with a name; the name serves as the suffix of the test and as its printed form.
struct NamedFormat {
    const char* name;
    DateFormat format;
};

// GoogleTest finds this by the argument's namespace and prints the name in a failure instead of
// the bytes of the struct.
void PrintTo(const NamedFormat& c, std::ostream* out) {
    *out << c.name;
}

class FirstStartUnderDateFormat : public ProgramTest,
                                  public ::testing::WithParamInterface<NamedFormat> {};

// The empty row of a first start is held at "01.01.1900" under every format: the update, the
// close and its save go through.
TEST_P(FirstStartUnderDateFormat, UpdatesAndSaves) {
    // Set before Start(), because the first update already works with dates.
    environment.dateFormat = GetParam().format;
    Program().Start();
    EXPECT_EQ(screen.messages, std::vector<std::string>{std::string(ChooseWallpaper)});
    // An error during start-up would arrive as a report, as the test of a bad setting shows, so an
    // empty list means that no date was refused.
    EXPECT_TRUE(screen.reports.empty());
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "01.01.1900");
    EXPECT_TRUE(Program().Close());
    EXPECT_NE(folder.Read("ternak.dat").find(";;;;;01.01.1900;Да"), std::string::npos);
}

// The last format writes dates as the table stores them; the others differ from it in order,
// separator or digits of the year. The names become parts of test names, so they must be unique
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(ProgramTest, FirstStartUnderDateFormat,
                         ::testing::Values(NamedFormat{"MonthDayShortYear", {"MM/dd/yy", '/'}},
                                           NamedFormat{"MonthDayYear", {"M/d/yyyy", '/'}},
                                           NamedFormat{"YearMonthDay", {"yyyy-MM-dd", '-'}},
                                           NamedFormat{"DayMonthYear", {"dd.MM.yyyy", '.'}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file without an event file is not a first start: the table has three rows, the header
// and two more, where the first start leaves two.
TEST_F(ProgramTest, WithoutAnEventFileTheGridKeepsTheDesignRows) {
    WriteSettings({"Цвет фона=255", "Текст отступ справа=30", "Автоматичекое выполнение=1"});
    Program().Start();
    EXPECT_EQ(Program().Table().RowCount(), 3);
    ASSERT_TRUE(screen.shownSettings.has_value());
    EXPECT_EQ(screen.shownSettings->boxColor, 255);
    EXPECT_EQ(screen.shownSettings->textX, "30");
    EXPECT_TRUE(screen.shownSettings->autoAdvance);
    // Read defaults, not the first run's values.
    EXPECT_EQ(screen.startUpFont, "default;0");
    EXPECT_TRUE(screen.reports.empty());
}

TEST_F(ProgramTest, TheEventFileIsLoadedAfterTheSettings) {
    WriteSettings();
    folder.Write("ternak.dat", Crlf({"h", "5;;;;Другое;;", "1;;;0;Событие;01.04.2025;Да"}));
    Program().Start();
    const EventTable& table = Program().Table();
    ASSERT_EQ(table.RowCount(), 3);
    // The first update put them in order.
    EXPECT_EQ(RowAt(table, 1), (Row{"1", "", "", "0", "Событие", "01.04.2025", "Да"}));
    // This row came first in the file, without a date. The update gave day 5 the date 05.04.2025,
    // filled the last cell with "Да" and put the row after 01.04.2025.
    EXPECT_EQ(RowAt(table, 2), (Row{"5", "", "", "", "Другое", "05.04.2025", "Да"}));
}

TEST_F(ProgramTest, ABadSettingEndsStartUpThereAndTheUnreadEventsAreKeptAside) {
    WriteSettings({"Размер шрифта=9", "Жирный=yes"});
    const std::string stored = Crlf({"h", "1;;;0;Событие;01.04.2025;Да"});
    folder.Write("ternak.dat", stored);
    Program().Start();
    // No events, no font label, no update.
    EXPECT_EQ(screen.calls, (Calls{"screen size", "settings", "refresh", "report"}));
    EXPECT_EQ(screen.reports, std::vector<std::string>{
                                  program::ErrorReportText("«yes» — не логическое значение.")});
    // What was read before the bad entry stays, in the controls too.
    EXPECT_EQ(screen.shownSettings->font.size, 9);
    // The stored event has a name, so an empty name in row 1 shows that the event file was not
    // read.
    EXPECT_EQ(Program().Table().Cells(ColName, 1), "");
    EXPECT_EQ(folder.Read("ternak.dat"), stored);

    Program().WindowShown();
    // The table does not hold the stored events, so a plain save would lose them. The program
    // first copies the old file to "ternak.dat.bak" and says so.
    Program().Save();
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0], "События из файла не были загружены при запуске. Прежний файл "
                                  "событий сохранён как " +
                                      folder.Path("ternak.dat.bak") + ".");
    EXPECT_EQ(folder.Read("ternak.dat.bak"), stored);
}

TEST_F(ProgramTest, OnlyTheFirstShowingForgetsTheChangesAndHidesTheWindow) {
    Program().Start();
    // Start-up's own writes into the controls come to the program like the user's.
    Program().SettingTextChanged(SettingText::TextLeft, "5");
    EXPECT_TRUE(Program().DataChanged());
    Program().WindowShown();
    EXPECT_FALSE(Program().DataChanged());

    // From here on the change is the user's own. A second showing must not forget it, or closing
    // could lose the edit without a word.
    Program().SettingTextChanged(SettingText::TextLeft, "6");
    Program().ShowFromTray();
    Program().WindowShown();
    EXPECT_TRUE(Program().DataChanged());
    EXPECT_EQ(screen.Count("hide when idle"), 1);
}

TEST_F(ProgramTest, WithoutANotificationAreaTheWindowStaysAfterStartUp) {
    // With no tray icon to bring it back, a hidden window would be out of reach, so Hide() must
    // minimise it instead.
    environment.trayAvailable = false;
    Program().Start();
    Program().WindowShown();
    EXPECT_EQ(screen.Count("hide when idle"), 0);
    Program().Hide();
    EXPECT_EQ(screen.calls.back(), "minimise");
    EXPECT_EQ(screen.Count("hide"), 0);
}

} // namespace
} // namespace ternak::testing
