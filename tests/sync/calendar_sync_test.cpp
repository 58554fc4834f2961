/*
 * Checks two-way event synchronisation by letting two machines, each with a table and a sync state
 * of its own, exchange events through one calendar server held in memory. A test typically fills
 * and normalises home's table, syncs, edits rows through AtRow, syncs again and compares the rows
 * of both tables. Machine::Sync hands table and state to SyncEvents, which updates them in place,
 * so a sync builds on the one before. The order of syncs matters: a change reaches the other
 * machine only when its maker syncs first and the other afterwards.
 */
#include "events/normalize.h"
#include "events/row_operations.h"
#include "events/table_builder.h"
#include "sync/calendar_sync.h"
#include "sync/memory_calendar.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace ternak::sync {
namespace {

using testing::EventRows;
using testing::MemoryCalendar;
using testing::ReferenceContext;
using testing::Rows;
using testing::TableOf;
using testing::Ymd;

// One computer with its own folder: its table and what its last sync left.
struct Machine {
    explicit Machine(std::string machineName, EventTable events = TableOf({}))
        : name(std::move(machineName)), table(std::move(events)) {}

    std::string name;
    EventTable table;
    // Belongs to this table and goes from one sync into the next; as first built it stands for a
    // machine that has never synced.
    SyncState state;

    // The name goes along because it marks the copy kept in a conflict, as in "Интернет (work)".
    SyncReport Sync(RemoteCalendar& server) {
        return SyncEvents(table, state, server, {ReferenceContext(), name});
    }
};

// Day, month, year, lead days, name, next date, and whether the event is open. Without a month it
// repeats monthly, so day 5 comes next on 05.04.2025; without only the year it repeats yearly, so
// 8 March comes next on 08.03.2026; with all three filled it happens once.
const Rows Events = {
    {"5", "", "", "3", "Интернет", "05.04.2025", "Да"},
    {"8", "3", "", "0", "День рождения: Ann", "08.03.2026", "Да"},
    {"1", "4", "2025", "2", "Налог", "01.04.2025", "Да"},
    {"20", "", "", "1", "Закрытое", "20.03.2025", "Нет"},
};

// Every test runs against a server that keeps sync tokens and one that lists its objects anew.
class CalendarSyncTest : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is true for the server with sync tokens, false for the one that lists anew.
    CalendarSyncTest() : server(GetParam()) {}

    // Both machines synced, once each, and the first once more: equal from then on.
    void SyncAll() {
        home.Sync(server);
        work.Sync(server);
        // Fetches what work sent a step earlier, such as an event that only work had.
        home.Sync(server);
    }

    MemoryCalendar server;
    Machine home{"home"};
    Machine work{"work"};
};

INSTANTIATE_TEST_SUITE_P(Servers, CalendarSyncTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tokens" : "Listing"; });

TEST_P(CalendarSyncTest, BringsAnEmptyMachineEveryRowAsItStands) {
    home.table = TableOf(Events);
    NormalizeEvents(home.table, ReferenceContext());
    const SyncReport sent = home.Sync(server);
    // The closed event is sent like the open ones.
    EXPECT_EQ(sent.sent, 4);
    EXPECT_FALSE(sent.tableChanged);
    EXPECT_EQ(server.Objects().size(), 4u);

    const SyncReport received = work.Sync(server);
    EXPECT_EQ(received.received, 4);
    EXPECT_EQ(received.sent, 0);
    EXPECT_EQ(EventRows(work.table), EventRows(home.table));
}

TEST_P(CalendarSyncTest, ASyncWithNothingNewAsksOnceAndChangesNothing) {
    home.table = TableOf(Events);
    NormalizeEvents(home.table, ReferenceContext());
    SyncAll();
    for (Machine* machine : {&home, &work}) {
        // Leaves the requests of SyncAll out of the count; with nothing new, a single request has
        // to do in either mode.
        server.requests = 0;
        const SyncState before = machine->state;
        const SyncReport report = machine->Sync(server);
        EXPECT_EQ(server.requests, 1) << machine->name;
        EXPECT_FALSE(report.tableChanged);
        EXPECT_FALSE(report.stateChanged);
        EXPECT_EQ(machine->state, before);
    }
}

// What one machine does to its first event, and what the other then holds.
struct Operation {
    const char* name;
    std::function<void(EventTable&)> apply;
};

// GoogleTest finds this by argument-dependent lookup and prints the operation's name in messages,
// where it would otherwise print the raw bytes of the object.
void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.name;
}

