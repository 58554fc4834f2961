#include "composer/reminder_lines.h"

#include <cstddef>
#include <utility>

namespace ternak {
namespace {

// The two blanks that begin a continuation line; they are never split points.
constexpr std::string_view ContinuationPrefix = "  ";
constexpr int ShortestWrapLength = 3;

// How many bytes of line go onto the current line: up to and including the last blank at
// positions limit down to 3 (counted from 1), else limit bytes.
std::size_t HeadLength(const std::string& line, std::size_t limit) {
    for (std::size_t position = limit; position >= ShortestWrapLength; --position) {
        if (line[position - 1] == ' ') {
            return position;
        }
    }
    return limit;
}

} // namespace

void ReminderLines::Clear() {
    for (std::string& slot : slots_) {
        slot.clear();
    }
    count_ = 0;
}

void ReminderLines::AddReminderLine(std::string_view text, int maxLength) {
    if (maxLength < ShortestWrapLength) {
        Store(std::string(text));
        return;
    }
    const auto limit = static_cast<std::size_t>(maxLength);
    std::string line(text);
    while (line.size() > limit) {
        const std::size_t head = HeadLength(line, limit);
        Store(line.substr(0, head));
        line = std::string(ContinuationPrefix) + line.substr(head);
    }
    Store(std::move(line));
}

void ReminderLines::Store(std::string line) {
    if (count_ == SlotCount) {
        return;
    }
    slots_[static_cast<std::size_t>(count_)] = std::move(line);
    ++count_;
}

} // namespace ternak
