/*
 * Writes and reads the event table as semicolon-separated text and checks bytes and cells in both
 * directions. Row 0 of a table is the header line. FormatEventLine and SplitEventLine are tested
 * on single lines; the fixture's LoadBytes and SaveBytes take whole files through one path in a
 * temporary folder, so a save replaces the bytes loaded before. Two rules run through the tests:
 * what was loaded survives a save, and a load or save that fails leaves the table or the folder as
 * it was.
 */
#include "common/errors.h"
#include "common/file_faults.h"
#include "common/temp_folder.h"
#include "events/event_file.h"
#include "events/event_table.h"
#include "table_builder.h"

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::AllCells;
using testing::Cells;
using testing::ExpectFileError;

using testing::TableOf;
using testing::TempFolder;
using namespace std::string_literals;

// A table with a named event, so that an unwanted change shows.
EventTable SampleTable() {
    return TableOf({{"8", "3", "", "1", "Новое событие", "08.03.2017", "Да"}});
}

class EventFileTest : public ::testing::Test {
protected:
    // Loads by default over a table that already has an event, so a cell wrongly kept from before
    // shows up in the result. The table is a copy, and the caller gets the loaded one back.
    EventTable LoadBytes(const std::string& bytes, EventTable table = SampleTable()) {
        LoadEventFile(table, folder.Write("ternak.dat", bytes));
        return table;
    }

    std::string SaveBytes(const EventTable& table) {
        SaveEventFile(table, folder.Path("ternak.dat"));
        return folder.Read("ternak.dat");
    }

    TempFolder folder;
};

// The tests that need file permissions to bind: run again as an unprivileged user under root.
using EventFilePermissionTest = EventFileTest;

const std::string ExampleBytes =
    "День;Месяц;Год;\"за ...(дн)\";Название;\"Следующая дата\";Активно\r\n"
    "8;3;;1;\"Новое событие\";08.03.2017;Да\r\n"
    ";;;;;01.01.1900;Да\r\n";

TEST_F(EventFileTest, SavesTheExampleTableByteForByte) {
    EventTable table = SampleTable();
    table.SetRowCount(3);
    table.Cells(ColNextDate, 2) = "01.01.1900";
    table.Cells(ColActive, 2) = "Да";
    // A longer old file must not leave a tail behind.
    folder.Write("ternak.dat", std::string(4096, 'x'));

    EXPECT_EQ(SaveBytes(table), ExampleBytes);
    EXPECT_EQ(AllCells(LoadBytes(ExampleBytes, EventTable())), AllCells(table));
}

TEST(EventLine, QuotesOnlyWhatNeedsIt) {
    // Quotes go around a cell holding a quote, a semicolon, a blank or a control byte below the
    // blank; inner quotes are doubled. Byte 0x7F and the UTF-8 bytes from 0x80 up are left bare,
    // so bytes must be compared as unsigned. A single empty cell is written as "", since an empty
    // line would vanish on loading.
    const struct {
        std::vector<std::string> cells;
        std::string line;
    } cases[] = {
        {{"x\"y"}, "\"x\"\"y\""},
        {{"a;b", "c"}, "\"a;b\";c"},
        {{"a b", "\tc", "d\x01"}, "\"a b\";\"\tc\";\"d\x01\""},
        {{"a\0b"s}, "\"a\0b\""s},
        {{"!", "~\x7f", "Привет"}, "!;~\x7f;Привет"},
        {{"", "", ""}, ";;"},
        {{""}, "\"\""},
        {{" "}, "\" \""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatEventLine(c.cells), c.line);
    }
}