// Whether the server keeps tokens, whether the machine that made the events or the one that
// received them does the operation, and the operation.
class RowOperationTest : public ::testing::TestWithParam<std::tuple<bool, bool, Operation>> {};

TEST_P(RowOperationTest, ReachesTheOtherMachine) {
    const auto& [tokens, onReceiver, operation] = GetParam();
    MemoryCalendar server(tokens);
    Machine home{"home", TableOf(Events)};
    Machine work{"work"};
    NormalizeEvents(home.table, ReferenceContext());
    home.Sync(server);
    work.Sync(server);

    Machine& doer = onReceiver ? work : home;
    Machine& other = onReceiver ? home : work;
    operation.apply(doer.table);
    // Taken before the sync, so that the comparison below also catches a sync that alters the
    // doer's own rows.
    const Rows expected = EventRows(doer.table);
    doer.Sync(server);
    const SyncReport report = other.Sync(server);
    EXPECT_EQ(EventRows(other.table), expected);
    EXPECT_EQ(EventRows(doer.table), expected);
    EXPECT_EQ(report.conflicts, 0);
    // Equal from then on: another round changes nothing on either side.
    EXPECT_FALSE(doer.Sync(server).tableChanged);
    EXPECT_FALSE(other.Sync(server).tableChanged);
}

// Looks from row 1 on and stops at the first match, so apply may rename or delete the row it is
// given. FAIL leaves only this function: a missing row fails the test, but the test runs on.
void AtRow(EventTable& table, const char* name, const std::function<void(int)>& apply) {
    for (int row = 1; row < table.RowCount(); ++row) {
        if (table.Cells(ColName, row) == name) {
            apply(row);
            return;
        }
    }
    FAIL() << "no row " << name;
}

const Operation Operations[] = {
    {"done",
     [](EventTable& table) {
         AtRow(table, "Интернет", [&](int row) {
             // Needed by the call but not read: the test judges by the rows.
             bool changed = false;
             MarkEventDone(table, row, ReferenceContext(), changed);
         });
     }},
    {"close",
     [](EventTable& table) {
         AtRow(table, "Налог", [&](int row) {
             bool changed = false;
             CloseEvent(table, row, ReferenceContext(), changed);
         });
     }},
    {"reopen",
     [](EventTable& table) {
         AtRow(table, "Закрытое", [&](int row) {
             bool changed = false;
             ReopenEvent(table, row, ReferenceContext(), changed);
         });
     }},
    {"delete",
     [](EventTable& table) {
         AtRow(table, "Налог", [&](int row) {
             bool changed = false;
             DeleteEventRow(table, row, changed);
         });
     }},
    {"new date",
     [](EventTable& table) {
         AtRow(table, "Интернет", [&](int row) {
             // The callback ignores the date it is given and answers with 5 May 2025.
             ChangeNextDate(table, row, ReferenceContext(), [](Date) { return Ymd(2025, 5, 5); });
         });
     }},
    {"new lead",
     [](EventTable& table) {
         // Written straight into the cell with no finishing call, so the sync has to find the
         // change by itself from table and state.
         AtRow(table, "День рождения: Ann", [&](int row) { table.Cells(ColLeadDays, row) = "7"; });
     }},
    {"new name",
     [](EventTable& table) {
         AtRow(table, "Интернет", [&](int row) {
             table.Cells(ColName, row) = "Интернет и телефон";
             FinishRowEdit(table, row, ReferenceContext());
         });
     }},
    {"new day",
     [](EventTable& table) {
         AtRow(table, "Интернет", [&](int row) {
             table.Cells(ColDay, row) = "12";
             FinishDateEdit(table, row, ReferenceContext());
         });
     }},
    {"insert and name",
     [](EventTable& table) {
         // The new row becomes row 1, ahead of the others. Only a day is set, no month or year: a
         // monthly event on the 31st, which some months lack.
         InsertEventRow(table, 1);
         table.Cells(ColDay, 1) = "31";
         table.Cells(ColLeadDays, 1) = "0";
         table.Cells(ColName, 1) = "Новое";
         FinishDateEdit(table, 1, ReferenceContext());
     }},
};

