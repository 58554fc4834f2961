#pragma once

#include "events/event_table.h"

#include <map>
#include <string>

namespace ternak {

// The UIDs of a table's rows as export writes them: made from the row's day, month, year and
// name, so that an event keeps its UID from one export to the next however its next date and
// flag change. Rows alike in those four cells are told apart by their count in table order.
class EventUids {
public:
    std::string operator()(const EventTable& table, int row);

private:
    std::map<std::string, int> seen_;
};

} // namespace ternak
