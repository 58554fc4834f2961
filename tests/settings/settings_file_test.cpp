/*
 * Checks how the settings file is read and written next to the event file: defaults, accepted
 * value forms, a value that does not convert, and what stays on disk when a save fails. Tests put
 * raw text into a temporary folder, load it, and compare the whole Settings value or the exact
 * bytes written. Load reads the settings before the events, so an error in the first leaves the
 * second unread, and the next save has to keep the stored events aside.
 */
#include "common/errors.h"
#include "common/file_faults.h"
#include "common/files.h"
#include "common/temp_folder.h"
#include "events/event_file.h"
#include "settings/program_files.h"
#include "settings/settings_file.h"

#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace ternak {
namespace {

const DateContext Dates{Date{std::chrono::year(2025), std::chrono::month(3), std::chrono::day(15)},
                        DateFormat::Reference()};
const std::string DefaultOutput = "/work/rs.bmp";

std::string Crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

class SettingsFileTest : public ::testing::Test {
protected:
    std::string Dir() const { return folder.Path(""); }

    testing::TempFolder folder;
    // Starts from the design values, not from Settings{}, so a test can tell a key that was read
    // from one that was left alone.
    Settings settings = DesignSettings();
};

TEST_F(SettingsFileTest, FirstRunTakesTheBuiltInValuesAndTheFirstSaveWritesThemAll) {
    EventTable table = EventTable::Design();
    ProgramFiles files(Dir());
    const SettingsFileState state = files.Load(settings, table, DefaultOutput, Dates);
    EXPECT_FALSE(state.filePresent);
    EXPECT_FALSE(state.chooserColor.has_value());
    // With no settings file the table has two rows; the tests that have one see three, even
    // without an event file.
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(settings.wallpaperPath, "__________");
    EXPECT_EQ(settings.font.name, "Arial");
    EXPECT_EQ(settings.font.size, 14);
    EXPECT_EQ(settings.boxColor, 8454143);
    EXPECT_EQ(settings.textX, "1000");
    EXPECT_EQ(settings.textY, "120");
    EXPECT_EQ(settings.maxLineLength, "20");
    EXPECT_EQ(settings.outputPath, DefaultOutput);

    EXPECT_EQ(files.Save(settings, table, Dates), std::nullopt);
    EXPECT_EQ(folder.Read("ternak.ini"),
              Crlf({"[Настройки]", "Имя файла=__________", "Имя шрифта=Arial", "Размер шрифта=14",
                    "Цвет шрифта=536870912", "Жирный=0", "Курсив=0", "Цвет фона=8454143",
                    "Текст отступ справа=1000", "Текст отступ сверху=120",
                    "Имя исправленной картинки=/work/rs.bmp", "Максимальная длинна строки=20",
                    "Автоматичекое выполнение=0"}));
    // The one empty event is written too, with 01.01.1900 as its next date. The header cells with
    // a space in them are quoted.
    EXPECT_EQ(folder.Read("ternak.dat"),
              Crlf({"День;Месяц;Год;\"за ...(дн)\";Название;\"Следующая дата\";Активно",
                    ";;;;;01.01.1900;Да"}));
}

TEST_F(SettingsFileTest, AFileWithoutTheSectionGivesTheReadDefaults) {
    folder.Write("ternak.ini", Crlf({"[Другое]", "Имя файла=x"}));
    EventTable table = EventTable::Design();
    const SettingsFileState state = ProgramFiles(Dir()).Load(settings, table, DefaultOutput, Dates);
    EXPECT_TRUE(state.filePresent);
    // Has a value as soon as the file is present: 0 is the default for the missing background
    // colour, while a first run leaves it empty.
    EXPECT_EQ(state.chooserColor, 0);
    EXPECT_EQ(table.RowCount(), 3);
    // The defaults for missing keys differ from the design values: 10000 against 1000 for the
    // right offset, 40 against 20 for the line length.
    Settings expected;
    expected.wallpaperPath = "";
    expected.font.name = "default";
    expected.font.size = 0;
    expected.font.color = 0;
    expected.boxColor = 0;
    expected.textX = "10000";
    expected.textY = "120";
    expected.outputPath = DefaultOutput;
    expected.maxLineLength = "40";
    EXPECT_EQ(settings, expected);
}

TEST_F(SettingsFileTest, ReadsEveryKeyAndTheFlagForms) {
    folder.Write("ternak.ini",
                 Crlf({"[настройки]", "Имя файла=\"/pics/лес.bmp\"", "ИМЯ ШРИФТА=DejaVu Sans",
                       "Размер шрифта=$10", "Цвет шрифта=-1", "Жирный=True", "Курсив=2.5",
                       "Цвет фона=255", "Текст отступ справа= 50 ", "Текст отступ сверху=abc",
                       "Имя исправленной картинки=/out/rs.bmp", "Максимальная длинна строки=0",
                       "Автоматичекое выполнение=1x"}));
    // "настройки" differs from "Настройки" in a Cyrillic letter's case: not the same section.
    EventTable unused = EventTable::Design();
    ProgramFiles(Dir()).Load(settings, unused, DefaultOutput, Dates);
    EXPECT_EQ(settings.wallpaperPath, "");

    folder.Write("ternak.ini",
                 Crlf({"[Настройки]", "Имя файла=\"/pics/лес.bmp\"", "Размер шрифта=$10",
                       "Цвет шрифта=-1", "Жирный=True", "Курсив=2.5", "Цвет фона=255",
                       "Текст отступ справа= 50 ", "Текст отступ сверху=abc",
                       "Максимальная длинна строки=0", "Автоматичекое выполнение=1x"}));
    EventTable table = EventTable::Design();
    const SettingsFileState state = ProgramFiles(Dir()).Load(settings, table, DefaultOutput, Dates);
    EXPECT_EQ(settings.wallpaperPath, "/pics/лес.bmp");
    // A leading $ marks hexadecimal: $10 is 16.
    EXPECT_EQ(settings.font.size, 16);
    EXPECT_EQ(settings.font.color, -1);
    // Flags take the word True as well as numbers, and a number other than 0 counts as true, such
    // as 2.5 for the italic flag.
    EXPECT_TRUE(settings.font.bold);
    EXPECT_TRUE(settings.font.italic);
    EXPECT_EQ(settings.boxColor, 255);
    EXPECT_EQ(state.chooserColor, 255);
    // Offsets and the line length stay text: the blanks around 50 go, while abc is kept without an
    // error.
    EXPECT_EQ(settings.textX, "50");
    EXPECT_EQ(settings.textY, "abc");
    EXPECT_EQ(settings.maxLineLength, "0");
    EXPECT_TRUE(settings.autoAdvance);
}

TEST_F(SettingsFileTest, AValueThatDoesNotConvertStopsAtItsKey) {
    folder.Write("ternak.ini",
                 Crlf({"[Настройки]", "Имя файла=/a.bmp", "Размер шрифта=9", "Жирный=yes",
                       "Курсив=-1", "Цвет фона=5", "Максимальная длинна строки=33"}));
    folder.Write("ternak.dat", Crlf({"h", "1;;;0;Событие;;"}));
    EventTable table = EventTable::Design();
    try {
        ProgramFiles(Dir()).Load(settings, table, DefaultOutput, Dates);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "\"yes\" is not a valid boolean.");
    }
    // Keys read before the failing one have taken effect: path /a.bmp, size 9, and colour 0
    // because its key is missing. The flag itself and what is read after it keep the design
    // values, so the valid 5 and 33 are not taken.
    Settings expected = DesignSettings();
    expected.wallpaperPath = "/a.bmp";
    expected.font.size = 9;
    expected.font.color = 0;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(table.RowCount(), 3); // the event file was not read
    EXPECT_EQ(table.Cells(ColName, 1), "");
}

