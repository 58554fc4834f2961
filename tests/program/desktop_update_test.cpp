// The desktop update as the program runs it: at start-up, on the button, on every hourly tick and
// when the local date may have changed.
// The drawing is a stand-in that keeps the lines it is given; the picture is a real BMP file.
#include "common/errors.h"
#include "common/files.h"
#include "composer/bmp_writer.h"
#include "composer/canvas.h"
#include "composer/picture.h"
#include "composer/picture_decoder.h"
#include "composer/wallpaper_installer.h"
#include "program/program_fixture.h"

#include <cstring>
#include <filesystem>

namespace ternak::testing {
namespace {

using program::SettingText;

// Keeps the lines drawn; every byte is 8 pixels wide.
class LinesCanvas : public Canvas {
public:
    explicit LinesCanvas(std::vector<std::string>& lines) : lines_(lines) {}
    int TextWidth(std::string_view line) override { return 8 * static_cast<int>(line.size()); }
    void Rectangle(int, int, int, int, Color) override {}
    void Text(int, int, std::string_view line, Color) override { lines_.emplace_back(line); }

private:
    std::vector<std::string>& lines_;
};

class LinesPainter : public Painter {
public:
    std::unique_ptr<Canvas> OpenCanvas(Picture&, const TextFont& font,
                                       double dotsPerInch) const override {
        opened.push_back(font.name + " " + std::to_string(font.size) + " at " +
                         std::to_string(static_cast<int>(dotsPerInch)));
        return std::make_unique<LinesCanvas>(lines);
    }
    mutable std::vector<std::string> opened; // the font and resolution of every canvas
    mutable std::vector<std::string> lines;
};

// BMP files are read by the composer itself; nothing else is given here.
class NoDecoder : public PictureDecoder {
public:
    Picture Decode(std::string_view, std::string_view, const std::string&) const override {
        throw Error(MessageId::UnknownPictureExtension);
    }
};

class RecordingInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override { return "recording"; }
    void Install(const std::string& picturePath) override { installed.push_back(picturePath); }
    std::vector<std::string> installed;
};

class DesktopUpdateTest : public ProgramTest {
protected:
    DesktopUpdateTest() {
        environment.painter = &painter;
        environment.decoder = &decoder;
        environment.installer = &installer;
        environment.dotsPerInch = 120;
    }

    // A white 24-bit wallpaper.
    std::string WriteWallpaper(const std::string& name) const {
        Picture picture(200, 100, 24);
        for (int y = 0; y < picture.Height(); ++y) {
            std::memset(picture.Row(y), 0xFF, static_cast<std::size_t>(picture.Stride()));
        }
        SaveBmp(picture, folder.Path(name));
        return folder.Path(name);
    }

    // Settings that draw `wallpaper` into out.bmp beside it.
    void WriteSettingsFor(const std::string& wallpaper,
                          std::initializer_list<std::string> more = {}) {
        std::string text =
            Crlf({"[Настройки]", "Имя файла=" + wallpaper, "Имя шрифта=Sans", "Размер шрифта=10",
                  "Текст отступ справа=10", "Текст отступ сверху=20",
                  "Имя исправленной картинки=" + folder.Path("out.bmp"),
                  "Максимальная длинна строки=30"});
        for (const std::string& entry : more) {
            text += entry + "\r\n";
        }
        folder.Write("ternak.ini", text);
    }

    LinesPainter painter;
    NoDecoder decoder;
    RecordingInstaller installer;
};

TEST_F(DesktopUpdateTest, StartUpDrawsTheDueEventsAndInstallsThePicture) {
    WriteSettingsFor(WriteWallpaper("wall.bmp"));
    folder.Write("ternak.dat",
                 Crlf({"h", ";;;0;Сегодня;15.03.2025;Да", ";;;0;Потом;20.03.2025;Да"}));
    Program().Start();
    EXPECT_TRUE(screen.reports.empty()) << screen.reports[0];
    // The wallpaper is copied but for the box's rows: one canvas measures the lines to find them,
    // the other draws on them.
    EXPECT_EQ(painter.opened, (std::vector<std::string>{"Sans 10 at 120", "Sans 10 at 120"}));
    EXPECT_EQ(painter.lines, std::vector<std::string>{"● Сегодня"});
    ASSERT_EQ(Program().Lines().LineCount(), 1);
    EXPECT_EQ(installer.installed, std::vector<std::string>{folder.Path("out.bmp")});
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("out.bmp")));
}

TEST_F(DesktopUpdateTest, TheButtonDrawsWithTheSettingsAsTheyStandNow) {
    WriteSettingsFor(WriteWallpaper("wall.bmp"));
    folder.Write("ternak.dat", Crlf({"h", ";;;0;Pay the internet bill;15.03.2025;Да"}));
    Started().SettingTextChanged(SettingText::MaxLineLength, "12");
    screen.fontChoice = TextFont{"Serif", 12, 0, false, false, false, false};
    Program().ChooseFont();
    painter.lines.clear();
    Program().UpdateDesktop();
    EXPECT_EQ(painter.opened.back(), "Serif 12 at 120");
    EXPECT_EQ(painter.lines, (std::vector<std::string>{"● Pay the ", "  internet ", "  bill"}));
    EXPECT_EQ(screen.calls.back(), "refresh");
}

