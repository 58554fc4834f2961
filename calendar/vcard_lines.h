#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ternak {

// One content line of a vCard: "[group.]NAME[;PARAM...]:VALUE", unfolded, its name in capitals
// without the group, its parameters as written and its value decoded from quoted-printable
// where a parameter says so (vCard 2.1), not yet unescaped.
struct VCardLine {
    std::string name;
    std::vector<std::string> parameters;
    std::string value;

    // The value of parameter `name` ("TYPE" in "TYPE=x"), or of a bare one such as vCard 2.1's
    // "QUOTED-PRINTABLE" when `name` is "ENCODING"; compared in capitals. Empty when absent.
    std::string Parameter(std::string_view name) const;
};

// The content lines of a text. A line that begins with a blank or a tab continues the one
// before; so does a line after a quoted-printable line that ends with "=". Lines without a ":"
// are dropped.
std::vector<VCardLine> SplitVCardLines(std::string_view text);

// A text value with its escapes resolved: "\n" (either case) a line break, "\," "\;" "\\" the
// character itself.
std::string UnescapeVCardText(std::string_view value);

// A structured value's components, split at the ";" that are not escaped, each unescaped.
std::vector<std::string> VCardComponents(std::string_view value);

} // namespace ternak
