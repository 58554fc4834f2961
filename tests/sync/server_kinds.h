/*
 * Lets one parameterized test run against either CalDAV server: MakeServer builds the one a
 * ServerKind stands for, and two helpers put its name into test output.
 */
#pragma once

#include "sync/caldav_servers.h"

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace ternak::testing {

enum class ServerKind { Radicale, Xandikos };

inline std::unique_ptr<CalDavServer> MakeServer(ServerKind kind) {
    if (kind == ServerKind::Radicale) {
        return std::make_unique<RadicaleServer>();
    }
    return std::make_unique<XandikosServer>();
}

// Test names and failure messages say the server, not its enum's bytes.
inline void PrintTo(ServerKind kind, std::ostream* out) {
    *out << (kind == ServerKind::Radicale ? "Radicale" : "Xandikos");
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
inline std::string ServerKindName(const ::testing::TestParamInfo<ServerKind>& info) {
    return info.param == ServerKind::Radicale ? "Radicale" : "Xandikos";
}

} // namespace ternak::testing
