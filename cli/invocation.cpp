/*
 * Turns the raw argument list into an Invocation: leading options first, then the command's name,
 * then its arguments, which are stored uninterpreted. ChosenDateFormat is applied later, laying
 * the parsed pattern and separator over the locale's format its caller hands in. Arguments that do
 * not fit raise UsageError, whose text names the option concerned where there is one.
 */
#include "cli/invocation.h"

#include "platform/system/locale_date_format.h"

namespace ternak::cli {
namespace {

// "--name value" and "--name=value" both give the value; nothing when arg is another option.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& name) {
    const std::string& arg = args[i];
    // The "=" belongs to the compared prefix, so only the whole name matches. "--dir=" gives an
    // empty value, not a missing one.
    if (arg.rfind(name + "=", 0) == 0) {
        return arg.substr(name.size() + 1);
    }
    if (arg != name) {
        return std::nullopt;
    }
    if (i + 1 >= args.size()) {
        throw UsageError(name + " needs a value");
    }
    // Moves the caller's index onto the value, so that its own ++i then steps past both. Where
    // nullopt is returned the index is untouched, and the next option name can be tried on the
    // same argument.
    return args[++i];
}

} // namespace

std::optional<Date> ParseIsoDate(const std::string& text) {
    // Reads without a bounds check, so it may be called only after the length test below. A
    // character that is no digit gives -1.
    const auto digits = [&](std::size_t from, std::size_t count) {
        unsigned value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return -1;
            }
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        return static_cast<int>(value);
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    const Date date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                    std::chrono::day(static_cast<unsigned>(d))};
    // Year 0 and the -1 of a bad field are refused here; ok() refuses days the calendar lacks,
    // such as 2023-02-29.
    if (y < 1 || m < 0 || d < 0 || !date.ok()) {
        return std::nullopt;
    }
    return date;
}

Invocation ParseInvocation(const std::vector<std::string>& args) {
    Invocation invocation;
    std::size_t i = 0;
    // Stops at the first argument without a leading dash: "--dir x sync --user ann" leaves
    // "--user" and "ann" to the command.
    for (; i < args.size() && args[i].rfind("-", 0) == 0; ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            invocation.help = true;
        } else if (args[i] == "--version") {
            invocation.version = true;
        } else if (auto folder = OptionValue(args, i, "--dir")) {
            invocation.folder = *folder;
        } else if (auto today = OptionValue(args, i, "--today")) {
            invocation.today = ParseIsoDate(*today);
            if (!invocation.today) {
                throw UsageError("--today expects a date written YYYY-MM-DD");
            }
        } else if (auto pattern = OptionValue(args, i, "--date-format")) {
            invocation.datePattern = *pattern;
        } else if (auto separator = OptionValue(args, i, "--date-separator")) {
            if (separator->size() != 1) {
                throw UsageError("--date-separator expects one character");
            }
            invocation.dateSeparator = separator->front();
        } else {
            throw UsageError("unknown option " + args[i]);
        }
    }
    if (invocation.help || invocation.version) {
        return invocation;
    }
    if (i == args.size()) {
        throw UsageError("no command given");
    }
    invocation.command = args[i];
    invocation.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return invocation;
}

DateFormat ChosenDateFormat(const Invocation& invocation, const DateFormat& localeFormat) {
    DateFormat format = localeFormat;
    if (invocation.datePattern) {
        format.pattern = *invocation.datePattern;
        // A new pattern brings its own separator; an explicit one is applied afterwards and so
        // wins.
        format.separator = platform::SeparatorOfPattern(format.pattern);
    }
    if (invocation.dateSeparator) {
        format.separator = *invocation.dateSeparator;
    }
    return format;
}

} // namespace ternak::cli
