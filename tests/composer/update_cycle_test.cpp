/*
 * Runs the whole update cycle on real files in a temporary folder, with a recorder in place of the
 * desktop. The fixture fills a table, settings and an environment; a test changes some of them,
 * calls Run and then reads the outcome, the messages, the table, the lines or the output file. On
 * success the cycle sorts the table, fills the lines, draws the box, saves a BMP and then calls
 * the installer. Table and lines are changed in place, so a second Run in one test starts from
 * what the first left.
 */
#include "common/errors.h"
#include "composer/bmp_writer.h"
#include "composer/reminder_box.h"
#include "composer/update_cycle.h"
#include "composer/wallpaper_installer.h"
#include "composer/wallpaper_picture.h"
#include "events/table_builder.h"
#include "picture_fixture.h"
#include "platform/drawing/picture_tools.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::PixelAt;
using testing::TableOf;
using testing::TempFolder;
using testing::WritePicture;

// Remembers what the desktop was handed, and the file's bytes at that moment.
class RecordingInstaller : public WallpaperInstaller {
public:
    std::string_view Name() const override { return "recording"; }
    void Install(const std::string& picturePath) override {
        if (refuses) {
            throw Error(MessageId::XDisplayUnopened);
        }
        installed.push_back(picturePath);
        // Read inside the call, since a file read after the cycle could not show whether it was
        // already complete when the installer ran.
        std::ifstream in(picturePath, std::ios::binary);
        bytesSeen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> installed;
    std::string bytesSeen;
    bool refuses = false;
};

class UpdateCycleTest : public ::testing::Test {
protected:
    // The environment gets plain pointers to members of this fixture and a callback holding this,
    // so the fixture must outlive each use of them. The members' own initializers have finished
    // before this body runs.
    UpdateCycleTest() {
        settings.wallpaperPath = WritePicture(folder, "wall.bmp", 300, 120);
        settings.outputPath = folder.Path("out.bmp");
        // The blanks around the number are trimmed by the cycle: the box corner is expected at 30
        // - 10 = 20.
        settings.textX = " 30 ";
        settings.textY = "20";
        settings.maxLineLength = "40";
        settings.boxColor = 0x00FFFF;
        settings.font.size = 10;
        environment.dates = testing::ReferenceContext();
        environment.showMessage = [this](const std::string& text) { messages.push_back(text); };
        environment.installer = &installer;
        environment.painter = painter.get();
        environment.decoder = decoder.get();
    }

    UpdateOutcome Run() { return RunUpdateCycle(table, settings, environment, lines); }

