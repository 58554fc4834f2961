// The settings controls: the wallpaper, font and colour choosers, the edit boxes, the check box.
#include "program/program_fixture.h"

namespace ternak::testing {
namespace {

using program::SettingText;

// Runs the chooser twice, first with a path and then with the empty path that stands for a
// cancelled chooser.
TEST_F(ProgramTest, AChosenWallpaperIsShownAndCountsAsAChange) {
    WriteSettings();
    Started();
    screen.wallpaperFile = "/pictures/wall.bmp";
    Program().ChooseWallpaper();
    EXPECT_EQ(Program().CurrentSettings().wallpaperPath, "/pictures/wall.bmp");
    EXPECT_EQ(screen.shownSettings->wallpaperPath, "/pictures/wall.bmp");
    EXPECT_TRUE(Program().DataChanged());

    // The save clears the change mark, so the last check speaks for the cancelled chooser alone.
    // With the calls cleared too, the single "pick wallpaper" shows that cancelling neither shows
    // the settings again nor brings a message.
    Program().Save();
    screen.wallpaperFile.clear();
    screen.calls.clear();
    Program().ChooseWallpaper();
    EXPECT_EQ(screen.calls, std::vector<std::string>{"pick wallpaper"});
    EXPECT_EQ(Program().CurrentSettings().wallpaperPath, "/pictures/wall.bmp");
    EXPECT_FALSE(Program().DataChanged());
}

// No font choice is set at first, so the chooser returns nothing: the font stays as it was, yet
// the data count as changed.
TEST_F(ProgramTest, TheFontChooserCountsAsAChangeEvenCancelled) {
    Started();
    const TextFont startUp = Program().CurrentSettings().font;
    Program().ChooseFont();
    EXPECT_EQ(screen.fontsOffered, std::vector<TextFont>{startUp});
    EXPECT_EQ(Program().CurrentSettings().font, startUp);
    EXPECT_TRUE(Program().DataChanged());

    const TextFont chosen{"DejaVu Serif", 17, 0x0000FF, true, false, true, false};
    screen.fontChoice = chosen;
    Program().ChooseFont();
    EXPECT_EQ(Program().CurrentSettings().font, chosen);
    // The label keeps the font of the start.
    EXPECT_EQ(screen.Count("start-up font"), 0);
    // Started() clears the list of calls but not this text, so it still holds what the start
    // showed.
    EXPECT_EQ(screen.startUpFont, "Arial;14");
}

struct ColourCase {
    const char* name;
    // True writes a settings file with a box colour before the start; false leaves the folder
    // without one, as on a first run.
    bool settingsFile;
    std::optional<Color> choice;
    Color offered; // where the chooser starts
    // Expected in the settings and on the screen, and again as the colour the second chooser
    // starts from.
    Color box;     // the box afterwards
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.name;
}

// ProgramTest is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BoxColourChooser : public ProgramTest, public ::testing::WithParamInterface<ColourCase> {};

// The chooser keeps a colour of its own, black until the settings file sets it; the box takes it
// even from a cancelled chooser.
TEST_P(BoxColourChooser, TheBoxTakesTheChoosersColour) {
    const ColourCase& c = GetParam();
    if (c.settingsFile) {
        WriteSettings({"Цвет фона=4210816"});
    }
    Started();
    screen.colourChoice = c.choice;
    Program().ChooseBoxColor();
    EXPECT_EQ(screen.coloursOffered, std::vector<Color>{c.offered});
    EXPECT_EQ(Program().CurrentSettings().boxColor, c.box);
    EXPECT_EQ(screen.shownSettings->boxColor, c.box);
    EXPECT_TRUE(Program().DataChanged());

    // The chooser starts the next time where this one ended.
    screen.colourChoice.reset();
    // Cancelled in every case now. For "Confirmed" the first chooser was offered 0 and this one is
    // offered 0x563412, the colour just chosen.
    Program().ChooseBoxColor();
    EXPECT_EQ(screen.coloursOffered.back(), c.box);
    EXPECT_EQ(Program().CurrentSettings().boxColor, c.box);
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits. The three bytes of 0x563412 differ, so a swapped byte order would show.
INSTANTIATE_TEST_SUITE_P(
    ProgramTest, BoxColourChooser,
    ::testing::Values(ColourCase{"CancelledAfterASettingsFile", true, std::nullopt, 4210816,
                                 4210816},
                      ColourCase{"CancelledOnAFirstRunTurnsTheBoxBlack", false, std::nullopt, 0, 0},
                      ColourCase{"Confirmed", false, Color{0x563412}, 0, 0x563412}),
    [](const auto& info) { return std::string(info.param.name); });

struct EditCase {
    const char* name;
    SettingText setting;
    // A pointer to a member of Settings, so that one test body can check whichever string the edit
    // box sets.
    std::string Settings::*field;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingTextEdit : public ProgramTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(SettingTextEdit, IsTheSettingAndCountsAsAChange) {
    WriteSettings();
    Started().SettingTextChanged(GetParam().setting, "7");
    EXPECT_EQ(Program().CurrentSettings().*GetParam().field, "7");
    EXPECT_TRUE(Program().DataChanged());

    // A character typed and deleted again still counts.
    Program().Save();
    // The text ends as the "7" just saved, so the mark comes from the edits themselves and not
    // from a comparison with the saved value.
    Program().SettingTextChanged(GetParam().setting, "78");
    Program().SettingTextChanged(GetParam().setting, "7");
    EXPECT_TRUE(Program().DataChanged());
}

INSTANTIATE_TEST_SUITE_P(
    ProgramTest, SettingTextEdit,
    ::testing::Values(EditCase{"TextLeft", SettingText::TextLeft, &Settings::textX},
                      EditCase{"TextTop", SettingText::TextTop, &Settings::textY},
                      EditCase{"OutputPath", SettingText::OutputPath, &Settings::outputPath},
                      EditCase{"MaxLineLength", SettingText::MaxLineLength,
                               &Settings::maxLineLength}),
    [](const auto& info) { return std::string(info.param.name); });

// The setting itself changes, but unlike the edit boxes it leaves the change mark alone, so hiding
// the window has nothing to ask about.
TEST_F(ProgramTest, TickingAutoAdvanceAloneBringsNoQuestion) {
    WriteSettings();
    Started().AutoAdvanceChanged(true);
    EXPECT_TRUE(Program().CurrentSettings().autoAdvance);
    EXPECT_FALSE(Program().DataChanged());
    Program().Hide();
    EXPECT_EQ(screen.Count("ask"), 0);
}

TEST_F(ProgramTest, TheSaveWritesTheSettingsAsTheControlsHoldThem) {
    WriteSettings();
    Started();
    // The screen gives its answer during the call, so each choice must be set before its chooser
    // runs.
    screen.wallpaperFile = "/pictures/wall.bmp";
    Program().ChooseWallpaper();
    screen.fontChoice = TextFont{"DejaVu Sans", 11, 0x0000FF, true, false, false, false};
    Program().ChooseFont();
    screen.colourChoice = 0x00FF00;
    Program().ChooseBoxColor();
    Program().SettingTextChanged(SettingText::TextLeft, "40");
    Program().SettingTextChanged(SettingText::TextTop, "50");
    Program().SettingTextChanged(SettingText::OutputPath, "/out/reminders.bmp");
    Program().SettingTextChanged(SettingText::MaxLineLength, "25");
    Program().AutoAdvanceChanged(true);
    Program().Save();
    // The whole file is compared, so the order and exact spelling of the keys count too. Colours
    // are written in decimal: 0x0000FF becomes 255 and 0x00FF00 becomes 65280. A true bold is
    // written as -1, but a true auto-advance as 1.
    EXPECT_EQ(folder.Read("ternak.ini"),
              Crlf({"[Настройки]", "Имя файла=/pictures/wall.bmp", "Имя шрифта=DejaVu Sans",
                    "Размер шрифта=11", "Цвет шрифта=255", "Жирный=-1", "Курсив=0",
                    "Цвет фона=65280", "Текст отступ справа=40", "Текст отступ сверху=50",
                    "Имя исправленной картинки=/out/reminders.bmp", "Максимальная длинна строки=25",
                    "Автоматичекое выполнение=1"}));
}

} // namespace
} // namespace ternak::testing
