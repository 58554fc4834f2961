#include "common/errors.h"

#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace ternak {
namespace {

struct FailureCase {
    const char* what;
    std::exception_ptr failure;
    std::string message;
};

std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return FailureMessage(error);
    }
}

TEST(FailureMessage, SaysWhatWentWrongInTheUsersWords) {
    const std::filesystem::filesystem_error folderError(
        "cannot create directory", std::filesystem::path("/x"),
        std::make_error_code(std::errc::permission_denied));
    const FailureCase cases[] = {
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
        {"an array too long to allocate", std::make_exception_ptr(std::bad_array_new_length()),
         "Out of memory"},
        {"a string beyond its largest size",
         std::make_exception_ptr(std::length_error("basic_string::_M_create")), "Out of memory"},
        {"our own error", std::make_exception_ptr(FileError("Unable to open file \"a\"")),
         "Unable to open file \"a\""},
        {"a conversion", std::make_exception_ptr(ConversionError("\"x\" is an invalid integer")),
         "\"x\" is an invalid integer"},
        {"another library's error", std::make_exception_ptr(folderError), folderError.what()},
    };
    for (const FailureCase& c : cases) {
        EXPECT_EQ(MessageOf(c.failure), c.message) << c.what;
    }
}

} // namespace
} // namespace ternak
