/*
 * Turns raw header lines into name and value pairs and looks a value up by name, the first match
 * winning.
 */
#include "sync/http_client.h"

#include "common/trimmed.h"

#include <algorithm>

namespace ternak::sync {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Folds ASCII letters only, whatever the locale: 'E' (69) becomes 'e' (101).
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

void AddHeaderLine(HttpHeaders& headers, std::string_view line) {
    // The first colon parts name from value, so a value such as "localhost:80" keeps its own
    // colon.
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        headers.emplace_back(std::string(Trimmed(line.substr(0, colon))),
                             std::string(Trimmed(line.substr(colon + 1))));
    }
}

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

} // namespace ternak::sync
