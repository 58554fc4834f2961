#include "sync/calendar_sync.h"

#include "calendar/event_uids.h"
#include "calendar/icalendar_reader.h"
#include "calendar/icalendar_writer.h"
#include "events/normalize.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace ternak::sync {
namespace {

// A sync that keeps finding the server changed under its writes gives up after so many rounds;
// the next sync goes on from there.
constexpr int MostRounds = 3;

// What the server's object became: the row it holds, or why no row can.
struct RemoteItem {
    ObjectVersion version;
    std::string uid;
    std::optional<RowCells> row;
    std::optional<SkippedEvent> skipped;
};

// The server's side of a round: the objects changed or new since the state, and those gone.
struct RemoteView {
    std::map<std::string, RemoteItem> changed;
    std::set<std::string> removed;
    std::string syncToken;
};

// A named row of the table, matched at most once.
struct LocalRow {
    int row;
    RowCells cells;
    bool matched = false;
};

class Round {
public:
    Round(EventTable& table, SyncState& state, RemoteCalendar& remote, const SyncContext& context,
          SyncReport& report)
        : table_(table), state_(state), remote_(remote), context_(context), report_(report) {}

    // Tells whether an object was found newer than the version read: another round follows.
    bool Run() {
        const RemoteView view = ReadRemote();
        CollectLocalRows();
        std::vector<SyncedEvent> kept;
        for (const SyncedEvent& base : state_.events) {
            MergeBase(base, view, kept);
        }
        for (const auto& [href, item] : view.changed) {
            if (!known_.contains(href)) {
                MergeNewRemote(item, kept);
            }
        }
        for (LocalRow& local : locals_) {
            if (!local.matched) {
                CreateRemote(local.cells, kept);
            }
        }
        for (const RowCells& cells : conflictCopies_) {
            CreateRemote(cells, kept);
        }
        if (view.syncToken != state_.syncToken || kept != state_.events) {
            report_.stateChanged = true;
        }
        // A token goes with the objects it counts from: after an outdated write the next round
        // asks from the old one again.
        if (!outdated_) {
            state_.syncToken = view.syncToken;
        }
        state_.events = std::move(kept);
        ApplyToTable();
        return outdated_;
    }

private:
    RemoteView ReadRemote() {
        for (const SyncedEvent& event : state_.events) {
            known_.emplace(event.href, event.etag);
        }
        RemoteView view;
        std::vector<ObjectVersion> changed;
        std::optional<Changes> changes;
        if (!state_.syncToken.empty()) {
            changes = remote_.ChangesSince(state_.syncToken);
        }
        if (changes) {
            changed = std::move(changes->changed);
            view.removed.insert(changes->removed.begin(), changes->removed.end());
            view.syncToken = std::move(changes->newToken);
        } else {
            Listing listing = remote_.ListAll();
            std::unordered_set<std::string> listed;
            for (const ObjectVersion& object : listing.objects) {
                listed.insert(object.href);
            }
            for (const auto& [href, etag] : known_) {
                if (!listed.contains(href)) {
                    view.removed.insert(href);
                }
            }
            changed = std::move(listing.objects);
            view.syncToken = std::move(listing.syncToken);
        }
        std::vector<std::string> wanted;
        for (const ObjectVersion& object : changed) {
            const auto known = known_.find(object.href);
            if (known == known_.end() || known->second != object.etag || object.etag.empty()) {
                wanted.push_back(object.href);
            }
        }
        std::set<std::string> fetched;
        for (const CalendarObject& object : remote_.Fetch(wanted)) {
            // A task or a journal entry is no business of the table's: what a listing leaves out.
            if (std::optional<RemoteItem> item = ItemOf(object)) {
                fetched.insert(object.href);
                view.changed.emplace(object.href, std::move(*item));
            }
        }
        // Removed between the listing and the fetch.
        for (const std::string& href : wanted) {
            if (!fetched.contains(href) && known_.contains(href)) {
                view.removed.insert(href);
            }
        }
        return view;
    }

