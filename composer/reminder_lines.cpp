#include "composer/reminder_lines.h"

#include <cstddef>
#include <utility>

namespace ternak {
namespace {

// The two blanks that begin a continuation line; they are never split points.
constexpr std::string_view ContinuationPrefix = "  ";
constexpr int ShortestWrapLength = 3;
// A UTF-8 character is a lead byte and at most three continuation bytes.
constexpr std::size_t LongestCharacterTail = 3;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Moves a cut after `cut` bytes of rest that would fall inside a character back to the
// character's start, or past its end when the character comes first, so that every line
// takes at least one whole character even when a character is longer than the line.
std::size_t CutBetweenCharacters(std::string_view rest, std::size_t cut) {
    std::size_t start = cut;
    while (start > 0 && cut - start < LongestCharacterTail && IsContinuationByte(rest[start])) {
        --start;
    }
    if (start > 0) {
        return start;
    }
    std::size_t end = cut;
    while (end < rest.size() && end - cut < LongestCharacterTail && IsContinuationByte(rest[end])) {
        ++end;
    }
    return end;
}

// How many bytes of rest go onto a line that begins with prefix: up to and including the last
// blank at line positions limit down to 3 (counted from 1), else limit bytes of the line, moved
// off any character they would cut.
std::size_t TakenFromRest(std::string_view prefix, std::string_view rest, std::size_t limit) {
    const std::size_t cut = limit - prefix.size();
    for (std::size_t taken = cut; taken + prefix.size() >= ShortestWrapLength; --taken) {
        if (rest[taken - 1] == ' ') {
            return taken;
        }
    }
    return CutBetweenCharacters(rest, cut);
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
    // The line to split is prefix followed by rest. Only what goes onto a line is copied, and
    // the splitting stops with the last slot, so a name of megabytes costs what fits.
    std::string_view prefix;
    std::string_view rest = text;
    while (prefix.size() + rest.size() > limit) {
        if (count_ == SlotCount) {
            return;
        }
        const std::size_t taken = TakenFromRest(prefix, rest, limit);
        std::string line(prefix);
        line += rest.substr(0, taken);
        rest.remove_prefix(taken);
        Store(std::move(line));
        if (rest.empty()) {
            // A character longer than the line took the rest with it.
            return;
        }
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
