// The session ends (logout, shutdown, a termination signal): the program saves with nobody to
// answer, and the next start tells what could not be told then.
#include "common/file_lock.h"
#include "common/files.h"
#include "program/program_fixture.h"

#include <chrono>

namespace ternak::testing {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

const std::string Header = R"--(День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно)--";
const std::string StoredEvents = Crlf({Header, ";;;0;Своё;20.03.2025;Да"});
const std::string OtherEvents = Crlf({Header, ";;;0;Чужое;25.03.2025;Да"});

class SessionEndTest : public ProgramTest {
protected:
    SessionEndTest() : nextEnvironment(environment) {
        WriteSettings();
        folder.Write("ternak.dat", StoredEvents);
    }

    // Started, with the first start's request for a wallpaper forgotten too, and one name typed.
    program::ReminderProgram& Edited() {
        Started();
        screen.messages.clear();
        Program().CellTextWritten(1, ColName, "Правка");
        Program().EditFinished(1, 1);
        screen.calls.clear();
        return Program();
    }

    // The messages of a new start in the same folder.
    std::vector<std::string> MessagesOfNextStart() {
        RecordingScreen nextScreen;
        program::ReminderProgram next(nextEnvironment, nextScreen);
        next.Start();
        return nextScreen.messages;
    }

    program::ProgramEnvironment nextEnvironment;
};

// The wallpaper request of every start in the fixture's folder, which has none chosen.
const std::string ChooseWallpaper = "Выберите файл с обоями рабочего стола";

TEST_F(SessionEndTest, SavesTheEditsWithoutAskingOrShowingAnything) {
    Edited().SettingTextChanged(program::SettingText::TextLeft, "55");
    Program().SessionEnding();
    EXPECT_EQ(screen.calls, Calls{"refresh"});
    EXPECT_EQ(folder.Read("ternak.dat"), Crlf({Header, ";;;0;Правка;20.03.2025;Да"}));
    EXPECT_NE(folder.Read("ternak.ini").find("Текст отступ справа=55\r\n"), std::string::npos);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"ternak.dat", "ternak.ini", "ternak.lock"}));
    EXPECT_EQ(MessagesOfNextStart(), std::vector<std::string>{ChooseWallpaper});
}

// Where "Записать" would ask which events to keep, the window's win and the file's go aside.
TEST_F(SessionEndTest, EventsAnotherProgramWroteGoToABackupWithoutAQuestion) {
    Edited();
    WriteFileAtomically(folder.Path("ternak.dat"), OtherEvents);
    Program().SessionEnding();
    EXPECT_EQ(screen.calls, Calls{"refresh"});
    EXPECT_EQ(folder.Read("ternak.dat"), Crlf({Header, ";;;0;Правка;20.03.2025;Да"}));
    EXPECT_EQ(folder.Read("ternak.dat.bak"), OtherEvents);
    EXPECT_EQ(MessagesOfNextStart(),
              (std::vector<std::string>{"Файл событий был изменён другой программой. Прежний файл "
                                        "событий сохранён как " +
                                            folder.Path("ternak.dat.bak") + ".",
                                        ChooseWallpaper}));
}

// Without the user's changes the file's events are simply taken, as on closing.
TEST_F(SessionEndTest, WithoutTheUsersChangesTheFileOfAnotherProgramStays) {
    Started();
    WriteFileAtomically(folder.Path("ternak.dat"), OtherEvents);
    Program().SessionEnding();
    EXPECT_EQ(folder.Read("ternak.dat"), OtherEvents);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"ternak.dat", "ternak.ini", "ternak.lock"}));
}

TEST_F(SessionEndTest, AFailedSaveKeepsTheWindowsEventsInABackupAndTheNextStartSaysSoOnce) {
    Edited();
    // A day that does not convert stops the save before anything is written.
    Program().Table().Cells(ColDay, 1) = "x";
    Program().Table().Cells(ColNextDate, 1) = "";
    Program().SessionEnding();
    EXPECT_EQ(screen.calls, Calls{"refresh"});
    EXPECT_EQ(folder.Read("ternak.dat"), StoredEvents);
    EXPECT_NE(folder.Read("ternak.dat.bak").find("x;;;0;Правка;;Да"), std::string::npos);

    const std::string notice = "При завершении сеанса файлы не удалось записать: «x» — не "
                               "целое число.\n\nСобытия из окна сохранены как " +
                               folder.Path("ternak.dat.bak") + ".";
    EXPECT_EQ(MessagesOfNextStart(), (std::vector<std::string>{notice, ChooseWallpaper}));
    EXPECT_EQ(MessagesOfNextStart(), std::vector<std::string>{ChooseWallpaper});
}

// The session does not wait: another program's hold on the files fails the save in seconds.
TEST_F(SessionEndTest, AHeldLockIsAwaitedBrieflyAndTheEventsGoToABackup) {
    Edited();
    const FileLock held(folder.Path("ternak.lock"), LockMode::Exclusive,
                        std::chrono::milliseconds(0));
    const auto start = std::chrono::steady_clock::now();
    Program().SessionEnding();
    EXPECT_LT(std::chrono::steady_clock::now() - start, program::SessionEndLockPatience + 2s);
    EXPECT_LT(program::SessionEndLockPatience, LockPatience / 4);
    EXPECT_EQ(screen.calls, Calls{"refresh"});
    EXPECT_EQ(folder.Read("ternak.dat"), StoredEvents);
    EXPECT_NE(folder.Read("ternak.dat.bak").find(";;;0;Правка;20.03.2025;Да"), std::string::npos);
    EXPECT_EQ(folder.Names().count("ternak.notice"), 1u);
}

// Backups are never overwritten; the notices of two ends add up until a start shows them.
TEST_F(SessionEndTest, NoticesOfSeveralEndsAreShownTogether) {
    Edited();
    for (const std::string name : {"Первая правка", "Вторая правка"}) {
        WriteFileAtomically(folder.Path("ternak.dat"), OtherEvents);
        Program().CellTextWritten(1, ColName, name);
        Program().EditFinished(1, 1);
        Program().SessionEnding();
    }
    const std::string changed =
        "Файл событий был изменён другой программой. Прежний файл событий сохранён как ";
    EXPECT_EQ(MessagesOfNextStart(),
              (std::vector<std::string>{changed + folder.Path("ternak.dat.bak") + ".\n\n" +
                                            changed + folder.Path("ternak.dat.2.bak") + ".",
                                        ChooseWallpaper}));
}

} // namespace
} // namespace ternak::testing