    // What a row takes from the object; nothing for one that holds no event (a task).
    std::optional<RemoteItem> ItemOf(const CalendarObject& object) const {
        std::optional<EventObject> read =
            ReadEventObject(object.icalendar, object.href, context_.dates.today);
        if (!read) {
            return std::nullopt;
        }
        RemoteItem item{{object.href, object.etag}, std::move(read->uid), std::nullopt,
                        std::nullopt};
        if (const ObjectRow* row = std::get_if<ObjectRow>(&read->content)) {
            item.row = RowOfObject(*row, context_.dates);
            if (!item.row) {
                item.skipped = SkippedEvent{row->event.name, SkipReason::NoNextDateToday, {}};
            }
        } else {
            item.skipped = std::get<SkippedEvent>(read->content);
        }
        return item;
    }

    void CollectLocalRows() {
        locals_.clear();
        byKey_.clear();
        for (int row = 1; row < table_.RowCount(); ++row) {
            if (!table_.Cells(ColName, row).empty()) {
                locals_.push_back({row, CellsOfRow(table_, row)});
                byKey_.emplace(KeyOfRow(locals_.back().cells), locals_.size() - 1);
            }
        }
    }

    // The table's unmatched row with the cells' key, the one with the very cells first.
    LocalRow* MatchLocal(const RowCells& cells) {
        LocalRow* found = nullptr;
        const auto [first, last] = byKey_.equal_range(KeyOfRow(cells));
        for (auto at = first; at != last; ++at) {
            LocalRow& local = locals_[at->second];
            if (local.matched) {
                continue;
            }
            if (local.cells == cells) {
                found = &local;
                break;
            }
            if (found == nullptr) {
                found = &local;
            }
        }
        if (found != nullptr) {
            found->matched = true;
        }
        return found;
    }

    void MergeBase(const SyncedEvent& base, const RemoteView& view,
                   std::vector<SyncedEvent>& kept) {
        const auto changed = view.changed.find(base.href);
        const RemoteItem* item = changed != view.changed.end() ? &changed->second : nullptr;
        const bool gone = view.removed.contains(base.href) && item == nullptr;
        if (!base.row) {
            // An object no row held: only the server changes it.
            if (item != nullptr) {
                MergeNewRemote(*item, kept);
            } else if (!gone) {
                kept.push_back(base);
            }
            return;
        }
        LocalRow* local = MatchLocal(*base.row);
        const bool localChanged = local == nullptr || local->cells != *base.row;
        if (item == nullptr && !gone) {
            if (!localChanged) {
                kept.push_back(base);
            } else if (local == nullptr) {
                RemoveRemote(base, kept);
            } else {
                ReplaceRemote(base, *local, kept);
            }
            return;
        }
        if (gone) {
            if (!localChanged) {
                RemoveLocal(*local);
            } else if (local != nullptr) {
                // Changed here, removed there: it stays, and goes back to the server.
                local->matched = false;
            }
            return;
        }
        if (!item->row) {
            // The server's event no longer fits a row: it stays there, and the row here, if
            // changed, goes back as an event of its own.
            NoteUntouched(*item, kept);
            if (!localChanged) {
                RemoveLocal(*local);
            } else if (local != nullptr) {
                local->matched = false;
            }
            return;
        }
        kept.push_back({item->version.href, item->version.etag, item->uid, item->row});
        if (!localChanged || local == nullptr) {
            TakeRemote(*item->row, local);
        } else if (local->cells != *item->row) {
            TakeBoth(*item->row, *local);
        }
    }

    void MergeNewRemote(const RemoteItem& item, std::vector<SyncedEvent>& kept) {
        if (!item.row) {
            NoteUntouched(item, kept);
            return;
        }
        kept.push_back({item.version.href, item.version.etag, item.uid, item.row});
        LocalRow* local = MatchLocal(*item.row);
        if (local == nullptr) {
            TakeRemote(*item.row, nullptr);
        } else if (local->cells != *item.row) {
            TakeBoth(*item.row, *local);
        }
    }

    void NoteUntouched(const RemoteItem& item, std::vector<SyncedEvent>& kept) {
        kept.push_back({item.version.href, item.version.etag, item.uid, std::nullopt});
        if (item.skipped) {
            report_.skipped.push_back(*item.skipped);
        }
    }

    // The server's version takes the row's place, or comes as a new row.
    void TakeRemote(const RowCells& cells, const LocalRow* local) {
        if (local != nullptr && local->cells == cells) {
            return;
        }
        ++report_.received;
        if (local != nullptr) {
            replaced_[local->row] = cells;
        } else {
            added_.push_back(cells);
        }
    }