INSTANTIATE_TEST_SUITE_P(Operations, RowOperationTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(),
                                            ::testing::ValuesIn(Operations)),
                         [](const auto& info) {
                             std::string name = std::get<2>(info.param).name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "new date" becomes new_date_OnReceiver_Tokens.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name + (std::get<1>(info.param) ? "_OnReceiver" : "_OnSender") +
                                    (std::get<0>(info.param) ? "_Tokens" : "_Listing");
                         });

TEST_P(CalendarSyncTest, KeepsAnEventRemovedOnOneSideThatTheOtherChanged) {
    home.table = TableOf(Events);
    NormalizeEvents(home.table, ReferenceContext());
    SyncAll();
    AtRow(home.table, "Налог", [&](int row) {
        bool changed = false;
        DeleteEventRow(home.table, row, changed);
    });
    AtRow(work.table, "Налог", [&](int row) { work.table.Cells(ColLeadDays, row) = "9"; });
    // Work syncs first, so home's deletion meets an object changed since home last saw it. The
    // change wins, and home gets the row back with 9 lead days.
    work.Sync(server);
    home.Sync(server);
    work.Sync(server);
    EXPECT_EQ(EventRows(home.table), EventRows(work.table));
    AtRow(home.table, "Налог",
          [&](int row) { EXPECT_EQ(home.table.Cells(ColLeadDays, row), "9"); });
}

TEST_P(CalendarSyncTest, KeepsBothVersionsOfAnEventBothSidesChangedApart) {
    home.table = TableOf(Events);
    NormalizeEvents(home.table, ReferenceContext());
    SyncAll();
    AtRow(home.table, "Интернет", [&](int row) { home.table.Cells(ColLeadDays, row) = "4"; });
    AtRow(work.table, "Интернет", [&](int row) { work.table.Cells(ColLeadDays, row) = "6"; });
    // Home comes first and finds the server as it last saw it, so there is no conflict yet. Work
    // then finds the event changed on both sides: home's version keeps the name, and work's
    // becomes an event of its own, "Интернет (work)".
    EXPECT_EQ(home.Sync(server).conflicts, 0);
    EXPECT_EQ(work.Sync(server).conflicts, 1);
    home.Sync(server);
    EXPECT_EQ(EventRows(home.table), EventRows(work.table));
    AtRow(home.table, "Интернет",
          [&](int row) { EXPECT_EQ(home.table.Cells(ColLeadDays, row), "4"); });
    AtRow(home.table, "Интернет (work)",
          [&](int row) { EXPECT_EQ(home.table.Cells(ColLeadDays, row), "6"); });
}

TEST_P(CalendarSyncTest, TakesTheSameChangeOnBothSidesAsOne) {
    home.table = TableOf(Events);
    NormalizeEvents(home.table, ReferenceContext());
    SyncAll();
    for (Machine* machine : {&home, &work}) {
        AtRow(machine->table, "Интернет", [&](int row) {
            bool changed = false;
            MarkEventDone(machine->table, row, ReferenceContext(), changed);
        });
    }
    home.Sync(server);
    // Both tables hold the same new row by now, and equal content is no conflict; the size below
    // shows that no copy was made.
    EXPECT_EQ(work.Sync(server).conflicts, 0);
    EXPECT_EQ(EventRows(home.table), EventRows(work.table));
    EXPECT_EQ(EventRows(home.table).size(), Events.size());
}

TEST_P(CalendarSyncTest, MatchesAnEventBothMachinesAddedBeforeTheirFirstSync) {
    // Neither machine has a state yet, so the shared event can be recognised only by what the row
    // holds. Taken as two, it would leave three objects on the server.
    home.table = TableOf({Events[0]});
    work.table = TableOf({Events[0], Events[1]});
    SyncAll();
    EXPECT_EQ(EventRows(home.table), EventRows(work.table));
    EXPECT_EQ(EventRows(home.table).size(), 2u);
    EXPECT_EQ(server.Objects().size(), 2u);
}

// A phone's birthday and a shared weekly meeting, written by other programs.
const char* const Birthday = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:phone-1\r\n"
                             "DTSTART;VALUE=DATE:19850308\r\nRRULE:FREQ=YEARLY\r\n"
                             "SUMMARY:Мама\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const char* const Weekly = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:phone-2\r\n"
                           "DTSTART;VALUE=DATE:20250317\r\nRRULE:FREQ=WEEKLY\r\n"
                           "SUMMARY:Планёрка\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// A task in the same collection, which a listing of events leaves out and a report of changes
