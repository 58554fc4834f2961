// The event file written by another program (ternak-cli, a script) while the window runs.
#include "common/files.h"
#include "program/program_fixture.h"

#include <filesystem>
#include <optional>

namespace ternak::testing {
namespace {

using namespace std::chrono_literals;

const std::string OwnEvents = Events({";;;0;Своё;20.03.2025;Да"});
const std::string OtherEvents = Events({";;;0;Своё;20.03.2025;Да", ";;;0;Чужое;25.03.2025;Да"});

constexpr std::string_view ConflictQuestion =
    "Файл событий изменён|Другая программа изменила файл событий, а в окне есть несохранённые "
    "изменения.\nСохранить события из окна? «Нет» — взять события из файла.\nОтброшенные события "
    "сохраняются в резервный файл.";

class OtherWritersTest : public ProgramTest {
protected:
    OtherWritersTest() {
        WriteSettings();
        folder.Write("ternak.dat", OwnEvents);
    }

    // Another program's save replaces the file, as every save of ternak's does.
    void WriteAsAnotherProgram(const std::string& events) const {
        WriteFileAtomically(folder.Path("ternak.dat"), events);
    }

    // Started, with the first start's request for a wallpaper forgotten too.
    program::ReminderProgram& Running() {
        Started();
        screen.messages.clear();
        return Program();
    }

    std::string NameIn(int row) { return Program().Table().Cells(ColName, row); }
};

TEST_F(OtherWritersTest, WithoutTheUsersChangesTheNewEventsAreTakenAtOnce) {
    Running();
    WriteAsAnotherProgram(OtherEvents);
    Program().EventFileMayHaveChanged();
    EXPECT_EQ(NameIn(2), "Чужое");
    EXPECT_EQ(screen.calls, std::vector<std::string>{"refresh"});
    // Nothing more to take, and nothing to ask or keep aside at the end.
    Program().EventFileMayHaveChanged();
    EXPECT_EQ(screen.Count("refresh"), 1);
    EXPECT_TRUE(Program().Close());
    EXPECT_TRUE(screen.questions.empty());
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(folder.Read("ternak.dat"), OtherEvents);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"ternak.dat", "ternak.ini", "ternak.lock"}));
}

TEST_F(OtherWritersTest, AnUpdateTakesTheNewEventsFirst) {
    Running();
    WriteAsAnotherProgram(OtherEvents);
    Program().UpdateDesktop();
    EXPECT_EQ(NameIn(2), "Чужое");
}

// Changes of the settings are no changes of the events: the file's are taken all the same.
TEST_F(OtherWritersTest, ChangedSettingsDoNotHoldTheNewEventsBack) {
    Running().SettingTextChanged(program::SettingText::TextLeft, "55");
    WriteAsAnotherProgram(OtherEvents);
    Program().EventFileMayHaveChanged();
    EXPECT_EQ(NameIn(2), "Чужое");
    EXPECT_TRUE(Program().DataChanged());
}

struct ConflictAnswer {
    const char* name;
    bool keepWindowEvents;
};

void PrintTo(const ConflictAnswer& c, std::ostream* out) {
    *out << c.name;
}

class ConflictQuestionTest : public OtherWritersTest,
                             public ::testing::WithParamInterface<ConflictAnswer> {};