TEST_F(SettingsFileTest, ASaveAfterAFailedStartKeepsTheStoredEvents) {
    folder.Write("ternak.ini", Crlf({"[Настройки]", "Жирный=yes"}));
    const std::string stored = Crlf({"h", "1;;;0;Событие;01.04.2025;Да"});
    folder.Write("ternak.dat", stored);
    // Occupies the first backup name, which pushes the new copy to .2.bak.
    folder.Write("ternak.dat.bak", "an older backup");
    EventTable table = EventTable::Design();
    ProgramFiles files(Dir());
    // The load fails at the settings, so the table lacks the stored event. The save below writes
    // that table, and without a backup the event would be lost.
    EXPECT_THROW(files.Load(settings, table, DefaultOutput, Dates), ConversionError);

    const std::optional<std::string> backup = files.Save(settings, table, Dates);
    ASSERT_EQ(backup, folder.Path("ternak.dat.2.bak"));
    EXPECT_EQ(folder.Read("ternak.dat.2.bak"), stored);
    EXPECT_EQ(folder.Read("ternak.dat.bak"), "an older backup");
    // Kept once: a second save has nothing more to keep.
    EXPECT_EQ(files.Save(settings, table, Dates), std::nullopt);
}

TEST_F(SettingsFileTest, ASuccessfulStartNeedsNoBackup) {
    folder.Write("ternak.ini", Crlf({"[Настройки]"}));
    const std::string stored = Crlf({"h", "1;;;0;Событие;01.04.2025;Да"});
    folder.Write("ternak.dat", stored);
    EventTable table = EventTable::Design();
    ProgramFiles files(Dir());
    files.Load(settings, table, DefaultOutput, Dates);
    EXPECT_EQ(files.Save(settings, table, Dates), std::nullopt);
    EXPECT_EQ(table.Cells(ColName, 1), "Событие");
}