// does not.
const char* const Task = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:phone-3\r\n"
                         "SUMMARY:Купить хлеб\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

TEST_P(CalendarSyncTest, TakesOtherProgramsEventsAsImportDoesAndLeavesTheRestAlone) {
    server.Put("/calendar/phone-1.ics", Birthday);
    server.Put("/calendar/phone-2.ics", Weekly);
    server.Put("/calendar/phone-3.ics", Task);
    const SyncReport report = home.Sync(server);
    // Three objects, three fates: the birthday becomes a row, the weekly meeting is reported with
    // its reason, and the task adds nothing to the skipped ones.
    EXPECT_EQ(report.received, 1);
    EXPECT_EQ(report.untouched, 1);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].reason, SkipReason::WeeklyRule);
    // DTSTART 19850308 with a yearly rule gives day 8, month 3 and no year; the next date is the
    // coming 8 March, not the one in 1985.
    EXPECT_EQ(EventRows(home.table), (Rows{{"8", "3", "", "0", "Мама", "08.03.2026", "Да"}}));
    // Taken as the table holds it: the next sync finds nothing changed on either side.
    const SyncReport again = home.Sync(server);
    EXPECT_FALSE(again.tableChanged);
    EXPECT_FALSE(again.stateChanged);
    EXPECT_EQ(again.sent, 0);

    // Done here moves the phone's event on under its own UID; the weekly one stays as it was.
    AtRow(home.table, "Мама", [&](int row) {
        bool changed = false;
        MarkEventDone(home.table, row, ReferenceContext(), changed);
    });
    EXPECT_EQ(home.Sync(server).sent, 1);
    // Still three: the done event was written over its own object and not added as a new one.
    EXPECT_EQ(server.Objects().size(), 3u);
    EXPECT_NE(server.Objects().at("/calendar/phone-1.ics").text.find("UID:phone-1"),
              std::string::npos);
    // Compared whole, since an object that gave no row must not be rewritten, not even in its line
    // ends.
    EXPECT_EQ(server.Objects().at("/calendar/phone-2.ics").text, Weekly);
    EXPECT_EQ(server.Objects().at("/calendar/phone-3.ics").text, Task);

    // Removed on the phone, removed here.
    server.Delete("/calendar/phone-1.ics");
    // Where the server keeps no tokens, the removal shows only in the object being absent from the
    // new listing.
    EXPECT_EQ(home.Sync(server).removed, 1);
    EXPECT_EQ(EventRows(home.table), Rows{});
}

TEST_P(CalendarSyncTest, MergesAgainWhenTheServerChangesUnderAWrite) {
    home.table = TableOf(Events);
    NormalizeEvents(home.table, ReferenceContext());
    SyncAll();
    AtRow(home.table, "Интернет", [&](int row) { home.table.Cells(ColLeadDays, row) = "4"; });
    AtRow(work.table, "Интернет", [&](int row) { work.table.Cells(ColLeadDays, row) = "6"; });
    // The work machine's write lands between home's reading and its writing.
    server.beforeWrite = [&] { work.Sync(server); };
    const SyncReport report = home.Sync(server);
    // Home's write rests on a version that work has just replaced, so home has to read again and
    // is the one to meet the conflict. When the syncs merely follow each other, the later machine
    // meets it.
    EXPECT_EQ(report.conflicts, 1);
    work.Sync(server);
    EXPECT_EQ(EventRows(home.table), EventRows(work.table));
    // The four events and the copy kept from the conflict.
    EXPECT_EQ(EventRows(home.table).size(), Events.size() + 1);
}

TEST_P(CalendarSyncTest, CarriesPastOneTimeEventsAndClosedOnesAsTheyStand) {
    // Not normalised first: the rows have to travel as written, the one-time event still open
    // though its date has passed, the closed one with its old date.
    home.table = TableOf({{"1", "2", "2025", "0", "Прошло", "01.02.2025", "Да"},
                          {"20", "", "", "1", "Закрытое", "20.03.2025", "Нет"}});
    home.Sync(server);
    const SyncReport report = work.Sync(server);
    EXPECT_EQ(report.received, 2);
    EXPECT_EQ(EventRows(work.table), EventRows(home.table));
}

} // namespace
} // namespace ternak::sync
