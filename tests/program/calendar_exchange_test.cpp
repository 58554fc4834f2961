// The grid's import and export of calendars and address books: the file the user picks, the
// report, the event file and the user's unsaved edits.
#include "common/file_lock.h"
#include "common/files.h"
#include "program/program_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace ternak::testing {
namespace {

using namespace std::chrono_literals;

const std::string OwnRow = "20;3;2025;0;Своё;20.03.2025;Да";
const std::string ImportedRow = "1;4;2025;0;Отпуск;01.04.2025;Да";
const std::string OtherRow = "25;3;2025;0;Чужое;25.03.2025;Да";

// A new one-time event, a weekly one no row can hold, and the one the table has.
const std::string Calendar = Crlf({"BEGIN:VCALENDAR",
                                   "VERSION:2.0",
                                   "PRODID:-//test//RU",
                                   "BEGIN:VEVENT",
                                   "UID:1",
                                   "DTSTART;VALUE=DATE:20250401",
                                   "SUMMARY:Отпуск",
                                   "END:VEVENT",
                                   "BEGIN:VEVENT",
                                   "UID:2",
                                   "DTSTART;VALUE=DATE:20250317",
                                   "RRULE:FREQ=WEEKLY",
                                   "SUMMARY:Планёрка",
                                   "END:VEVENT",
                                   "BEGIN:VEVENT",
                                   "UID:3",
                                   "DTSTART;VALUE=DATE:20250320",
                                   "SUMMARY:Своё",
                                   "END:VEVENT",
                                   "END:VCALENDAR"});

const std::string CalendarReport = "Импортировано: 1, пропущено: 1, уже были в таблице: 1.\n\n"
                                   "Пропущены:\n«Планёрка» — еженедельное повторение";
const std::string JoinedEditsNote =
    "\n\nВ окне есть несохранённые изменения: новые события будут записаны вместе с ними.";

class CalendarExchangeTest : public ProgramTest {
protected:
    CalendarExchangeTest() {
        WriteSettings();
        folder.Write("ternak.dat", Events({OwnRow}));
        screen.importFile = folder.Write("calendar.ics", Calendar);
        screen.exportFile = folder.Path("export.ics");
    }

    // Started, with the first start's request for a wallpaper forgotten too.
    program::ReminderProgram& Running() {
        Started();
        screen.messages.clear();
        return Program();
    }

    // The user renames the first event in the grid and ends the edit: an unsaved edit.
    void EditFirstName(const std::string& name) {
        Program().CellTextWritten(1, ColName, name);
        Program().EditFinished(1, 1);
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Row& row : EventRows(Program().Table())) {
            names.push_back(row[static_cast<std::size_t>(ColName)]);
        }
        return names;
    }
};

TEST_F(CalendarExchangeTest, WithoutUnsavedEditsTheImportIsWrittenAtOnce) {
    Running();
    EXPECT_EQ(Program().ImportChosen(1), 1);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"pick import", "refresh", "message"}));
    EXPECT_EQ(screen.messages, std::vector<std::string>{CalendarReport});
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow, ImportedRow}));
    EXPECT_FALSE(Program().DataChanged());
    // The window knows the file it wrote: a later change of another program's is taken at once.
    WriteFileAtomically(folder.Path("ternak.dat"), Events({OtherRow}));
    Program().EventFileMayHaveChanged();
    EXPECT_EQ(Names(), std::vector<std::string>{"Чужое"});
}

TEST_F(CalendarExchangeTest, ASecondImportOfTheSameFileChangesNothing) {
    Running().ImportChosen(1);
    const std::optional<FileStamp> written = StampOf(folder.Path("ternak.dat"));
    Program().ImportChosen(1);
    EXPECT_EQ(screen.messages.back(), "Импортировано: 0, пропущено: 1, уже были в таблице: 2.\n\n"
                                      "Пропущены:\n«Планёрка» — еженедельное повторение");
    EXPECT_EQ(StampOf(folder.Path("ternak.dat")), written);
}

// As ternak-cli's import does, the window takes what another program wrote before it adds.
TEST_F(CalendarExchangeTest, AnotherProgramsChangeIsTakenBeforeTheImport) {
    Running();
    WriteFileAtomically(folder.Path("ternak.dat"), Events({OwnRow, OtherRow}));
    Program().ImportChosen(1);
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow, OtherRow, ImportedRow}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Своё", "Чужое", "Отпуск"}));
}

