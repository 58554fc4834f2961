#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace ternak::fuzz {

// Ends the run as a finding when an invariant does not hold; libFuzzer keeps the input.
inline void Require(bool holds, const char* invariant) {
    if (!holds) {
        std::fprintf(stderr, "Broken invariant: %s\n", invariant);
        std::abort();
    }
}

// Whether the error says `message`: what() ends at the first NUL byte, and so may a message that
// quotes the input.
inline bool SaysMessage(const std::exception& error, const std::string& message) {
    return std::strcmp(error.what(), message.c_str()) == 0;
}

} // namespace ternak::fuzz
