#include "events/normalize.h"

#include "common/errors.h"
#include "events/next_date_text.h"
#include "events/occurrence.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace ternak {
namespace {

// A named row keeps a next date that reads as a date, unless it is the one rows without a name
// are held at: a row named after it was held there would otherwise stay at 1 January 1900.
bool HasOwnNextDate(const std::string& nextDate, const DateContext& context) {
    Date unused;
    return nextDate != NamelessNextDate &&
           TryParseDateText(nextDate, context.format, context.today, unused);
}

void FillIn(EventTable& table, const DateContext& context) {
    const int last = table.RowCount() - 1;
    for (int row = 1; row <= last; ++row) {
        std::string& nextDate = table.Cells(ColNextDate, row);
        if (table.Cells(ColName, row).empty()) {
            nextDate = NamelessNextDate;
        } else if (!HasOwnNextDate(nextDate, context)) {
            nextDate = FormatDateText(NextEventDate(table, row, true, "", context), context.format);
        }
        std::string& active = table.Cells(ColActive, row);
        if (active.empty()) {
            active = ActiveYes;
        }
    }
}

void MoveClosedDown(EventTable& table) {
    const auto closed = [&](int row) { return table.Cells(ColActive, row) == ActiveNo; };
    // Rows below `bottom` are all closed and stay so, so the search for the lowest open row
    // never has to start again from the end.
    int bottom = table.RowCount() - 1;
    const int last = table.RowCount() - 1;
    for (int row = 1; row <= last; ++row) {
        if (!closed(row)) {
            continue;
        }
        while (bottom > 1 && closed(bottom)) {
            --bottom;
        }
        if (bottom > 1 && bottom > row) {
            table.ExchangeRows(row, bottom);
        }
    }
}

// Orders the rows of each flag text by next date. For every position from the bottom up, the
// rows above it with the same flag are walked top-down, and each one whose date is later than
// the date now at the position is exchanged with it; the latest date thus ends at the position.
// Equal dates end in the order this walk gives. A group's dates are all read before its first
// walk, in the order that walk compares them; a date that does not read is raised after the walk
// has made the exchanges before it. Walks step over blocks of rows that hold no later date.
class DateOrdering {
public:
    DateOrdering(EventTable& table, const DateContext& context) : table_(table), context_(context) {
        std::unordered_map<std::string, int> groupOfFlag;
        for (int row = 1; row < table.RowCount(); ++row) {
            const auto [it, added] = groupOfFlag.try_emplace(table.Cells(ColActive, row),
                                                             static_cast<int>(groups_.size()));
            if (added) {
                groups_.emplace_back();
            }
            Group& group = groups_[static_cast<std::size_t>(it->second)];
            slotOfRow_.push_back({it->second, group.rows.size()});
            group.positions.push_back(row);
            group.rows.push_back(row);
        }
    }

    void Run() {
        try {
            for (int row = table_.RowCount() - 1; row >= 1; --row) {
                const Slot slot = slotOfRow_[static_cast<std::size_t>(row - 1)];
                Group& group = groups_[static_cast<std::size_t>(slot.group)];
                const bool firstWalk = slot.index + 1 == group.rows.size();
                const std::exception_ptr failure = firstWalk ? ReadDates(group) : nullptr;
                Walk(group, slot.index);
                if (failure) {
                    std::rethrow_exception(failure);
                }
            }
        } catch (...) {
            Apply();
            throw;
        }
        Apply();
    }

private:
    // Stands for the dates from an unreadable one on: earlier than any date, so never exchanged.
    static constexpr int NotRead = INT_MIN;
    static constexpr std::size_t BlockSize = 64;

    struct Group {
        std::vector<int> positions;   // the table rows that hold this flag text, top-down
        std::vector<int> rows;        // the original row now at each of those positions
        std::vector<int> days;        // its next date
        std::vector<int> blockLatest; // per block of BlockSize days: none still walked is later
    };
    struct Slot {
        int group;
        std::size_t index;
    };

    // Reads the dates of a group in the order its first walk compares them: the bottom row's,
    // then the others top-down. Gives the error of the first that does not read; that one and all
    // after it stay NotRead.
    std::exception_ptr ReadDates(Group& group) {
        group.days.assign(group.rows.size(), NotRead);
        const auto read = [&](std::size_t k) {
            const Date date = ParseNextDateText(table_.Cells(ColNextDate, group.rows[k]), context_);
            group.days[k] = std::chrono::sys_days(date).time_since_epoch().count();
        };
        std::exception_ptr failure;
        try {
            const std::size_t bottom = group.rows.size() - 1;
            read(bottom);
            for (std::size_t k = 0; k < bottom; ++k) {
                read(k);
            }
        } catch (const ConversionError&) {
            failure = std::current_exception();
        }
        group.blockLatest.resize((group.days.size() + BlockSize - 1) / BlockSize);
        for (std::size_t block = 0; block < group.blockLatest.size(); ++block) {
            UpdateBlock(group, block);
        }
        return failure;
    }

    static void UpdateBlock(Group& group, std::size_t block) {
        const auto first = group.days.begin() + static_cast<std::ptrdiff_t>(block * BlockSize);
        const auto last = first + static_cast<std::ptrdiff_t>(
                                      std::min(BlockSize, group.days.size() - block * BlockSize));
        group.blockLatest[block] = *std::max_element(first, last);
    }

    // A walk only puts earlier dates in place of later ones above `at`, and no walk reaches `at`
    // again, so every block's latest date stays an upper bound for what later walks compare. It
    // is taken anew for the blocks that were walked, to keep the skipping sharp.
    static void Walk(Group& group, std::size_t at) {
        int latest = group.days[at];
        int latestRow = group.rows[at];
        for (std::size_t block = 0; block * BlockSize < at; ++block) {
            if (group.blockLatest[block] <= latest) {
                continue;
            }
            const std::size_t end = std::min(at, (block + 1) * BlockSize);
            for (std::size_t k = block * BlockSize; k < end; ++k) {
                if (group.days[k] > latest) {
                    std::swap(group.days[k], latest);
                    std::swap(group.rows[k], latestRow);
                }
            }
            UpdateBlock(group, block);
        }
        group.days[at] = latest;
        group.rows[at] = latestRow;
    }

    void Apply() {
        std::vector<int> sourceRows(static_cast<std::size_t>(table_.RowCount()));
        sourceRows[0] = 0;
        for (const Group& group : groups_) {
            for (std::size_t k = 0; k < group.positions.size(); ++k) {
                sourceRows[static_cast<std::size_t>(group.positions[k])] = group.rows[k];
            }
        }
        table_.ReorderRows(sourceRows);
    }

    EventTable& table_;
    const DateContext& context_;
    std::vector<Group> groups_;
    std::vector<Slot> slotOfRow_;
};

} // namespace

void NormalizeEvents(EventTable& table, const DateContext& context) {
    FillIn(table, context);
    MoveClosedDown(table);
    DateOrdering(table, context).Run();
}

} // namespace ternak
