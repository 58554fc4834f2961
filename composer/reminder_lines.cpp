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
    if (count_ == SlotCount) {
        return;
    }
    if (maxLength < ShortestWrapLength) {
        Store(std::string(text));
        return;
    }
    const auto limit = static_cast<std::size_t>(maxLength);
    // The line to split is prefix followed by rest. Only its first limit bytes are copied, and
    // the splitting stops with the last slot, so a name of megabytes costs what fits.
    std::string_view prefix;
    std::string_view rest = text;
    while (prefix.size() + rest.size() > limit) {
        if (count_ == SlotCount) {
            return;
        }
        std::string line(prefix);
        line += rest.substr(0, limit - prefix.size());
        line.resize(HeadLength(line, limit));
        rest.remove_prefix(line.size() - prefix.size());
        Store(std::move(line));
        prefix = ContinuationPrefix;
    }
    std::string line(prefix);
    line += rest;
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
