// The window's sync: at start-up and every hour before the update, after a save, on the menu's
// items, with the server's changes taken as another program's.
#include "common/errors.h"
#include "common/files.h"
#include "composer/update_cycle.h"
#include "program/program_fixture.h"
#include "program/window_queue.h"
#include "sync/folder_sync.h"
#include "sync/memory_calendar.h"
#include "sync/sync_test_support.h"

#include <atomic>
#include <future>
#include <thread>

namespace ternak::testing {
namespace {

using program::SyncDialogValues;

constexpr std::string_view Address = "https://dav.example/calendars/ann/ternak/";
// Each update in these tests ends in this message, as no wallpaper is chosen, so counting it
// counts the updates. It is a std::string so that std::vector{UpdateMessage} deduces a vector of
// strings, the type it is compared with.
const std::string UpdateMessage(ChooseWallpaperMessage);

// Runs the real folder sync against a calendar in memory. A sync works on another thread and posts
// its outcome to `window`; nothing of it reaches the program until the test calls SyncEnds(),
// which makes the order of events repeatable.
class ProgramSyncTest : public ProgramTest {
protected:
    ProgramSyncTest() {
        // The address is what turns syncing on. The file must be there before the program starts,
        // so it is written here and tests that need other settings write over it.
        WriteSettings({"[Синхронизация]", "Адрес=" + std::string(Address), "Пользователь=ann"});
        folder.Write("ternak.dat", Events({"20;;;0;Своё;20.03.2025;Да"}));
        // Called from the sync's thread as well, which WindowQueue allows: Post() takes the
        // queue's lock.
        environment.postToWindow = [this](std::function<void()> task) {
            window.Post(std::move(task));
        };
        environment.syncEvents = [this](const DateContext& dates) {
            // Counted before the wait and the failure below, so an attempt that is held back or
            // fails counts too.
            ++syncs;
            // A default-made future has no state, and waiting on it is undefined, hence the check.
            // Tests that do not set `hold` run straight through.
            if (hold.valid()) {
                hold.wait();
            }
            if (serverDown) {
                // The two arguments are the details that the failure message shows to the user.
                throw Error(MessageId::ServerUnreachable, {"dav.example:443", "timed out"});
            }
            return sync::SyncFolder(folder.Path(""), {dates, "work"},
                                    [this](const SyncSettings& settings) {
                                        // Written on the sync's thread. Tests read it only after
                                        // SyncEnds(), when the queue's lock has put the write
                                        // before the read.
                                        openedFor = settings;
                                        return std::make_unique<MemoryCalendarView>(server);
                                    });
        };
        environment.storePassword = [this](const std::string& address, const std::string& user,
                                           const std::string& password) {
            if (keyringMissing) {
                // Thrown before anything is recorded, so `stored` stays empty when the keyring is
                // missing.
                throw Error(MessageId::PasswordNotStored, {"no Secret Service"});
            }
            stored.push_back(address + " " + user + " " + password);
        };
    }

    // A sync that still runs uses the server and the queue below: the program goes first.
    ~ProgramSyncTest() override { EndProgram(); }

    // The sync's outcome reaches the window, and the window handles it.
    void SyncEnds() { ASSERT_TRUE(window.RunNext()) << "no sync ended"; }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Row 0 is the header, so the events begin at row 1.
        for (int row = 1; row < Program().Table().RowCount(); ++row) {
            names.push_back(Program().Table().Cells(ColName, row));
        }
        return names;
    }

    // Looks for a whole line in the text of every object, so a test need not know under which path
    // the program stored its event.
    bool ServerHas(const std::string& line) const {
        return std::ranges::any_of(server.Objects(), [&](const auto& object) {
            return HasLine(object.second.text, line);
        });
    }

    // Started, the start-up sync ended and what the screen saw until then forgotten.
    program::ReminderProgram& Running() {
        Started();
        SyncEnds();
        // Dropping the start-up update's message lets a test count from zero; `syncs` is not reset
        // and stays at 1.
        screen.calls.clear();
        screen.messages.clear();
        return Program();
    }

