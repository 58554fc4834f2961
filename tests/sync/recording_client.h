#pragma once

#include "sync/http_client.h"

#include <string>
#include <vector>

namespace ternak::testing {

// Passes requests on to a real client and keeps them, so a test sees what was sent.
class RecordingClient final : public sync::HttpClient {
public:
    explicit RecordingClient(sync::HttpClient& inner) : inner_(inner) {}

    sync::HttpResponse Send(const sync::HttpRequest& request) override {
        sent.push_back(request);
        return inner_.Send(request);
    }
    const std::string& User() const override { return inner_.User(); }

    std::vector<sync::HttpRequest> sent;

private:
    sync::HttpClient& inner_;
};

} // namespace ternak::testing