    TempFolder folder;
    std::unique_ptr<Painter> painter = platform::SystemPainter();
    std::unique_ptr<PictureDecoder> decoder = platform::SystemPictureDecoder();
    // Row 0 is the header, so these are rows 1 to 3. The later date stands before the earlier one
    // and one Active cell is blank, which lets the tests see sorting and filling in; the event
    // marked "Нет" is not drawn.
    EventTable table = TableOf({
        {"15", "", "", "0", "Интернет", "15.03.2025", ""},
        {"", "", "", "0", "Прошедшее", "10.03.2025", "Да"},
        {"", "", "", "0", "Закрытое", "01.03.2025", "Нет"},
    });
    Settings settings;
    UpdateEnvironment environment;
    RecordingInstaller installer;
    ReminderLines lines;
    std::vector<std::string> messages;
};

TEST_F(UpdateCycleTest, DrawsSavesAndThenInstalls) {
    const UpdateOutcome outcome = Run();
    EXPECT_TRUE(outcome.pictureWritten);
    EXPECT_FALSE(outcome.datesAdvanced);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(lines.LineCount(), 2);
    EXPECT_EQ(lines.Lines()[0], "● Прошедшее");
    EXPECT_EQ(lines.Lines()[1], "● Интернет");
    ASSERT_EQ(installer.installed, std::vector<std::string>{settings.outputPath});
    // The desktop is told only once the file is complete.
    EXPECT_EQ(installer.bytesSeen, folder.Read("out.bmp"));
    const Picture result = LoadWallpaper(settings.outputPath, *decoder);
    EXPECT_EQ(PixelAt(result, 20, 10), 0x000000u); // the box's corner (X - 10, Y - 10)
    EXPECT_EQ(PixelAt(result, 21, 11), 0xFFFF00u); // inside: 0x00FFFF is red and green
    EXPECT_EQ(PixelAt(result, 5, 5), 0xFFFFFFu);   // the wallpaper around it
}

// The wallpaper, a BMP of Qt's, is copied but for the box's rows: the bytes are those of the
// picture loaded whole, drawn on and saved.
TEST_F(UpdateCycleTest, WritesWhatDrawingOnTheWholePictureWrites) {
    // Run comes first because it fills lines, which the drawing below uses again.
    Run();
    Picture picture = LoadWallpaper(settings.wallpaperPath, *decoder);
    BoxPlacement placement;
    placement.x = 30;
    placement.y = 20;
    placement.boxColor = settings.boxColor;
    placement.font = settings.font;
    DrawReminderBox(picture, lines, placement, *painter);
    // Compared with == inside EXPECT_TRUE, so that a mismatch does not print two whole pictures.
    EXPECT_TRUE(folder.Read("out.bmp") == EncodeBmp(RowsOf(picture)));
}

TEST_F(UpdateCycleTest, ADesktopThatCannotBeToldIsReportedAndTheUpdateStillSucceeds) {
    installer.refuses = true;
    std::vector<std::string> reports;
    environment.reportInstallFailure = [&](std::string_view name, const std::string& why) {
        reports.push_back(std::string(name) + ": " + why);
    };
    EXPECT_TRUE(Run().pictureWritten);
    EXPECT_EQ(reports, std::vector<std::string>{"recording: Cannot open the X display"});
    EXPECT_EQ(folder.Read("out.bmp").substr(0, 2), "BM");
}

TEST_F(UpdateCycleTest, AutoAdvanceMovesOverdueEventsOnAfterDrawingThem) {
    settings.autoAdvance = true;
    // A day without a month makes the event monthly: after sorting it is in row 1, and its date
    // moves from 10.03.2025 to 10.04.2025.
    table.Cells(ColDay, 2) = "10";
    const UpdateOutcome outcome = Run();
    EXPECT_TRUE(outcome.datesAdvanced);
    EXPECT_EQ(lines.LineCount(), 2);
    EXPECT_EQ(table.Cells(ColNextDate, 1), "10.04.2025");
}

TEST_F(UpdateCycleTest, WithoutAWallpaperItOnlyAsksForOne) {
    settings.wallpaperPath = "__________";
    table.Cells(ColActive, 1) = "";
    const UpdateOutcome outcome = Run();
    EXPECT_FALSE(outcome.pictureWritten);
    EXPECT_EQ(messages, std::vector<std::string>{"Выберите файл с обоями рабочего стола"});
    // The table was put in order first.
    EXPECT_EQ(table.Cells(ColName, 2), "Интернет");
    // The blank Active cell was filled in even though the cycle stops without a picture, so a
    // caller finds a changed table here too.
    EXPECT_EQ(table.Cells(ColActive, 2), "Да");
    EXPECT_FALSE(std::filesystem::exists(settings.outputPath));
    EXPECT_TRUE(installer.installed.empty());
}

TEST_F(UpdateCycleTest, ErrorsEndTheCycleBeforeAnythingIsWritten) {
    struct Case {
        std::string wallpaper, x, y, length, message;
    };
    const std::string wall = settings.wallpaperPath;
    // The second case has two faults, a missing file and the text "x", and the message names the
    // file: the wallpaper is opened before the numbers are read. A lone blank is trimmed, so its
    // message quotes nothing, while a blank between digits stays an error.
    for (const Case& c : {
             Case{"", "30", "20", "40", "Unable to open file \"\""},
             Case{folder.Path("none.bmp"), "x", "20", "40",
                  "Unable to open file \"" + folder.Path("none.bmp") + "\""},
             Case{wall, " ", "20", "40", "\"\" is an invalid integer"},
             Case{wall, "30", "2 0", "40", "\"2 0\" is an invalid integer"},
             Case{wall, "30", "20", "forty", "\"forty\" is an invalid integer"},
         }) {
        settings.wallpaperPath = c.wallpaper;
        settings.textX = c.x;
        settings.textY = c.y;
        settings.maxLineLength = c.length;
        try {
            Run();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_FALSE(std::filesystem::exists(settings.outputPath));
        EXPECT_TRUE(installer.installed.empty());
    }
}

TEST_F(UpdateCycleTest, WithoutAPainterOrADecoderNothingIsWritten) {
    // The first pass has a decoder and no painter, the second a painter and no decoder; one
    // missing is enough to refuse.
    for (const bool withPainter : {false, true}) {
        environment.painter = withPainter ? painter.get() : nullptr;
        environment.decoder = withPainter ? nullptr : decoder.get();
        try {
            Run();
            ADD_FAILURE() << "no error, painter given: " << withPainter;
        } catch (const Error& error) {
            // Both sides are C strings; EXPECT_EQ would compare their addresses.
            EXPECT_STREQ(error.what(), "The update was given no painter or no picture decoder");
        }
        EXPECT_FALSE(std::filesystem::exists(settings.outputPath));
        EXPECT_TRUE(installer.installed.empty());
    }
}

TEST_F(UpdateCycleTest, ALineLengthOfZeroIsReportedAndTheCycleGoesOn) {
    // Zero is a valid integer, unlike "forty", so it gives a message instead of an Error. The
    // names are then left unbroken, one line for each of the two events drawn.
    settings.maxLineLength = "0";
    EXPECT_TRUE(Run().pictureWritten);
    EXPECT_EQ(messages,
              std::vector<std::string>{"Исправьте максимальную длинну символов в строке"});
    EXPECT_EQ(lines.LineCount(), 2);
}

TEST_F(UpdateCycleTest, AnOutputEqualToTheWallpaperDrawsOverTheLastResult) {
    settings.outputPath = settings.wallpaperPath;
    Run();
    settings.textX = "200";
    // Keeps the header and the first event, so the second box has one line. Its corner lies at 200
    // - 10 = 190, which makes (191, 11) its first inner pixel.
    table.SetRowCount(2);
    Run();
    const Picture result = LoadWallpaper(settings.outputPath, *decoder);
    EXPECT_EQ(PixelAt(result, 21, 11), 0xFFFF00u); // the first box is still there
    EXPECT_EQ(PixelAt(result, 191, 11), 0xFFFF00u);
}

TEST_F(UpdateCycleTest, APngWallpaperGivesABmpEvenUnderAPngName) {
    settings.wallpaperPath = WritePicture(folder, "wall.png", 300, 120, "PNG");
    settings.outputPath = folder.Path("out.png");
    Run();
    EXPECT_EQ(folder.Read("out.png").substr(0, 2), "BM");
}

} // namespace
} // namespace ternak
