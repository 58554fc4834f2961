#include "common/errors.h"
#include "common/temp_folder.h"
#include "sync/sync_state.h"

#include <gtest/gtest.h>

namespace ternak::sync {
namespace {

using testing::TempFolder;

TEST(SyncState, IsEmptyWithoutAFile) {
    TempFolder folder;
    EXPECT_EQ(ReadSyncState(folder.Path("ternak.sync")), SyncState{});
}

TEST(SyncState, ReadsBackWhatWasWrittenWhateverTheCellsHold) {
    TempFolder folder;
    const SyncState state{"https://example.org/dav/calendars/ann/ternak/",
                          "http://radicale.org/ns/sync/1f\t2",
                          {{"/dav/a b.ics", "\"etag\\1\"", "a@ternak",
                            RowCells{"5", "", "", "3", "Имя\tс табуляцией\\ и\nпереводом строки\r",
                                     "05.04.2025", "Да"}},
                           {"/dav/weekly.ics", "\"2\"", "phone-2", std::nullopt},
                           {"/dav/empty.ics", "", "", RowCells{}}}};
    WriteSyncState(folder.Path("ternak.sync"), state);
    EXPECT_EQ(ReadSyncState(folder.Path("ternak.sync")), state);
}

TEST(SyncState, RefusesAFileThatIsNoState) {
    TempFolder folder;
    for (const char* text : {"", "ternak.dat\n", "ternak sync state 1", "ternak sync state 2\n",
                             "ternak sync state 1\nevent\ta\tb\n",
                             "ternak sync state 1\nevent\ta\tb\tc\tcells\t1\t2\t3\t4\t5\t6\t7\n",
                             "ternak sync state 1\ncollection\tx\\q\n"}) {
        folder.Write("ternak.sync", text);
        try {
            ReadSyncState(folder.Path("ternak.sync"));
            ADD_FAILURE() << "read: " << text;
        } catch (const Error& error) {
            EXPECT_EQ(error.Said().id, MessageId::DamagedSyncState) << text;
        }
    }
}

} // namespace
} // namespace ternak::sync