    // This and the members below are destroyed before the base class, which provides the program.
    // That is why the destructor ends the program itself: a sync still running would otherwise use
    // a dead queue.
    WindowQueue window;
    MemoryCalendar server;
    // Atomic, like `serverDown`, because the sync's thread uses both while the test's thread reads
    // or sets them.
    std::atomic<int> syncs = 0;
    std::atomic<bool> serverDown = false;
    // Holds a sync back until its promise is fulfilled. It is not guarded by a lock, so set it
    // only while no sync runs.
    std::shared_future<void> hold;
    // The settings with which the calendar was last opened; empty until a sync gets that far.
    std::optional<SyncSettings> openedFor;
    bool keyringMissing = false;
    // One entry for each password kept: address, user and password joined by spaces.
    std::vector<std::string> stored;
};

TEST_F(ProgramSyncTest, StartUpSyncsFirstAndUpdatesWhenTheSyncEnds) {
    server.Put("/calendar/a.ics", Event("a", "С сервера"));
    program::ReminderProgram& program = Program();
    program.Start();
    EXPECT_EQ(screen.Count("message"), 0) << "the update waits for the sync";

    SyncEnds();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Своё", "С сервера"}));
    EXPECT_TRUE(ServerHas("SUMMARY:Своё"));
    EXPECT_EQ(screen.messages, std::vector{UpdateMessage}) << "updated after the sync, quietly";
    EXPECT_EQ(openedFor->user, "ann");
    // The sync leaves this file beside the events; the next test expects it to be absent when
    // nothing synced.
    EXPECT_TRUE(IsRegularFile(folder.Path("ternak.sync")));
}

TEST_F(ProgramSyncTest, WithoutAnAddressNothingSyncsAndTheUpdateComesAtOnce) {
    // Writes over the fixture's settings, so the program starts with no address.
    WriteSettings();
    Program().Start();
    Program().HourPassed();
    EXPECT_EQ(syncs, 0);
    // One message from the start and one from the hour: both updates ran at once, without waiting
    // for the queue.
    EXPECT_EQ(screen.messages, (std::vector{UpdateMessage, UpdateMessage}));
    EXPECT_TRUE(window.Empty());
    EXPECT_FALSE(IsRegularFile(folder.Path("ternak.sync")));
}

TEST_F(ProgramSyncTest, HourlySyncComesBeforeTheUpdate) {
    program::ReminderProgram& program = Running();
    server.Put("/calendar/b.ics", Event("b", "Новое"));
    program.HourPassed();
    EXPECT_EQ(screen.Count("message"), 0);
    SyncEnds();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Своё", "Новое"}));
    EXPECT_EQ(screen.messages, std::vector{UpdateMessage});
    // The start-up sync and the hourly one.
    EXPECT_EQ(syncs, 2);
}

TEST_F(ProgramSyncTest, AFailureIsToldOnceUntilASyncGoesThrough) {
    serverDown = true;
    Started();
    SyncEnds();
    ASSERT_EQ(screen.messages.size(), 2u) << "the failure, then the update all the same";
    EXPECT_EQ(screen.messages[0],
              "Синхронизация не удалась: " +
                  MessageText({MessageId::ServerUnreachable, {"dav.example:443", "timed out"}},
                              Language::Russian) +
                  ".\nНапоминания работают по событиям этого компьютера; следующая попытка — "
                  "через час.");
    EXPECT_EQ(screen.messages[1], UpdateMessage);

    // Lets one hour pass with its sync and returns what was told. A lone update message means
    // silence about the sync; two messages mean that a failure was told as well.
    const auto messagesAfterAnHour = [this] {
        screen.messages.clear();
        Program().HourPassed();
        SyncEnds();
        return screen.messages;
    };
    EXPECT_EQ(messagesAfterAnHour(), std::vector{UpdateMessage}) << "the same failure again";
    // Going through once resets the memory of the failure, which is why the next failure is told
    // again: the three calls give 1, 1 and 2 messages.
    serverDown = false;
    EXPECT_EQ(messagesAfterAnHour(), std::vector{UpdateMessage}) << "a sync that went through";
    serverDown = true;
    EXPECT_EQ(messagesAfterAnHour().size(), 2u) << "failing anew is news";

    // The user who asks is always told.
    screen.messages.clear();
    Program().SyncChosen();
    SyncEnds();
    // Only the failure: no events changed, so unlike the hourly sync this one is not followed by
    // an update.
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_TRUE(screen.messages[0].starts_with("Синхронизация не удалась: "));
    EXPECT_EQ(Names(), std::vector<std::string>{"Своё"});
}

TEST_F(ProgramSyncTest, TheSaveSendsTheEventsAfterwards) {
    program::ReminderProgram& program = Running();
    program.CellTextWritten(1, ColName, "Правка");
    program.EditFinished(1, 1);
    program.Save();
    SyncEnds();
    EXPECT_TRUE(ServerHas("SUMMARY:Правка"));
    // The old name must be gone too: the save changed the event on the server and did not add a
    // second one beside it.
    EXPECT_FALSE(ServerHas("SUMMARY:Своё"));
    EXPECT_TRUE(screen.messages.empty()) << "a sync after a save goes quietly";
}

TEST_F(ProgramSyncTest, SyncChosenTellsWhatWasDone) {
    program::ReminderProgram& program = Running();
    // A weekly event cannot be a row of the table. It is left alone and counted in the report's
    // last line, while the plain event put next is the one received.
    server.Put("/calendar/w.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:w\r\n"
                                  "DTSTART;VALUE=DATE:20250317\r\nRRULE:FREQ=WEEKLY\r\n"
                                  "SUMMARY:Бассейн\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    server.Put("/calendar/c.ics", Event("c", "Третье"));
    program.SyncChosen();
    SyncEnds();
    ASSERT_EQ(screen.messages.size(), 2u);
    EXPECT_EQ(screen.messages[0],
              "Синхронизация завершена: отправлено 0, получено 1, удалено 0, конфликтов 0.\n"
              "События на сервере, которые не могут быть строками таблицы, оставлены без "
              "изменений: 1.");
    EXPECT_EQ(screen.messages[1], UpdateMessage) << "the events changed: the desktop follows";
}

TEST_F(ProgramSyncTest, UnsavedEditsStayAndTheSaveAsksWhichEventsToKeep) {
    program::ReminderProgram& program = Running();
    program.CellTextWritten(1, ColName, "Правка");
    program.EditFinished(1, 1);
    // Now the two sides differ: the window holds the unsaved "Правка", and the server has an event
    // the window does not know.
    server.Put("/calendar/d.ics", Event("d", "С телефона"));
    program.SyncChosen();
    SyncEnds();
    EXPECT_EQ(Names(), std::vector<std::string>{"Правка"});
    ASSERT_FALSE(screen.messages.empty());
    EXPECT_TRUE(screen.messages[0].ends_with(
        "\nВ окне есть несохранённые изменения: полученные события записаны в файл событий, и при "
        "записи программа спросит, какие события оставить."));
    // The received event went into the file although the table stayed as it was, so the file is
    // now newer than the window.
    EXPECT_NE(ReadWholeFile(folder.Path("ternak.dat")).find("С телефона"), std::string::npos);

    // Answering no gives up the window's edit: the table takes the file's events, where the first
    // one still has its old name "Своё" because the edit was never saved.
    screen.answerYes = false;
    program.Save();
    EXPECT_EQ(screen.Count("ask"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Своё", "С телефона"}));
}

TEST_F(ProgramSyncTest, WhatIsAskedWhileASyncRunsComesInOneMoreSync) {
    program::ReminderProgram& program = Running();
    std::promise<void> release;
    // The next sync stops at this future, which keeps it running while the test asks for more.
    hold = release.get_future().share();
    program.SyncChosen();
    EXPECT_TRUE(program.Syncing());
    program.HourPassed();
    program.SyncChosen();
    // A fulfilled future stays ready, so the second sync passes the same wait without stopping.
    release.set_value();
    // Handling the first outcome also starts the sync that was asked for meanwhile; the hour and
    // the menu share that one.
    SyncEnds();
    EXPECT_EQ(screen.Count("message"), 1) << "the first sync's report";
    SyncEnds();
    EXPECT_FALSE(program.Syncing());
    EXPECT_EQ(syncs, 3) << "start-up's, the first asked for, one for the rest";
    // One report from the first sync, then the report of the second and the update that the hour
    // had asked for.
    EXPECT_EQ(screen.messages.size(), 3u) << "the second sync told and the update after it";
    EXPECT_TRUE(window.Empty());
}

TEST_F(ProgramSyncTest, TheProgramMayEndWhileASyncRuns) {
    Running();
    std::promise<void> release;
    hold = release.get_future().share();
    Program().SyncChosen();
    // EndProgram() waits for the running sync and so blocks the test's thread; the release has to
    // come from another one. The pause gives the wait time to begin.
    std::thread later([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    EndProgram();
    // Joined before `release` goes out of scope, since the thread holds a reference to it.
    later.join();
    // The sync's outcome was posted before the program went: it finds nobody.
    ASSERT_TRUE(window.RunNext());
    EXPECT_TRUE(screen.messages.empty());
}

TEST_F(ProgramSyncTest, SyncChosenWithoutAnAddressOpensTheDialog) {
    WriteSettings();
    Started();
    Program().SyncChosen();
    // With no address there is nothing to sync with, so the menu item offers the dialog with empty
    // fields.
    EXPECT_EQ(screen.syncSettingsOffered, std::vector{SyncDialogValues{}});
    EXPECT_EQ(syncs, 0);
    EXPECT_EQ(ReadSyncSettings(folder.Path("")), SyncSettings{});
}

TEST_F(ProgramSyncTest, TheDialogKeepsTheAddressAndUserAndTheKeyringThePassword) {
    WriteSettings({"[Синхронизация]", "Адрес=https://old.example/", "Пользователь=ann",
                   "Сертификат=/etc/old.pem"});
    Running();
    // The spaces around the address must be cut off: the settings and the keyring entry below hold
    // it without them.
    screen.syncChoice = SyncDialogValues{" " + std::string(Address) + " ", "bob", "секрет"};
    Program().SyncSettingsChosen();
    // The dialog is offered the kept address and user but no password.
    const SyncDialogValues offered{"https://old.example/", "ann", ""};
    EXPECT_EQ(screen.syncSettingsOffered, std::vector{offered});
    EXPECT_EQ(ReadSyncSettings(folder.Path("")), (SyncSettings{std::string(Address), "bob", ""}))
        << "a certificate belongs to the server it was given for";
    // The password is kept under the new address and user, not under those the dialog opened with.
    EXPECT_EQ(stored, std::vector<std::string>{std::string(Address) + " bob секрет"});
    // Accepting the dialog starts a sync at once, without a separate request.
    SyncEnds();
    EXPECT_EQ(openedFor->address, Address);
    ASSERT_FALSE(screen.messages.empty());
    EXPECT_TRUE(screen.messages.front().starts_with("Синхронизация завершена: "));
    // The settings file is plain text, so the password must not appear in it.
    EXPECT_EQ(ReadWholeFile(folder.Path("ternak.ini")).find("секрет"), std::string::npos);
}

TEST_F(ProgramSyncTest, AnAddressWithALineBreakIsReportedAndNothingKeptOrSynced) {
    Running();
    const std::string before = ReadWholeFile(folder.Path("ternak.ini"));
    // Written as it stands, this value would end its own line and open a section with an entry of
    // its own in the settings file. The program must refuse it before it writes.
    screen.syncChoice =
        SyncDialogValues{"https://dav.example/\n[Настройки]\nИмя файла=x", "ann", "pw"};
    Program().SyncSettingsChosen();
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_NE(screen.reports[0].find(
                  MessageText({MessageId::LineBreakInSyncSetting, {}}, Language::Russian)),
              std::string::npos);
    // The whole file is compared, so even a partly written change would show.
    EXPECT_EQ(ReadWholeFile(folder.Path("ternak.ini")), before);
    EXPECT_TRUE(stored.empty());
    EXPECT_FALSE(Program().Syncing());
    EXPECT_EQ(syncs, 1) << "the start-up sync alone";
}

// Each case gives the dialog one answer and states what must be kept, stored and told and how many
// syncs follow.
TEST_F(ProgramSyncTest, TheDialogsOtherAnswers) {
    struct Case {
        std::string name;
        std::optional<SyncDialogValues> choice;
        bool keyringMissing;
        SyncSettings settingsAfter;
        std::vector<std::string> stored;
        int syncs;
        std::vector<std::string> messagesBeforeTheSync;
    };
    const SyncSettings before{std::string(Address), "ann", "/etc/ca.pem"};
    const std::string noKeyring =
        MessageText({MessageId::PasswordNotStored, {"no Secret Service"}}, Language::Russian);
    const std::vector<Case> cases = {
        {"cancelled", std::nullopt, false, before, {}, 0, {}},
        {"no password typed: the kept one stays",
         SyncDialogValues{std::string(Address), "ann", ""},
         false,
         before,
         {},
         1,
         {}},
        {"no keyring: said, and the sync goes on",
         SyncDialogValues{std::string(Address), "ann", "pw"},
         true,
         before,
         {},
         1,
         {noKeyring}},
        {"no address: sync is off",
         SyncDialogValues{"", "ann", "pw"},
         false,
         SyncSettings{"", "ann", ""},
         {},
         0,
         {}},
    };
    // One program serves all the cases, so the loop puts back everything that an earlier case may
    // have changed.
    Running();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteSyncSettings(folder.Path(""), before);
        screen.messages.clear();
        screen.syncChoice = test.choice;
        keyringMissing = test.keyringMissing;
        stored.clear();
        // No sync is running at this point, as each case ends with its sync handled, so the count
        // belongs to this case alone.
        syncs = 0;
        Program().SyncSettingsChosen();
        EXPECT_EQ(ReadSyncSettings(folder.Path("")), test.settingsAfter);
        EXPECT_EQ(stored, test.stored);
        // The sync's outcome still waits in the queue, so these are only the messages that the
        // dialog's answer caused.
        EXPECT_EQ(screen.messages, test.messagesBeforeTheSync);
        // SyncEnds() waits up to ten seconds and fails when nothing comes, so it is called only
        // where a sync is due.
        if (test.syncs > 0) {
            SyncEnds();
            EXPECT_TRUE(screen.messages.back().starts_with("Синхронизация завершена: "));
        }
        EXPECT_EQ(syncs, test.syncs);
        EXPECT_TRUE(window.Empty());
    }
}

} // namespace
} // namespace ternak::testing