    // Both changed one event apart: the server's version takes the row's place, this side's
    // comes beside it under a marked name and goes to the server as an event of its own.
    void TakeBoth(const RowCells& remote, const LocalRow& local) {
        ++report_.conflicts;
        TakeRemote(remote, &local);
        RowCells copy = local.cells;
        copy[ColName] += " (" + (context_.machineName.empty() ? "копия" : context_.machineName) + ")";
        added_.push_back(copy);
        conflictCopies_.push_back(copy);
    }

    void RemoveLocal(const LocalRow& local) {
        ++report_.removed;
        deleted_.insert(local.row);
    }

    void RemoveRemote(const SyncedEvent& base, std::vector<SyncedEvent>& kept) {
        if (remote_.Remove(base.href, base.etag) == WriteOutcome::PreconditionFailed) {
            outdated_ = true;
            kept.push_back(base);
            return;
        }
        ++report_.removed;
    }

    void ReplaceRemote(const SyncedEvent& base, const LocalRow& local,
                       std::vector<SyncedEvent>& kept) {
        const WriteResult write =
            remote_.Replace(base.href, ObjectText(local.cells, base.uid), base.etag);
        if (write.outcome == WriteOutcome::PreconditionFailed) {
            outdated_ = true;
            kept.push_back(base);
            return;
        }
        ++report_.sent;
        kept.push_back({base.href, write.etag, base.uid, local.cells});
    }

    void CreateRemote(const RowCells& cells, std::vector<SyncedEvent>& kept) {
        const std::string uid = NewUid(cells);
        const WriteResult write = remote_.Create(ObjectName(uid), ObjectText(cells, uid));
        if (write.outcome == WriteOutcome::PreconditionFailed) {
            // Another machine made the same event meanwhile: the next round reads and matches it.
            outdated_ = true;
            return;
        }
        ++report_.sent;
        kept.push_back({write.href, write.etag, uid, cells});
    }

    // As export names the row, told apart from the UIDs the state holds.
    std::string NewUid(const RowCells& cells) {
        EventTable one;
        one.SetRowCount(2);
        SetRowCells(one, 1, cells);
        std::string uid = uids_(one, 1);
        while (UidTaken(uid)) {
            uid = uids_(one, 1);
        }
        return uid;
    }

    bool UidTaken(const std::string& uid) const {
        return std::any_of(state_.events.begin(), state_.events.end(),
                           [&](const SyncedEvent& event) { return event.uid == uid; });
    }

    std::string ObjectText(const RowCells& cells, const std::string& uid) const {
        EventTable one;
        one.SetRowCount(2);
        SetRowCells(one, 1, cells);
        return CalendarObjectOfRow(one, 1, context_.dates, uid);
    }

    void ApplyToTable() {
        if (replaced_.empty() && added_.empty() && deleted_.empty()) {
            return;
        }
        for (const auto& [row, cells] : replaced_) {
            SetRowCells(table_, row, cells);
        }
        for (auto row = deleted_.rbegin(); row != deleted_.rend(); ++row) {
            table_.DeleteRow(*row);
        }
        for (const RowCells& cells : added_) {
            const int row = table_.RowCount();
            table_.SetRowCount(row + 1);
            SetRowCells(table_, row, cells);
        }
        NormalizeEvents(table_, context_.dates);
        report_.tableChanged = true;
    }

    EventTable& table_;
    SyncState& state_;
    RemoteCalendar& remote_;
    const SyncContext& context_;
    SyncReport& report_;
    std::unordered_map<std::string, std::string> known_;
    std::vector<LocalRow> locals_;
    std::unordered_multimap<std::string, std::size_t> byKey_;
    std::map<int, RowCells> replaced_;
    std::set<int> deleted_;
    std::vector<RowCells> added_;
    std::vector<RowCells> conflictCopies_;
    EventUids uids_;
    bool outdated_ = false;
};

} // namespace

SyncReport SyncEvents(EventTable& table, SyncState& state, RemoteCalendar& remote,
                      const SyncContext& context) {
    SyncReport report;
    for (int round = 0; round < MostRounds; ++round) {
        if (!Round(table, state, remote, context, report).Run()) {
            break;
        }
    }
    report.untouched =
        static_cast<int>(std::count_if(state.events.begin(), state.events.end(),
                                       [](const SyncedEvent& event) { return !event.row; }));
    return report;
}

} // namespace ternak::sync
