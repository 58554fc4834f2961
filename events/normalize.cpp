#include "events/normalize.h"

#include "events/occurrence.h"

#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

namespace ternak {
namespace {

void FillIn(EventTable& table, const DateContext& context) {
    const int last = table.RowCount() - 1;
    for (int row = 1; row <= last; ++row) {
        std::string& nextDate = table.Cells(ColNextDate, row);
        if (table.Cells(ColName, row).empty()) {
            nextDate = NamelessNextDate;
        } else if (Date unused; !TryParseDateText(nextDate, context.format, context.today, unused)) {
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
// Equal dates end in the order this walk gives. Dates are read only when a row is first
// compared, in the order of that walk, so a date that does not read fails at the same point
// with the same exchanges done before it.
class DateOrdering {
public:
    DateOrdering(EventTable& table, const DateContext& context)
        : table_(table), context_(context) {
        std::unordered_map<std::string, int> groupOfFlag;
        for (int row = 1; row < table.RowCount(); ++row) {
            const auto [it, added] =
                groupOfFlag.try_emplace(table.Cells(ColActive, row), static_cast<int>(groups_.size()));
            if (added) {
                groups_.emplace_back();
            }
            Group& group = groups_[static_cast<std::size_t>(it->second)];
            slotOfRow_.push_back({it->second, static_cast<int>(group.rows.size())});
            group.positions.push_back(row);
            group.rows.push_back(row);
            group.days.push_back(NotRead);
        }
    }

    void Run() {
        try {
            for (int row = table_.RowCount() - 1; row >= 1; --row) {
                const Slot slot = slotOfRow_[static_cast<std::size_t>(row - 1)];
                SortInto(groups_[static_cast<std::size_t>(slot.group)], slot.index);
            }
        } catch (...) {
            Apply();
            throw;
        }
        Apply();
    }

private:
    static constexpr int NotRead = INT_MIN;

    struct Group {
        std::vector<int> positions; // the table rows that hold this flag text, top-down
        std::vector<int> rows;      // the original row now at each of those positions
        std::vector<int> days;      // its next date, once read
    };
    struct Slot {
        int group;
        int index;
    };

    int DaysAt(Group& group, std::size_t k) {
        int& days = group.days[k];
        if (days == NotRead) {
            const Date date = ParseDateText(table_.Cells(ColNextDate, group.rows[k]),
                                            context_.format, context_.today);
            days = std::chrono::sys_days(date).time_since_epoch().count();
        }
        return days;
    }

    void SortInto(Group& group, int target) {
        const auto at = static_cast<std::size_t>(target);
        int latest = DaysAt(group, at);
        for (std::size_t k = 0; k < at; ++k) {
            if (DaysAt(group, k) > latest) {
                std::swap(group.rows[k], group.rows[at]);
                std::swap(group.days[k], group.days[at]);
                latest = group.days[at];
            }
        }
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
