#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace ternak {

// Every failure the core reports to a user. The message is the text shown as it stands.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

// What the user is told of a failure: an Error's message as it stands. Running out of memory,
// which the standard library words for programmers ("std::bad_alloc"), is said plainly; a size
// beyond what a string or container can hold is the same thing to a user.
inline std::string FailureMessage(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ||
        dynamic_cast<const std::length_error*>(&failure) != nullptr) {
        return "Out of memory";
    }
    return failure.what();
}

// The text between double quotes, as the error messages quote paths and cell texts.
inline std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

} // namespace ternak
