/*
 * Builds UIDs by hashing cells; one object must serve a whole pass, since it counts the repeats.
 */
#include "calendar/event_uids.h"

#include "common/content_hash.h"

namespace ternak {

std::string EventUids::operator()(const EventTable& table, int row) {
    std::string content;
    for (const EventColumn column : {ColDay, ColMonth, ColYear, ColName}) {
        content += table.Cells(column, row);
        // The separator keeps day 1, month 12 apart from day 11, month 2.
        content += '\x1f';
    }
    const int seen = ++seen_[content];
    std::string uid = ContentHash(content);
    if (seen > 1) {
        uid.append("-").append(std::to_string(seen));
    }
    return uid.append("@ternak");
}

} // namespace ternak
