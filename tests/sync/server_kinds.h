#pragma once

#include "sync/caldav_servers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ternak::testing {

enum class ServerKind { Radicale, Xandikos };

inline std::unique_ptr<CalDavServer> MakeServer(ServerKind kind) {
    if (kind == ServerKind::Radicale) {
        return std::make_unique<RadicaleServer>();
    }
    return std::make_unique<XandikosServer>();
}

inline std::string ServerKindName(const ::testing::TestParamInfo<ServerKind>& info) {
    return info.param == ServerKind::Radicale ? "Radicale" : "Xandikos";
}

} // namespace ternak::testing