// The user's unsaved edits are not written by an import: the new rows join them in the grid, and
// the next save writes them all.
TEST_F(CalendarExchangeTest, WithUnsavedEditsTheNewRowsJoinThemUntilTheNextSave) {
    Running();
    EditFirstName("Правка");
    EXPECT_EQ(Program().ImportChosen(1), 1);
    // "Своё" is gone from the window's table: the calendar's is new to it.
    EXPECT_EQ(screen.messages,
              std::vector<std::string>{"Импортировано: 2, пропущено: 1, уже были в таблице: 0.\n\n"
                                       "Пропущены:\n«Планёрка» — еженедельное повторение" +
                                       JoinedEditsNote});
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Правка", "Своё", "Отпуск"}));
    EXPECT_TRUE(Program().DataChanged());
    Program().Save();
    EXPECT_TRUE(screen.questions.empty());
    EXPECT_EQ(folder.Read("ternak.dat"),
              Events({"20;3;2025;0;Правка;20.03.2025;Да", OwnRow, ImportedRow}));
}

// Another program wrote while the window had unsaved edits: the import does not take its change
// either, and the save asks as it always does. Nothing is lost.
TEST_F(CalendarExchangeTest, WithUnsavedEditsAnotherProgramsChangeWaitsForTheSavesQuestion) {
    Running();
    EditFirstName("Правка");
    WriteFileAtomically(folder.Path("ternak.dat"), Events({OwnRow, OtherRow}));
    Program().ImportChosen(1);
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow, OtherRow}));
    screen.answerYes = true;
    Program().Save();
    EXPECT_EQ(screen.questions.size(), 1u);
    EXPECT_EQ(folder.Read("ternak.dat"),
              Events({"20;3;2025;0;Правка;20.03.2025;Да", OwnRow, ImportedRow}));
    EXPECT_EQ(folder.Read("ternak.dat.bak"), Events({OwnRow, OtherRow}));
}

TEST_F(CalendarExchangeTest, TheCurrentCellStaysWithItsEvent) {
    folder.Write("ternak.dat", Events({"10;4;2025;0;Позднее;10.04.2025;Да"}));
    Running();
    // "Отпуск" and "Своё" come before it.
    EXPECT_EQ(Program().ImportChosen(1), 3);
    EXPECT_EQ(Program().Table().Cells(ColName, 3), "Позднее");
}

TEST_F(CalendarExchangeTest, ACancelledDialogDoesNothing) {
    Running();
    const std::set<std::string> files = folder.Names();
    screen.importFile.clear();
    screen.exportFile.clear();
    EXPECT_EQ(Program().ImportChosen(1), 1);
    Program().ExportChosen();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"pick import", "pick export"}));
    EXPECT_EQ(folder.Names(), files);
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow}));
}

struct ImportFailure {
    const char* name;
    // Makes the file at the path and returns the Russian message its import reports.
    std::function<std::string(const std::string&)> make;
};

void PrintTo(const ImportFailure& c, std::ostream* out) {
    *out << c.name;
}

class ImportFailureTest : public CalendarExchangeTest,
                          public ::testing::WithParamInterface<ImportFailure> {};

// The window's usual error report, in Russian; the table and the event file stay as they were.
TEST_P(ImportFailureTest, IsReportedAndChangesNothing) {
    const std::string path = folder.Path("picked");
    const std::string message = GetParam().make(path);
    screen.importFile = path;
    Running().ImportChosen(1);
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(screen.reports[0].substr(0, screen.reports[0].find('\n')), message);
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(Names(), std::vector<std::string>{"Своё"});
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow}));
    EXPECT_FALSE(Program().DataChanged());
}

