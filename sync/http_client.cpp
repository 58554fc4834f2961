#include "sync/http_client.h"

#include <algorithm>

namespace ternak::sync {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

} // namespace ternak::sync
