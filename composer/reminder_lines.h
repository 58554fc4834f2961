#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ternak {

// The lines one update cycle draws: up to 100 slots, filled in order without gaps.
class ReminderLines {
public:
    static constexpr int SlotCount = 100;

    // Empties every slot.
    void Clear();

    // Appends one reminder wrapped at maxLength bytes: a line is split after its last blank
    // from byte maxLength down to byte 3, or cut at maxLength bytes when there is none, and
    // every continuation line starts with two blanks. A cut never falls inside a UTF-8
    // character: it moves back to the character's start, or past its end when the character
    // alone is longer than the room on a continuation line.
    // A maxLength below 3 keeps a longer text whole on one line, since a continuation could
    // never get shorter than the text it came from. Lines beyond the last slot are dropped.
    void AddReminderLine(std::string_view text, int maxLength);

    int LineCount() const { return count_; }
    // The filled slots, slot 1 first.
    std::span<const std::string> Lines() const {
        return std::span(slots_).first(static_cast<std::size_t>(count_));
    }

private:
    void Store(std::string line);

    std::array<std::string, SlotCount> slots_;
    int count_ = 0;
};

} // namespace ternak
