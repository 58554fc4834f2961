/*
 * Scans a text once, before any parsing, for lines named BEGIN or END, and throws as soon as the
 * nesting or the total passes its limit. A name is gathered over folded lines and judged only when
 * the next unfolded line, or the end of the text, shows it is complete.
 */
#include "calendar/component_limits.h"

#include "calendar/capitals.h"
#include "common/errors.h"

#include <string>

namespace ternak {
namespace {

// The name of a content line, folded or not, as far as it tells BEGIN and END from the rest.
class LineName {
public:
    void Add(std::string_view piece) {
        for (const char c : piece) {
            if (ended_) {
                return;
            }
            if (c == ':' || c == ';') {
                ended_ = true;
            } else if (name_.size() < LongestWanted) {
                name_ += c;
            } else {
                // A sixth character rules out both names; clearing keeps "BEGINS:" from passing as
                // BEGIN.
                name_.clear();
                ended_ = true;
            }
        }
    }

    // A name that its ":" or ";" ends, as libical reads it.
    bool Is(std::string_view wanted) const { return ended_ && SameInCapitals(name_, wanted); }

private:
    static constexpr std::size_t LongestWanted = 5;
    std::string name_;
    bool ended_ = false;
};

} // namespace

void RequireBoundedComponents(std::string_view text, std::string_view path) {
    int depth = 0;
    int count = 0;
    const auto take = [&](const LineName& name) {
        if (name.Is("BEGIN")) {
            if (++depth > MaxComponentDepth) {
                throw Error(MessageId::ComponentsTooDeep,
                            {std::string(path), std::to_string(MaxComponentDepth)});
            }
            // END never lowers this count, so components side by side add up as well as nested
            // ones.
            if (++count > MaxComponentCount) {
                throw Error(MessageId::TooManyComponents,
                            {std::string(path), std::to_string(MaxComponentCount)});
            }
        } else if (name.Is("END") && depth > 0) {
            // An END without its BEGIN is ignored: a negative depth would let later nesting go
            // past the limit.
            --depth;
        }
    };
    LineName name;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (start > 0 && !line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            name.Add(line.substr(1));
        } else {
            take(name);
            name = LineName();
            name.Add(line);
        }
        start = end + 1;
    }
    // No line follows the last one to trigger its check.
    take(name);
}

} // namespace ternak
