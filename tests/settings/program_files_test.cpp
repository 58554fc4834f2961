/*
 * Runs the program's settings and event files through load, save, reload, backup and locking in
 * temporary folders, and checks both the bytes on disk and how the object then judges the event
 * file. The fixture loads a prepared pair of files first, since a later change by another program
 * is told against that load. Tests then replace the event file behind the object's back and follow
 * its answer from known to changed, and to unreadable after a failed reload.
 */
#include "common/file_lock.h"
#include "common/files.h"
#include "common/temp_folder.h"
#include "events/event_file.h"
#include "settings/program_files.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using namespace std::chrono_literals;

const DateContext Dates{Date{std::chrono::year(2025), std::chrono::month(3), std::chrono::day(15)},
                        DateFormat::Reference()};

// Seven columns: day 1, no month or year, 0 days, the name, the next date and the active flag.
// 01.04.2025 is the first 1st of a month after the test day 15.03.2025, and the tests expect a
// save to give back these very bytes, header "h" included.
std::string EventFile(const std::string& name) {
    return "h;;;;;;\r\n1;;;0;" + name + ";01.04.2025;Да\r\n";
}

// Another program's save: a new file takes the event file's place.
void WriteAsAnotherProgram(const std::string& path, const std::string& bytes) {
    WriteFileAtomically(path, bytes);
}

class ProgramFilesTest : public ::testing::Test {
protected:
    ProgramFilesTest() {
        // Both files must be there before Load, so that each test starts with "Своё" in row 1 and
        // the event file known.
        folder.Write("ternak.ini", "[Настройки]\r\n");
        folder.Write("ternak.dat", EventFile("Своё"));
        files.Load(settings, table, "/work/rs.bmp", Dates);
    }

    testing::TempFolder folder;
    // Declared after folder, since its initialiser asks folder for the path.
    ProgramFiles files{folder.Path("")};
    Settings settings = DesignSettings();
    EventTable table = EventTable::Design();
};

TEST_F(ProgramFilesTest, TellsAnotherProgramsSaveFromItsOwn) {
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::AsKnown);
    // Both ways of writing have to renew what the object remembers of the file, or its own save
    // would look like another program's.
    files.SaveEvents(table, Dates);
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::AsKnown);
    EXPECT_EQ(files.Save(settings, table, Dates), std::nullopt);
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::AsKnown);

    WriteAsAnotherProgram(files.EventsPath(), EventFile("Чужое"));
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::Changed);
    // A file that is gone has nothing to keep: the next save writes it again.
    std::filesystem::remove(FsPath(files.EventsPath()));
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::AsKnown);
}

TEST_F(ProgramFilesTest, AReloadTakesTheNewFileWholeOrNotAtAll) {
    WriteAsAnotherProgram(files.EventsPath(), EventFile("Чужое"));
    files.ReloadEvents(table, Dates);
    EXPECT_EQ(table.Cells(ColName, 1), "Чужое");
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::AsKnown);

    // A folder in its place cannot be read, whoever runs the test.
    std::filesystem::remove(FsPath(files.EventsPath()));
    std::filesystem::create_directory(FsPath(files.EventsPath()));
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::Changed);
    // The failed read must throw before the table is touched, so row 1 keeps the name from the
    // earlier reload.
    EXPECT_THROW(files.ReloadEvents(table, Dates), FileError);
    EXPECT_EQ(table.Cells(ColName, 1), "Чужое");
    // Not tried again until it changes once more.
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::Unreadable);
}

// Whatever another program wrote is kept aside before the save replaces it.
TEST_F(ProgramFilesTest, ASaveKeepsAnotherProgramsEventFileAside) {
    WriteAsAnotherProgram(files.EventsPath(), EventFile("Чужое"));
    const std::optional<std::string> backup = files.Save(settings, table, Dates);
    // The table still holds "Своё" from the fixture's load, so the save would lose "Чужое" without
    // this copy.
    ASSERT_EQ(backup, folder.Path("ternak.dat.bak"));
    EXPECT_EQ(folder.Read("ternak.dat.bak"), EventFile("Чужое"));
    EXPECT_EQ(folder.Read("ternak.dat"), EventFile("Своё"));
    EXPECT_EQ(files.Save(settings, table, Dates), std::nullopt);
}

TEST_F(ProgramFilesTest, EventsKeptAsideGoToANewBackupEachTime) {
    EXPECT_EQ(files.KeepEventsAside(table, Dates), folder.Path("ternak.dat.bak"));
    // An existing backup is not overwritten: after .bak the next free name is .2.bak.
    EXPECT_EQ(files.KeepEventsAside(table, Dates), folder.Path("ternak.dat.2.bak"));
    EXPECT_EQ(folder.Read("ternak.dat.2.bak"), EventFile("Своё"));
    EXPECT_EQ(files.EventFileOnDisk(), EventFileState::AsKnown);
}

// Every way in and out of the event file holds the user's format in memory and the reference
// format on disk.
TEST(ProgramFilesDatesTest, TheTableHoldsTheUsersFormatAndTheFilesTheReference) {
    const DateContext american{Dates.today, {"M/d/yyyy", '/'}};
    testing::TempFolder folder;
    folder.Write("ternak.ini", "[Настройки]\r\n");
    folder.Write("ternak.dat", EventFile("Своё"));
    ProgramFiles files(folder.Path(""));
    Settings settings = DesignSettings();
    EventTable table = EventTable::Design();

    files.Load(settings, table, "/work/rs.bmp", american);
    // 01.04.2025 on disk becomes month first, without leading zeros, in memory.
    EXPECT_EQ(table.Cells(ColNextDate, 1), "4/1/2025");
    files.SaveEvents(table, american);
    EXPECT_EQ(folder.Read("ternak.dat"), EventFile("Своё"));
    files.Save(settings, table, american);
    EXPECT_EQ(folder.Read("ternak.dat"), EventFile("Своё"));
    EXPECT_EQ(files.KeepEventsAside(table, american), folder.Path("ternak.dat.bak"));
    EXPECT_EQ(folder.Read("ternak.dat.bak"), EventFile("Своё"));

    WriteAsAnotherProgram(files.EventsPath(), EventFile("Чужое"));
    files.ReloadEvents(table, american);
    EXPECT_EQ(table.Cells(ColName, 1), "Чужое");
    EXPECT_EQ(table.Cells(ColNextDate, 1), "4/1/2025");
}

TEST(ProgramFilesLockTest, AnExclusiveLockMakesTheFolderAndASharedOneWritesNothing) {
    testing::TempFolder folder;
    const ProgramFiles files(folder.Path("config/ternak/"));
    // With the folder missing, a shared request gives back a lock that is not held, instead of
    // throwing or making the folder.
    EXPECT_FALSE(files.Lock(LockMode::Shared).Held());
    EXPECT_TRUE(folder.Names().empty());

    const FileLock writer = files.Lock(LockMode::Exclusive);
    EXPECT_TRUE(writer.Held());
    EXPECT_TRUE(IsRegularFile(files.LockPath()));
    // writer is still in scope and holds the lock. With a wait of 0ms the conflict comes out as a
    // timeout at once, even within one process.
    EXPECT_THROW(files.Lock(LockMode::Shared, 0ms), LockTimeoutError);
}

} // namespace
} // namespace ternak