// The user's pending edits are never overwritten by a reload; the save asks which events to keep
// and keeps the others aside.
TEST_P(ConflictQuestionTest, TheSaveAsksAndKeepsTheOtherEventsAside) {
    program::ReminderProgram& program = Running();
    program.CellTextWritten(1, ColName, "Правка");
    program.EditFinished(1, 1);
    WriteAsAnotherProgram(OtherEvents);
    program.EventFileMayHaveChanged();
    EXPECT_EQ(NameIn(1), "Правка");

    screen.answerYes = GetParam().keepWindowEvents;
    program.Save();
    EXPECT_EQ(screen.questions, std::vector<std::string>{std::string(ConflictQuestion)});
    const std::string backup = folder.Path("ternak.dat.bak");
    const std::string saved = folder.Read("ternak.dat");
    const std::string keptAside = folder.Read("ternak.dat.bak");
    if (GetParam().keepWindowEvents) {
        EXPECT_NE(saved.find(";Правка;"), std::string::npos);
        EXPECT_EQ(keptAside, OtherEvents);
        EXPECT_EQ(screen.messages, std::vector<std::string>{
                                       "Файл событий был изменён другой программой. Прежний файл "
                                       "событий сохранён как " +
                                       backup + "."});
    } else {
        EXPECT_EQ(saved, OtherEvents);
        EXPECT_EQ(NameIn(2), "Чужое");
        EXPECT_NE(keptAside.find(";Правка;"), std::string::npos);
        EXPECT_EQ(screen.messages,
                  std::vector<std::string>{"События из окна сохранены как " + backup + "."});
    }
    // Settled: the next save has nothing to ask.
    program.Save();
    EXPECT_EQ(screen.questions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(OtherWritersTest, ConflictQuestionTest,
                         ::testing::Values(ConflictAnswer{"Yes", true},
                                           ConflictAnswer{"No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change that comes while the question is open is kept aside all the same.
TEST_F(OtherWritersTest, AFileChangedOnceMoreDuringTheQuestionIsKeptAside) {
    program::ReminderProgram& program = Running();
    program.CellTextWritten(1, ColName, "Правка");
    WriteAsAnotherProgram(OtherEvents);
    const std::string later = Events({";;;0;Позднее;26.03.2025;Да"});
    screen.onAsk = [&] { WriteAsAnotherProgram(later); };
    screen.answerYes = true;
    program.Save();
    EXPECT_NE(folder.Read("ternak.dat").find(";Правка;"), std::string::npos);
    EXPECT_EQ(folder.Read("ternak.dat.bak"), later);
}

TEST_F(OtherWritersTest, AnUnreadableNewFileIsReportedOnceAndTheEventsStay) {
    Running();
    std::filesystem::remove(folder.Path("ternak.dat"));
    std::filesystem::create_directory(folder.Path("ternak.dat"));
    Program().EventFileMayHaveChanged();
    EXPECT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(NameIn(1), "Своё");
    Program().EventFileMayHaveChanged();
    EXPECT_EQ(screen.reports.size(), 1u);
}

// After a start-up that did not read the event file, the first save keeps it aside as before;
// a change of it is not taken into a table that is not the user's.
TEST_F(OtherWritersTest, AfterAFailedStartUpTheFileIsNotTakenButKeptAside) {
    WriteSettings({"Жирный=yes"});
    Running();
    ASSERT_EQ(screen.reports.size(), 1u);
    WriteAsAnotherProgram(OtherEvents);
    Program().EventFileMayHaveChanged();
    EXPECT_NE(NameIn(1), "Своё");
    EXPECT_TRUE(Program().Close());
    EXPECT_TRUE(screen.questions.empty());
    EXPECT_EQ(folder.Read("ternak.dat.bak"), OtherEvents);
    EXPECT_EQ(screen.messages, std::vector<std::string>{
                                   "События из файла не были загружены при запуске. Прежний файл "
                                   "событий сохранён как " +
                                   folder.Path("ternak.dat.bak") + "."});
}

// While another program holds the files, the window goes on handling its events, and what
// waited goes through once the lock is free.
TEST_F(OtherWritersTest, AWaitForTheLockKeepsTheWindowAlive) {
    std::optional<FileLock> otherProgram;
    int waits = 0;
    environment.waitHandlingEvents = [&](std::chrono::milliseconds) {
        ++waits;
        otherProgram.reset();
    };
    Running();
    otherProgram.emplace(folder.Path("ternak.lock"), LockMode::Exclusive, 0ms);
    Program().Save();
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(screen.reports.empty());
    EXPECT_TRUE(std::filesystem::exists(folder.Path("ternak.dat")));
}

TEST_F(OtherWritersTest, ALockHeldTooLongIsReportedInRussianAndNothingIsWritten) {
    environment.lockPatience = 30ms;
    Running();
    const FileLock otherProgram(folder.Path("ternak.lock"), LockMode::Exclusive, 0ms);
    Program().SettingTextChanged(program::SettingText::MaxLineLength, "40");
    EXPECT_FALSE(Program().Close());
    ASSERT_EQ(screen.reports.size(), 1U);
    EXPECT_EQ(screen.reports[0].substr(0, screen.reports[0].find('\n')),
              "Файлы в папке " + folder.Path("") +
                  " заняты другой программой ternak. Попробуйте ещё раз немного позже.");
    EXPECT_EQ(folder.Read("ternak.dat"), OwnEvents);
}

} // namespace
} // namespace ternak::testing