TEST_F(SettingsFileTest, AFailedEventFileLeavesTheSettingsFileAsItWas) {
    folder.Write("ternak.ini", Crlf({"[Настройки]", "Имя файла=old.bmp", "Имя шрифта=Old"}));
    std::filesystem::create_directory(folder.Path("ternak.dat")); // cannot be replaced
    settings.wallpaperPath = "new.bmp";
    settings.font.name = "New";
    EventTable table = EventTable::Design();
    try {
        // A failure on the event file has to end the save while the old ini is still whole. Were
        // the ini replaced first, new settings would stand beside old events.
        SaveAll(settings, table, Dir(), Dates);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Unable to create file \"" + folder.Path("ternak.dat") + "\"");
    }
    EXPECT_EQ(folder.Read("ternak.ini"),
              Crlf({"[Настройки]", "Имя файла=old.bmp", "Имя шрифта=Old"}));
}

TEST_F(SettingsFileTest, ANormalisationFailureWritesNothing) {
    EventTable table = EventTable::Design();
    // x is not a day number, so the conversion fails before either file is written; the empty
    // folder shows it for both.
    table.Cells(ColDay, 1) = "x";
    table.Cells(ColName, 1) = "bad";
    EXPECT_THROW(SaveAll(settings, table, Dir(), Dates), ConversionError);
    EXPECT_TRUE(folder.Names().empty());
}

// An installed program keeps its files in the user's configuration folder, which need not exist
// before the first save.
TEST_F(SettingsFileTest, EveryWriteFirstMakesTheMissingFolder) {
    // One way of writing, and the names that must stand in the folder afterwards. The set is
    // exact, so a leftover temporary file would fail the test.
    struct Case {
        std::string what;
        std::function<void(ProgramFiles&, EventTable&)> write;
        std::set<std::string> written;
    };
    // The picture case expects an empty folder: MakeFolderFor prepares the place and leaves
    // writing the picture to its caller.
    const Case cases[] = {
        {"save",
         [&](ProgramFiles& files, EventTable& table) { files.Save(settings, table, Dates); },
         {"ternak.dat", "ternak.ini"}},
        {"events",
         [](ProgramFiles& files, EventTable& table) { files.SaveEvents(table, Dates); },
         {"ternak.dat"}},
        {"picture",
         [](ProgramFiles& files, EventTable&) { files.MakeFolderFor(files.AppDir() + "rs.bmp"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, such as save/.config/ternak/, none of whose levels
        // exists yet.
        ProgramFiles files(folder.Path(c.what + "/.config/ternak/"));
        EventTable table = EventTable::Design();
        c.write(files, table);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FsPath(files.AppDir()))) {
            names.insert(entry.path().filename().string());
        }
        EXPECT_EQ(names, c.written);
    }
}

TEST_F(SettingsFileTest, APictureElsewhereMakesNoFolder) {
    const ProgramFiles files(folder.Path("config/ternak/"));
    files.MakeFolderFor(folder.Path("pictures/rs.bmp"));
    // Begins like the program's folder config/ternak/ but lies outside it; a comparison without
    // the closing slash would make a folder here.
    files.MakeFolderFor(folder.Path("config/ternak.bmp"));
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
    // A regular file stands where a parent folder is needed, so no folder can be made under it,
    // whatever rights the test runs with.
    folder.Write("home", "a file where the home folder should be");
    const std::string appDir = folder.Path("home/.config/ternak/");
    ProgramFiles files(appDir);
    EventTable table = EventTable::Design();
    const std::string message = "Could not create directory \"" + appDir + "\"";
    testing::ExpectFileError([&] { files.Save(settings, table, Dates); }, message);
    testing::ExpectFileError([&] { files.SaveEvents(table, Dates); }, message);
    testing::ExpectFileError([&] { files.MakeFolderFor(appDir + "rs.bmp"); }, message);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"home"});
    EXPECT_EQ(folder.Read("home"), "a file where the home folder should be");
}

TEST_F(SettingsFileTest, ANormalisationFailureMakesNoFolder) {
    EventTable table = EventTable::Design();
    table.Cells(ColDay, 1) = "x";
    table.Cells(ColName, 1) = "bad";
    // The table is converted before the folder is made, so bad input leaves no empty
    // config/ternak/ behind.
    EXPECT_THROW(SaveAll(settings, table, folder.Path("config/ternak/"), Dates), ConversionError);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(SettingsFileTest, NegativeColoursRoundTrip) {
    // The top bit is set: 2147483649 - 4294967296 = -2147483647 as a signed 32-bit value, and that
    // is the decimal text expected in the file.
    settings.font.color = static_cast<Color>(0x80000001u);
    settings.boxColor = -1;
    settings.font.bold = true;
    EventTable table = EventTable::Design();
    SaveAll(settings, table, Dir(), Dates);
    EXPECT_NE(folder.Read("ternak.ini").find("Цвет шрифта=-2147483647\r\n"), std::string::npos);
    // True is written as -1 and reads back as true, since it is not 0.
    EXPECT_NE(folder.Read("ternak.ini").find("Жирный=-1\r\n"), std::string::npos);
    Settings reread = DesignSettings();
    LoadSettings(reread, Dir(), DefaultOutput);
    EXPECT_EQ(reread, settings);
}

} // namespace
} // namespace ternak
