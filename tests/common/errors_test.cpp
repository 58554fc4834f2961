/*
 * Checks the words a user sees for a failure, in English and Russian. Tables pair a stored
 * exception with its expected message, and MessageOf throws each one again to pass it to
 * FailureMessage. The last test calls MessageText directly to check how arguments are placed in a
 * text.
 */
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
    // Names the case when a check fails.
    const char* what;
    // An exception_ptr keeps the thrown type, so unrelated exception classes fit in one table.
    std::exception_ptr failure;
    std::string message;
};

// Rethrowing is the only way to reach the object behind an exception_ptr. It is caught by
// reference, so FailureMessage still sees the real type; an exception not derived from
// std::exception would escape.
std::string MessageOf(const std::exception_ptr& failure, Language language = Language::English) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return FailureMessage(error, language);
    }
}

TEST(FailureMessage, SaysWhatWentWrongInTheUsersWords) {
    const std::filesystem::filesystem_error folderError(
        "cannot create directory", std::filesystem::path("/x"),
        std::make_error_code(std::errc::permission_denied));
    // All three allocation failures share one message, and the length_error's own text is dropped.
    // An error from another library keeps its what(), taken here from the object because its
    // wording differs between standard libraries.
    const FailureCase cases[] = {
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
        {"an array too long to allocate", std::make_exception_ptr(std::bad_array_new_length()),
         "Out of memory"},
        {"a string beyond its largest size",
         std::make_exception_ptr(std::length_error("basic_string::_M_create")), "Out of memory"},
        {"our own error", std::make_exception_ptr(FileError(MessageId::CannotOpenFile, {"a"})),
         "Unable to open file \"a\""},
        {"a conversion", std::make_exception_ptr(ConversionError(MessageId::InvalidInteger, {"x"})),
         "\"x\" is an invalid integer"},
        {"another library's error", std::make_exception_ptr(folderError), folderError.what()},
    };
    for (const FailureCase& c : cases) {
        EXPECT_EQ(MessageOf(c.failure), c.message) << c.what;
    }
}

TEST(FailureMessage, TellsTheWindowsInRussianWhatTheCommandLineSaysInEnglish) {
    // Arguments have fixed places that each language's text uses as it needs: the date is given as
    // year, month, day but shown as 30.2.2027, and the lock message shows the folder, the second
    // argument.
    const FailureCase cases[] = {
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), "Недостаточно памяти"},
        {"an empty lead", std::make_exception_ptr(ConversionError(MessageId::InvalidInteger, {""})),
         "«» — не целое число"},
        {"a day the month lacks",
         std::make_exception_ptr(
             ConversionError(MessageId::InvalidDateSpecification, {"2027", "2", "30"})),
         "30.2.2027 — такой даты не бывает"},
        {"a row that is not there",
         std::make_exception_ptr(IndexError(MessageId::GridIndexOutOfRange)),
         "Такой строки в таблице событий нет."},
        {"another program's lock",
         std::make_exception_ptr(Error(MessageId::FilesInUse, {"/d/ternak.lock", "/d/"})),
         "Файлы в папке /d/ заняты другой программой ternak. Попробуйте ещё раз немного позже"},
    };
    for (const FailureCase& c : cases) {
        EXPECT_EQ(MessageOf(c.failure, Language::Russian), c.message) << c.what;
    }
    // The English names the lock file, as scripts have always read it.
    EXPECT_EQ(
        MessageOf(std::make_exception_ptr(Error(MessageId::FilesInUse, {"/d/ternak.lock", "/d/"}))),
        "The files beside \"/d/ternak.lock\" are in use by another ternak program; try again "
        "later");
}

TEST(MessageText, PutsEachTextInItsPlaceAndLeavesOtherBracesAlone) {
    EXPECT_EQ(MessageText({MessageId::NoBandOfPicture, {"5", "9", "4"}}, Language::English),
              "Rows 5 to 9 are no band of 4 rows");
    // An argument that itself looks like a placeholder comes out unchanged: inserted text is not
    // searched again.
    EXPECT_EQ(MessageText({MessageId::InvalidInteger, {"{1}"}}, Language::English),
              "\"{1}\" is an invalid integer");
    EXPECT_EQ(MessageText({MessageId::PictureDecoderFailed, {"p"}}, Language::Russian), "«p»: ");
}

} // namespace
} // namespace ternak