INSTANTIATE_TEST_SUITE_P(
    CalendarExchangeTest, ImportFailureTest,
    ::testing::Values(ImportFailure{"Missing",
                                    [](const std::string& path) {
                                        return "Не удалось открыть файл «" + path + "».";
                                    }},
                      ImportFailure{"NeitherCalendarNorAddressBook",
                                    [](const std::string& path) {
                                        std::ofstream(path, std::ios::binary) << "День;Месяц\r\n";
                                        return "«" + path + "» — не календарь и не адресная книга.";
                                    }},
                      ImportFailure{"LargerThan256MB",
                                    [](const std::string& path) {
                                        std::ofstream(path, std::ios::binary)
                                            << "BEGIN:VCALENDAR\r\n";
                                        std::filesystem::resize_file(
                                            path, (std::uintmax_t{256} << 20) + 1);
                                        return "Файл «" + path + "» больше 256 МБ.";
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalendarExchangeTest, ALockHeldTooLongIsReportedAndNothingIsImported) {
    environment.lockPatience = 30ms;
    Running();
    const FileLock otherProgram(folder.Path("ternak.lock"), LockMode::Exclusive, 0ms);
    Program().ImportChosen(1);
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_NE(screen.reports[0].find("заняты другой программой ternak"), std::string::npos);
    EXPECT_EQ(Names(), std::vector<std::string>{"Своё"});
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow}));
}

// A table that cannot be put in order keeps the new rows as unsaved edits, and the report names
// the cell.
TEST_F(CalendarExchangeTest, ACellThatDoesNotConvertStopsTheWriteAndIsNamed) {
    // Without a next date, the day must be read.
    const std::string stored = Events({"x;;;0;Плохое;;Да"});
    folder.Write("ternak.dat", stored);
    Running();
    screen.reports.clear();
    Program().ImportChosen(1);
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_TRUE(screen.reports[0].starts_with("Строка 1, «День»: «x» — не целое число."))
        << screen.reports[0];
    EXPECT_EQ(folder.Read("ternak.dat"), stored);
    EXPECT_EQ(Program().Table().RowCount(), 4);
    EXPECT_TRUE(Program().DataChanged());
}

TEST_F(CalendarExchangeTest, ExportWritesWhatTheWindowShowsAndSaysWhere) {
    Running();
    EditFirstName("Правка");
    Program().ExportChosen();
    EXPECT_EQ(screen.messages,
              std::vector<std::string>{"В файл «" + screen.exportFile + "» записано событий: 1."});
    const std::string exported = folder.Read("export.ics");
    EXPECT_TRUE(exported.starts_with("BEGIN:VCALENDAR\r\n")) << exported;
    EXPECT_NE(exported.find("SUMMARY:Правка\r\n"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("Своё"), std::string::npos) << exported;
    // Exporting is no save.
    EXPECT_EQ(folder.Read("ternak.dat"), Events({OwnRow}));
    EXPECT_TRUE(Program().DataChanged());
}

// Rows without a name are no events; an exported calendar imports back as the same rows.
TEST_F(CalendarExchangeTest, AnExportImportsBackAsTheSameEvents) {
    folder.Write("ternak.dat",
                 Events({OwnRow, ";;;;;01.01.1900;", "5;;;2;Ежемесячное;05.04.2025;Да",
                         "8;3;;1;Ежегодное;08.03.2026;Да"}));
    Running().ExportChosen();
    EXPECT_EQ(screen.messages,
              std::vector<std::string>{"В файл «" + screen.exportFile + "» записано событий: 3."});
    screen.importFile = screen.exportFile;
    Program().ImportChosen(1);
    EXPECT_EQ(screen.messages.back(), "Импортировано: 0, пропущено: 0, уже были в таблице: 3.");
}

TEST_F(CalendarExchangeTest, ExportRefusesTheFoldersOwnFiles) {
    Running();
    for (const char* own : {"ternak.dat", "ternak.ini", "ternak.lock"}) {
        screen.reports.clear();
        const std::string before = folder.Read(own);
        screen.exportFile = folder.Path(own);
        Program().ExportChosen();
        ASSERT_EQ(screen.reports.size(), 1u) << own;
        EXPECT_EQ(screen.reports[0].substr(0, screen.reports[0].find('\n')),
                  "«" + screen.exportFile + "» — один из собственных файлов папки.");
        EXPECT_EQ(folder.Read(own), before) << own;
    }
    EXPECT_TRUE(screen.messages.empty());
}

TEST_F(CalendarExchangeTest, AnExportStoppedByACellNamesItAndWritesNothing) {
    Running();
    Program().CellTextWritten(1, ColDay, "x");
    Program().ExportChosen();
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_TRUE(screen.reports[0].starts_with("Строка 1, «День»: «x» — не целое число."))
        << screen.reports[0];
    EXPECT_EQ(screen.selectedCells, (std::vector<std::pair<int, int>>{{1, ColDay}}));
    EXPECT_FALSE(std::filesystem::exists(screen.exportFile));
}

} // namespace
} // namespace ternak::testing
