#pragma once

#include "common/errors.h"
#include "platform/network/http_clients.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace ternak::testing {

// The message of the Error the action raises; a test failure when it raises none.
inline Message SaidBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.Said();
    }
    ADD_FAILURE() << "no error";
    return {};
}

// The client's options with one change.
inline platform::HttpClientOptions
MakeOptions(const std::function<void(platform::HttpClientOptions&)>& change) {
    platform::HttpClientOptions options;
    change(options);
    return options;
}

// A calendar object with one yearly event.
inline std::string Event(const std::string& uid, const std::string& summary) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//ternak//test//EN\r\nBEGIN:VEVENT\r\n"
           "UID:" +
           uid +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260105\r\n"
           "RRULE:FREQ=YEARLY\r\nSUMMARY:" +
           summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Servers store the text in their own order and line ends: a line is what survives.
inline bool HasLine(const std::string& text, const std::string& line) {
    return text.find(line + "\n") != std::string::npos ||
           text.find(line + "\r\n") != std::string::npos;
}

} // namespace ternak::testing
