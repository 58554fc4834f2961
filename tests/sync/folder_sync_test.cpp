// The sync of a folder's files: what it reads and writes beside the events.
#include "common/files.h"
#include "common/temp_folder.h"
#include "events/table_builder.h"
#include "sync/folder_sync.h"
#include "sync/memory_calendar.h"
#include "sync/sync_test_support.h"

#include <gtest/gtest.h>

namespace ternak::sync {
namespace {

using testing::Event;
using testing::MemoryCalendar;
using testing::MemoryCalendarView;
using testing::ReferenceContext;
using testing::SaidBy;

const std::string Address = "https://dav.example/ann/ternak/";
const std::string EventFile =
    "День;Месяц;Год;\"за ...(дн)\";Название;\"Следующая дата\";Активно\r\n"
    "20;;;0;Своё;20.03.2025;Да\r\n";

class FolderSyncTest : public ::testing::Test {
protected:
    FolderSyncTest() {
        folder.Write("ternak.dat", EventFile);
        WriteSyncSettings(folder.Path(""), {Address, "ann", ""});
    }

    SyncReport Sync() {
        return SyncFolder(folder.Path(""), {ReferenceContext(), "home"},
                          [this](const SyncSettings& settings) {
                              opened.push_back(settings);
                              return std::make_unique<MemoryCalendarView>(server);
                          });
    }

    std::string Read(const std::string& name) const {
        return ReadWholeFile(folder.Path(name));
    }

    testing::TempFolder folder;
    MemoryCalendar server;
    std::vector<SyncSettings> opened;
};

TEST_F(FolderSyncTest, AFirstSyncMakesTheCalendarWhereThereIsNone) {
    server.exists = false;
    EXPECT_EQ(Sync().sent, 1);
    EXPECT_TRUE(server.exists);
    const SyncSettings settings{Address, "ann", ""};
    EXPECT_EQ(opened, std::vector{settings});
    EXPECT_EQ(ReadSyncState(folder.Path("ternak.sync")).collection, Address);
}

TEST_F(FolderSyncTest, ACalendarGoneAfterEarlierSyncsStaysGoneAndNothingIsWritten) {
    Sync();
    server.Put("/calendar/new.ics", Event("new", "Новое"));
    const std::string events = Read("ternak.dat");
    const std::string state = Read("ternak.sync");
    server.exists = false;
    EXPECT_EQ(SaidBy([this] { Sync(); }).id, MessageId::NoCalendarAt);
    EXPECT_FALSE(server.exists);
    EXPECT_EQ(Read("ternak.dat"), events);
    EXPECT_EQ(Read("ternak.sync"), state);
}

TEST_F(FolderSyncTest, ASyncWithNothingNewWritesNoFile) {
    Sync();
    Sync();
    const auto stamps = [this] {
        return std::pair(std::filesystem::last_write_time(folder.Path("ternak.dat")),
                         std::filesystem::last_write_time(folder.Path("ternak.sync")));
    };
    const auto before = stamps();
    const int requests = server.requests;
    const SyncReport report = Sync();
    EXPECT_FALSE(report.tableChanged || report.stateChanged);
    EXPECT_EQ(server.requests, requests + 1);
    EXPECT_EQ(stamps(), before);
}

TEST_F(FolderSyncTest, AnotherCollectionStartsFromNothingAndMatchesWhatItHolds) {
    Sync();
    const std::string other = "https://dav.example/ann/other/";
    WriteSyncSettings(folder.Path(""), {other, "ann", ""});
    const SyncReport report = Sync();
    EXPECT_EQ(report.sent + report.received + report.removed, 0)
        << "the same event on both sides";
    EXPECT_EQ(ReadSyncState(folder.Path("ternak.sync")).collection, other);
}

TEST_F(FolderSyncTest, WithoutAnAddressThereIsNothingToSyncWith) {
    WriteSyncSettings(folder.Path(""), {});
    EXPECT_EQ(SaidBy([this] { Sync(); }).id, MessageId::NoSyncAddress);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(IsRegularFile(folder.Path("ternak.sync")));
}

} // namespace
} // namespace ternak::sync
