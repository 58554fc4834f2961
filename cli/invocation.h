#pragma once

#include "events/dates.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ternak::cli {

// A command line that does not fit the usage; exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line, before anything is looked up on the system.
struct Invocation {
    std::optional<std::string> folder;
    std::optional<Date> today;
    std::optional<std::string> datePattern;
    std::optional<char> dateSeparator;
    bool help = false;
    bool version = false;
    std::string command;
    std::vector<std::string> arguments;
};

Invocation ParseInvocation(const std::vector<std::string>& args);

// A calendar date written as YYYY-MM-DD.
std::optional<Date> ParseIsoDate(const std::string& text);

// The date format the options ask for, the locale's where they say nothing.
DateFormat ChosenDateFormat(const Invocation& invocation, const DateFormat& localeFormat);

} // namespace ternak::cli