TEST_F(DesktopUpdateTest, AutoAdvanceMovesOverdueEventsOnWithoutCountingAsAChange) {
    WriteSettingsFor(WriteWallpaper("wall.bmp"), {"Автоматичекое выполнение=1"});
    folder.Write("ternak.dat", Crlf({"h", "10;;;0;Ежемесячное;10.03.2025;Да"}));
    Started();
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "10.04.2025");
    EXPECT_FALSE(Program().DataChanged());
    // The moved date reaches the event file with the next save.
    EXPECT_TRUE(Program().Close());
    EXPECT_NE(folder.Read("ternak.dat").find("10;;;0;Ежемесячное;10.04.2025;Да"),
              std::string::npos);
}

// The dates an update moved on are no change of the user's: another program's events are taken,
// and the next update moves them on again.
TEST_F(DesktopUpdateTest, MovedDatesDoNotHoldBackAnotherProgramsEvents) {
    WriteSettingsFor(WriteWallpaper("wall.bmp"), {"Автоматичекое выполнение=1"});
    folder.Write("ternak.dat", Crlf({"h", "10;;;0;Ежемесячное;10.03.2025;Да"}));
    Started();
    ASSERT_EQ(Program().Table().Cells(ColNextDate, 1), "10.04.2025");
    WriteFileAtomically(folder.Path("ternak.dat"), Crlf({"h", "10;;;0;Ежемесячное;10.03.2025;Да",
                                                         "12;;;0;Новое;12.03.2025;Да"}));
    Program().UpdateDesktop();
    EXPECT_TRUE(screen.questions.empty());
    EXPECT_EQ(Program().Table().Cells(ColName, 2), "Новое");
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 1), "10.04.2025");
    EXPECT_EQ(Program().Table().Cells(ColNextDate, 2), "12.04.2025");
}

TEST_F(DesktopUpdateTest, AFailingFirstUpdateIsReportedLastAndTheNextTickTriesAgain) {
    const std::string wallpaper = folder.Path("later.bmp");
    WriteSettingsFor(wallpaper);
    Program().Start();
    // Nothing of start-up is skipped: the update is its last step.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"screen size", "settings", "refresh",
                                                      "start-up font", "refresh", "report"}));
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(screen.reports[0].rfind("Не удалось открыть файл «" + wallpaper + "».\n\n", 0), 0u)
        << screen.reports[0];

    WriteWallpaper("later.bmp");
    Program().UpdateDesktop();
    EXPECT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(installer.installed.size(), 1u);
}

TEST_F(DesktopUpdateTest, TheUpdatesMessagesReachTheScreen) {
    WriteSettingsFor(WriteWallpaper("wall.bmp"));
    Started().SettingTextChanged(SettingText::MaxLineLength, "0");
    Program().UpdateDesktop();
    EXPECT_EQ(screen.messages,
              std::vector<std::string>{"Исправьте максимальную длинну символов в строке"});
}

// The default picture of an installed program lies in the folder of its files, which the first
// save would make: the update makes it first.
TEST_F(DesktopUpdateTest, TheFolderOfTheDefaultPictureIsMade) {
    const std::string wallpaper = WriteWallpaper("wall.bmp");
    environment.appDir = folder.Path("files") + "/";
    environment.defaultOutputPath = environment.appDir + "rs.bmp";
    Started();
    screen.wallpaperFile = wallpaper;
    Program().ChooseWallpaper();
    Program().UpdateDesktop();
    EXPECT_TRUE(screen.reports.empty()) << screen.reports[0];
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("files/rs.bmp")));
}

// Midnight, a wake from sleep or a clock set anew: the desktop is drawn for the new day, once, and
// not again for the day it already shows.
TEST_F(DesktopUpdateTest, ANewDayIsDrawnOnceWhenTheDateMayHaveChanged) {
    Date today = Ymd(2025, 3, 15);
    environment.today = [&today] { return today; };
    WriteSettingsFor(WriteWallpaper("wall.bmp"));
    folder.Write("ternak.dat",
                 Crlf({"h", ";;;0;Сегодня;15.03.2025;Да", ";;;0;Завтра;16.03.2025;Да"}));
    Started();
    ASSERT_EQ(installer.installed.size(), 1u);

    // A wake on the same day.
    Program().DayMayHaveChanged();
    EXPECT_EQ(installer.installed.size(), 1u);

    // Past midnight: the timer and the wake both tell of it.
    today = Ymd(2025, 3, 16);
    painter.lines.clear();
    Program().DayMayHaveChanged();
    Program().DayMayHaveChanged();
    EXPECT_EQ(installer.installed.size(), 2u);
    EXPECT_EQ(painter.lines, (std::vector<std::string>{"● Сегодня", "● Завтра"}));

    // The clock set back a day.
    today = Ymd(2025, 3, 15);
    painter.lines.clear();
    Program().DayMayHaveChanged();
    EXPECT_EQ(installer.installed.size(), 3u);
    EXPECT_EQ(painter.lines, std::vector<std::string>{"● Сегодня"});
}

// The day an update was run for counts, also when it failed: the hourly tick tries again, a wake
// does not ask once more on the same day.
TEST_F(DesktopUpdateTest, AFailedUpdateIsNotRepeatedOnTheSameDay) {
    Date today = Ymd(2025, 3, 15);
    environment.today = [&today] { return today; };
    WriteSettingsFor(folder.Path("missing.bmp"));
    Program().Start();
    ASSERT_EQ(screen.reports.size(), 1u);
    Program().DayMayHaveChanged();
    EXPECT_EQ(screen.reports.size(), 1u);
    today = Ymd(2025, 3, 16);
    Program().DayMayHaveChanged();
    EXPECT_EQ(screen.reports.size(), 2u);
}

} // namespace
} // namespace ternak::testing