TEST(EventLine, SplitsFieldsLeniently) {
    // Splitting also takes lines the writer would not produce. Byte 0x01 ends a field, and 0x1F
    // followed by a semicolon counts as one break, while a tab or a zero byte stays inside the
    // field. Text right after a closing quote starts a new field, so "ab"cd;e gives three. An
    // unclosed quote runs to the end of the line, semicolons included.
    const struct {
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a;b", {"a", "b"}},
        {";;", {"", "", ""}},
        {";a", {"", "a"}},
        {"a;", {"a", ""}},
        {"\"a\";", {"a", ""}},
        {"a;;b", {"a", "", "b"}},
        {" a b ;c", {" a b ", "c"}},
        {"a\tb;c", {"a\tb", "c"}},
        {"x\"y", {"x\"y"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"\"", {""}},
        {"\"a;b\" \t;c", {"a;b", "c"}},
        {"\"ab\"cd;e", {"ab", "cd", "e"}},
        {"\"a\" ; \"b\"", {"a", " \"b\""}},
        {"\"open;x", {"open;x"}},
        {"\"a\"\"", {"a\""}},
        {"a\x01"
         "b",
         {"a", "b"}},
        {"a\x1f;b", {"a", "b"}},
        {"a\0b"s, {"a\0b"s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitEventLine(c.line), c.fields) << "line: " << c.line;
    }
}

TEST_F(EventFileTest, TrickyTextsSurviveSaveAndLoad) {
    const std::vector<std::string> texts = {
        " lead", "trail ",    "  ",     "\"quoted\"",    "\"",  "\"\"",     "a;b",
        ";",     "tab\there", "\tx\t",  "Новое событие", "Нет", "x\"; \"y", "\x01\x1f",
        "a\0b"s, "",          "\"open",
    };
    EventTable table = EventTable::Design();
    table.SetRowCount(1 + static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = 1 + static_cast<int>(i);
        // Puts each text into two cells: text i goes to row i + 1, column (i + 1) % 7, and the
        // list read backwards goes three columns further on. For i = 0, " lead" stands in column 1
        // and "open with its leading quote in column 4. Three is no multiple of 7, so the two
        // never overwrite each other.
        table.Cells(row % EventColumnCount, row) = texts[i];
        table.Cells((row + 3) % EventColumnCount, row) = texts[texts.size() - 1 - i];
    }
    SaveBytes(table);

    EventTable loaded = SampleTable();
    LoadEventFile(loaded, folder.Path("ternak.dat"));
    EXPECT_EQ(AllCells(loaded), AllCells(table));
}

TEST_F(EventFileTest, CanonicalFilesAreWrittenBackUnchanged) {
    const std::string cases[] = {
        ExampleBytes,
        // A byte-order mark stays part of the first header text.
        "\xEF\xBB\xBF" + ExampleBytes,
        // A file without a header: its first event becomes the header row.
        "8;3;;1;\"Новое событие\";08.03.2017;Да\r\n;;;;;01.01.1900;Да\r\n",
    };
    for (const std::string& bytes : cases) {
        // Holds for files already in the writer's form; one with needless quotes or blank lines
        // would come back shorter.
        EXPECT_EQ(SaveBytes(LoadBytes(bytes)), bytes);
    }
    EXPECT_EQ(LoadBytes(cases[1]).Cells(ColDay, 0), "\xEF\xBB\xBFДень");
}

TEST_F(EventFileTest, FileWithoutNonBlankLinesKeepsTheTable) {
    // Lines of blanks and control bytes, zero bytes included, count as empty. With none left there
    // is no header, so the old table stays instead of being emptied.
    const std::string cases[] = {"", "\r\n", "\r\n\r\n", " \t\r\n\x01\n\r", "\0\0\x20"s};
    for (const std::string& bytes : cases) {
        EXPECT_EQ(AllCells(LoadBytes(bytes)), AllCells(SampleTable()));
    }
}

TEST_F(EventFileTest, HeaderAloneGivesNoEventRows) {
    // Unlike a blank file, one line is enough to replace the table: the sample's event is gone and
    // the header row remains.
    const EventTable table = LoadBytes("a;b;c;d;e;f;g\r\n");
    EXPECT_EQ(AllCells(table), (Cells{{"a", "b", "c", "d", "e", "f", "g"}}));
}

// CR LF, LF alone and CR alone each end a line. A line of semicolons is a row of empty cells and
// stays, while lines of blanks, tabs or the byte 0x02 vanish.
TEST_F(EventFileTest, BlankLinesVanishWhileEmptyRowsStay) {
    const EventTable table =
        LoadBytes("\r\n h;a;b;c;d;e;f\r\n\r\n \t \n;;;;;;\n\x02\r1;2;3;4;5;6;7\rx;y;z;;;;\r\n\n");
    EXPECT_EQ(AllCells(table), (Cells{{" h", "a", "b", "c", "d", "e", "f"},
                                      {"", "", "", "", "", "", ""},
                                      {"1", "2", "3", "4", "5", "6", "7"},
                                      {"x", "y", "z", "", "", "", ""}}));
}

TEST_F(EventFileTest, ShortLinesAreFilledAndLongLinesCut) {
    const EventTable table = LoadBytes("a;b;c;d;e;f;g\r\n1;2\r\n1;2;3;4;5;6;7;8;9\r\n");
    EXPECT_EQ(AllCells(table), (Cells{{"a", "b", "c", "d", "e", "f", "g"},
                                      {"1", "2", "", "", "", "", ""},
                                      {"1", "2", "3", "4", "5", "6", "7"}}));
}

TEST_F(EventFileTest, FirstLineDecidesTheWidthButNeverBelowSevenColumns) {
    // A trailing separator on the header is one more column.
    const EventTable wide = LoadBytes("a;b;c;d;e;f;g;\r\n1;2;3;4;5;6;7;8;9\r\n");
    // The table is eight wide, so the event line's 8 stays and its 9 is cut.
    EXPECT_EQ(AllCells(wide), (Cells{{"a", "b", "c", "d", "e", "f", "g", ""},
                                     {"1", "2", "3", "4", "5", "6", "7", "8"}}));
    EXPECT_EQ(SaveBytes(wide), "a;b;c;d;e;f;g;\r\n1;2;3;4;5;6;7;8\r\n");

    // The table stays seven wide, so the later lines keep what fits in seven columns.
    const EventTable narrow = LoadBytes("a;b;c\r\n1;2;3;4;5\r\n");
    EXPECT_EQ(AllCells(narrow),
              (Cells{{"a", "b", "c", "", "", "", ""}, {"1", "2", "3", "4", "5", "", ""}}));
    // A save writes the full width, so the cells filled in on loading appear as semicolons.
    EXPECT_EQ(SaveBytes(narrow), "a;b;c;;;;\r\n1;2;3;4;5;;\r\n");
}

// Whatever a file holds, what was loaded is written so that it loads back the same.
TEST_F(EventFileTest, ArbitraryBytesLoadIntoATableThatSurvivesASave) {
    // The fixed seed lets a failing run be repeated with the same library.
    std::mt19937 random(20250315);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) {
        c = static_cast<char>(byte(random));
    }
    // In the last case the unclosed quote takes the rest of the first line, and the second line
    // has far more fields than the table has columns.
    const std::string cases[] = {
        noise,
        std::string(1000, '\0') + "\r\nx\0;\0"s,
        "h;\"" + std::string(1 << 20, 'x') + "\r\n;" + std::string(1 << 20, ';') + "\r\n",
    };
    for (const std::string& bytes : cases) {
        const EventTable loaded = LoadBytes(bytes);
        EXPECT_GE(loaded.ColCount(), EventColumnCount);
        SaveBytes(loaded);
        EventTable reloaded;
        LoadEventFile(reloaded, folder.Path("ternak.dat"));
        // Cells are compared, not bytes, since the first save may change quoting and line ends.
        EXPECT_EQ(AllCells(reloaded), AllCells(loaded));
    }
    // The field ends with its line although its quote is never closed, so the size is exactly 2^20
    // = 1,048,576 bytes, without the quote.
    EXPECT_EQ(LoadBytes(cases[2]).Cells(1, 0).size(), std::size_t{1} << 20);
}

TEST_F(EventFileTest, UnreadableFileFailsAndKeepsTheTable) {
    std::filesystem::create_directory(folder.Path("folder.dat"));
    folder.Write("plain", "x");
    // A path that does not exist, a folder, a path leading through a plain file, and an empty
    // path.
    const std::string paths[] = {folder.Path("missing.dat"), folder.Path("folder.dat"),
                                 folder.Path("plain/ternak.dat"), ""};
    for (const std::string& path : paths) {
        EventTable table = SampleTable();
        ExpectFileError([&] { LoadEventFile(table, path); },
                        "Unable to open file \"" + path + "\"");
        EXPECT_EQ(AllCells(table), AllCells(SampleTable()));
    }
}

TEST_F(EventFilePermissionTest, FileWithoutReadPermissionFailsAndKeepsTheTable) {
    // Root can read a file whatever its mode, so the load would succeed there and the test is
    // skipped.
    if (const auto why = testing::PermissionsDoNotBind()) {
        GTEST_SKIP() << *why;
    }
    const std::string path = folder.Write("ternak.dat", ExampleBytes);
    // Mode 0 takes the read right from the owner too. The file can still be removed afterwards, as
    // deleting depends on the directory's permissions.
    chmod(path.c_str(), 0);
    EventTable table = SampleTable();
    ExpectFileError([&] { LoadEventFile(table, path); }, "Unable to open file \"" + path + "\"");
    EXPECT_EQ(AllCells(table), AllCells(SampleTable()));
}

TEST_F(EventFileTest, SaveWhereNoFileCanBeFailsAndChangesNothing) {
    std::filesystem::create_directory(folder.Path("folder.dat"));
    folder.Write("plain", "x");
    // The names taken before the saves and compared after them would show a leftover file or a
    // folder created on the way.
    const auto before = folder.Names();
    const std::string paths[] = {folder.Path("missing/ternak.dat"), folder.Path("folder.dat"),
                                 folder.Path("plain/ternak.dat")};
    for (const std::string& path : paths) {
        ExpectFileError([&] { SaveEventFile(SampleTable(), path); },
                        "Unable to create file \"" + path + "\"");
    }
    EXPECT_EQ(folder.Names(), before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("folder.dat")));
    EXPECT_EQ(folder.Read("plain"), "x");
}

} // namespace
} // namespace ternak
