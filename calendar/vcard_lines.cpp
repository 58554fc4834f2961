/*
 * Turns raw vCard text into parsed content lines in stages: physical lines, then logical lines
 * with folds and soft breaks joined, then name, parameters and value. Joining must know whether a
 * line is quoted-printable before it is complete, so LogicalLine watches the head while it grows;
 * the decoding itself waits until the parameters are split. Values leave SplitVCardLines with
 * their backslash escapes intact, because VCardComponents has to tell an escaped ";" from a
 * separator before UnescapeVCardText takes the backslashes away.
 */
#include "calendar/vcard_lines.h"

#include "calendar/capitals.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace ternak {
namespace {

// The physical lines, without their ends.
std::vector<std::string_view> PhysicalLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end;
        // "\r\n" is taken as one line end because both tests run in this order; a lone "\r" or
        // "\n" ends a line too. An empty line between two ends is kept as an empty view.
        if (start < text.size() && text[start] == '\r') {
            ++start;
        }
        if (start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

// A logical line as it grows from folded ones, with what its head (up to its first ":") says of
// the encoding kept up to date on the way: each added piece is looked at once, however long a
// run of soft breaks grows the head.
class LogicalLine {
public:
    explicit LogicalLine(std::string_view first) { Add(first); }

    void Add(std::string_view piece) {
        text_ += piece;
        ReadHead();
    }

    // Joins the next physical line after a quoted-printable soft break: its "=" goes.
    bool EndsWithSoftBreak() const { return quotedPrintable_ && text_.ends_with('='); }
    void DropSoftBreak() {
        // The "=" may already count as read head. Without pulling headRead_ back, the search after
        // the next Add would start one character late and could miss a ":" that opens the new
        // piece.
        text_.pop_back();
        headRead_ = std::min(headRead_, text_.size());
    }

    // Leaves the object without its text, so Unfold replaces it or finishes right after.
    std::string Take() { return std::move(text_); }

private:
    static constexpr std::string_view Marker = "QUOTED-PRINTABLE";

    void ReadHead() {
        if (headEnded_) {
            return;
        }
        const std::size_t colon = text_.find(':', headRead_);
        // npos is the largest size, so without a ":" the whole text so far is head.
        const std::size_t end = std::min(colon, text_.size());
        // The marker may begin in what was read before.
        const std::size_t from = headRead_ >= Marker.size() ? headRead_ - (Marker.size() - 1) : 0;
        // Once found, the marker stays found. The search backs up 15 characters, one less than the
        // marker's 16, so that a marker cut in two by a fold is still seen: with 20 characters
        // read it starts again at 5.
        quotedPrintable_ = quotedPrintable_ ||
                           Capitals(std::string_view(text_).substr(from, end - from)).find(Marker) !=
                               std::string::npos;
        headRead_ = end;
        headEnded_ = colon != std::string::npos;
    }

    std::string text_;
    // How much of text_ has been searched for the ":"; at most text_.size().
    std::size_t headRead_ = 0;
    bool headEnded_ = false;
    bool quotedPrintable_ = false;
};

// The logical lines: folded lines joined again.
std::vector<std::string> Unfold(std::string_view text) {
    std::vector<std::string> lines;
    std::optional<LogicalLine> current;
    for (const std::string_view line : PhysicalLines(text)) {
        if (current && !line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            current->Add(line.substr(1));
        } else if (current && current->EndsWithSoftBreak()) {
            // The "=" has to go before the next piece is added: "=D0=" followed by "=9F" must
            // become "=D0=9F", not "=D0==9F".
            current->DropSoftBreak();
            current->Add(line);
        } else {
            if (current) {
                lines.push_back(current->Take());
            }
            // An empty line also lands here and becomes an empty logical line, which
            // SplitVCardLines drops for want of a ":".
            current.emplace(line);
        }
    }
    if (current) {
        lines.push_back(current->Take());
    }
    return lines;
}

// "=XX" is the byte XX; an "=" that starts no such pair stays as it is.
std::string DecodeQuotedPrintable(std::string_view value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        unsigned char byte = 0;
        const char* const pair = value.data() + i + 1;
        // Both digits must lie inside the value, and from_chars must use both: "=41" gives "A",
        // while "=4G" and a final "=4" are copied unchanged. Hex digits of either case are read.
        if (value[i] == '=' && i + 2 < value.size() &&
            std::from_chars(pair, pair + 2, byte, 16).ptr == pair + 2) {
            bytes += static_cast<char>(byte);
            i += 2;
        } else {
            bytes += value[i];
        }
    }
    return bytes;
}

// The ":" that ends the name and parameters: the first one outside a quoted parameter value.
std::size_t ValueColon(std::string_view line) {
    // A quote that is not closed hides each later ":", so such a line counts as having none.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string VCardLine::Parameter(std::string_view wanted) const {
    const std::string key = Capitals(wanted);
    // The first parameter of that name wins; later ones are not looked at.
    for (const std::string& parameter : parameters) {
        const std::size_t equals = parameter.find('=');
        if (equals == std::string::npos) {
            // vCard 2.1 names some values alone: "QUOTED-PRINTABLE" is ENCODING's.
            if (key == "ENCODING" && Capitals(parameter) == "QUOTED-PRINTABLE") {
                return "QUOTED-PRINTABLE";
            }
        } else if (Capitals(std::string_view(parameter).substr(0, equals)) == key) {
            std::string value = parameter.substr(equals + 1);
            // The size test keeps a lone quote from being taken as both the opening and the
            // closing one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

std::vector<VCardLine> SplitVCardLines(std::string_view text) {
    std::vector<VCardLine> result;
    for (const std::string& line : Unfold(text)) {
        const std::size_t colon = ValueColon(line);
        if (colon == std::string_view::npos) {
            continue;
        }
        VCardLine parsed;
        const std::string_view head = std::string_view(line).substr(0, colon);
        // Without a ";" the name is the whole head and the parameter loop below does not run.
        std::size_t end = std::min(head.find(';'), head.size());
        std::string_view name = head.substr(0, end);
        // The group goes with its dot: "item1.BDAY" becomes "BDAY".
        if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
            name.remove_prefix(dot + 1);
        }
        parsed.name = Capitals(name);
        while (end < head.size()) {
            // end stands on the ";" before a parameter. In "BDAY;VALUE=date;ALTID=1" it is 4 and
            // next is 15, which gives "VALUE=date"; the following round runs to the head's end.
            const std::size_t next = std::min(head.find(';', end + 1), head.size());
            parsed.parameters.emplace_back(head.substr(end + 1, next - end - 1));
            end = next;
        }
        parsed.value = line.substr(colon + 1);
        // Parameter reads parsed.parameters, so this can only come after the loop that fills them.
        if (Capitals(parsed.Parameter("ENCODING")) == "QUOTED-PRINTABLE") {
            parsed.value = DecodeQuotedPrintable(parsed.value);
        }
        result.push_back(std::move(parsed));
    }
    return result;
}

std::string UnescapeVCardText(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The backslash goes whatever follows it; one at the very end has nothing to escape and is
        // kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            text += value[i] == 'n' || value[i] == 'N' ? '\n' : value[i];
        } else {
            text += value[i];
        }
    }
    return text;
}

std::vector<std::string> VCardComponents(std::string_view value) {
    std::vector<std::string> components;
    std::size_t start = 0;
    // i goes one past the last character so that the value's end closes a component as a ";" does.
    // An empty value therefore gives one empty component.
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i == value.size() || value[i] == ';') {
            components.push_back(UnescapeVCardText(value.substr(start, i - start)));
            start = i + 1;
        } else if (value[i] == '\\') {
            // Steps over the escaped character, so that "a\;b;c" splits into "a;b" and "c". The
            // backslash remains in the slice for UnescapeVCardText to resolve.
            ++i;
        }
    }
    return components;
}

} // namespace ternak
