#pragma once

#include "common/messages.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ternak {

// Every failure the core reports to a user. `what()` is the English text; a window asks for the
// message in its own language.
class Error : public std::runtime_error {
public:
    explicit Error(MessageId id, std::vector<std::string> arguments = {})
        : Error(Message{id, std::move(arguments)}) {}
    explicit Error(Message message)
        : std::runtime_error(MessageText(message, Language::English)),
          message_(std::move(message)) {}

    const Message& Said() const { return message_; }

private:
    Message message_;
};

// A text that does not read as the date, integer or boolean it should hold.
class ConversionError : public Error {
public:
    using Error::Error;
};

// A file or folder that cannot be opened, created or fully written.
class FileError : public Error {
public:
    using Error::Error;
};

// A row or column index outside the table.
class IndexError : public Error {
public:
    using Error::Error;
};

// What the user is told of a failure: an Error's message in the given language. Running out of
// memory, which the standard library words for programmers ("std::bad_alloc"), is said plainly; a
// size beyond what a string or container can hold is the same thing to a user.
inline std::string FailureMessage(const std::exception& failure,
                                  Language language = Language::English) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ||
        dynamic_cast<const std::length_error*>(&failure) != nullptr) {
        return MessageText({MessageId::OutOfMemory, {}}, language);
    }
    if (const auto* error = dynamic_cast<const Error*>(&failure)) {
        return MessageText(error->Said(), language);
    }
    return failure.what();
}

} // namespace ternak
