#include "events/stored_dates.h"
#include "table_builder.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::EventRows;
using testing::Row;
using testing::TableOf;
using testing::Ymd;

const Date Today = Ymd(2026, 3, 15);

const DateFormat Russian = DateFormat::Reference();
const DateFormat American{"M/d/yyyy", '/'};
// The C locale's format as the program takes it, and as it stands when given explicitly.
const DateFormat CLocale{"MM/dd/yyyy", '/'};
const DateFormat CLocaleTwoDigits{"MM/dd/yy", '/'};
const DateFormat ShortRussian{"dd.MM.yy", '.'};

Row Named(const std::string& nextDate) {
    return {"5", "2", "", "0", "Event", nextDate, "Да"};
}

std::string Loaded(const std::string& stored, const DateFormat& format) {
    EventTable table = TableOf({Named(stored)});
    ReadStoredNextDates(table, {Today, format});
    return table.Cells(ColNextDate, 1);
}

std::string Stored(const std::string& shown, const DateFormat& format) {
    return WithStoredNextDates(TableOf({Named(shown)}), {Today, format}).Cells(ColNextDate, 1);
}

struct Conversion {
    DateFormat format;
    std::string stored; // what the event file holds
    std::string shown;  // what the table in memory holds
};

TEST(ReadStoredNextDates, GivesTheUserTheirFormat) {
    const Conversion cases[] = {
        // A Russian file reads as it is.
        {Russian, "05.02.2027", "05.02.2027"},
        {American, "05.02.2027", "2/5/2027"},
        {CLocale, "01.06.2090", "06/01/2090"},
        {CLocale, "31.12.9999", "12/31/9999"},
        {CLocale, "01.01.0033", "01/01/0033"},
        // A two-digit year the format cannot give back keeps its four digits.
        {CLocaleTwoDigits, "20.03.2025", "03/20/25"},
        {CLocaleTwoDigits, "01.06.2090", "06/01/2090"},
        {ShortRussian, "05.02.2027", "05.02.27"},
        {ShortRussian, "01.06.2090", "01.06.2090"},
        // Files an earlier version wrote in the user's locale format.
        {American, "12/31/2026", "12/31/2026"},
        {American, "3/20/2025", "3/20/2025"},
        {CLocale, "12/31/26", "12/31/2026"},
        {CLocale, "06/01/90", "06/01/1990"},
        {Russian, "05.02.27", "05.02.2027"},
        {Russian, "1.3.2025", "01.03.2025"},
        // The nameless rows' text is the same under every format.
        {American, "01.01.1900", "01.01.1900"},
        {CLocaleTwoDigits, "01.01.1900", "01.01.1900"},
        // Texts that are no date in either format stay as they are.
        {American, "31.02.2025", "31.02.2025"},
        {American, "abc", "abc"},
        {American, "", ""},
        {Russian, "12/31/2026", "12/31/2026"},
        {CLocale, "2026-12-31", "2026-12-31"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(Loaded(c.stored, c.format), c.shown) << c.format.pattern << " " << c.stored;
    }
}

TEST(WithStoredNextDates, StoresTheReferenceFormat) {
    const Conversion cases[] = {
        {Russian, "05.02.2027", "05.02.2027"},
        {American, "05.02.2027", "2/5/2027"},
        {CLocale, "01.06.2090", "06/01/2090"},
        {CLocale, "31.12.9999", "12/31/9999"},
        // A two-digit year the user typed counts within 50 years of today.
        {CLocaleTwoDigits, "01.06.1990", "06/01/90"},
        {CLocaleTwoDigits, "01.06.2075", "06/01/75"},
        {CLocaleTwoDigits, "01.06.2090", "06/01/2090"},
        {Russian, "01.03.2025", "1.3.2025"},
        {American, "01.01.1900", "01.01.1900"},
        {American, "abc", "abc"},
        {American, "", ""},
        {Russian, "12/31/2026", "12/31/2026"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(Stored(c.shown, c.format), c.stored) << c.format.pattern << " " << c.shown;
    }
}

TEST(StoredNextDates, AFileComesBackAsItWasUnderEveryFormat) {
    EventTable file = TableOf({
        Named("05.02.2027"),
        Named("01.06.2090"),
        Named("31.12.9999"),
        Named("01.01.0001"),
        {"", "", "", "", "", "01.01.1900", "Да"},
        Named("abc"),
    });
    // The header is no next date, whatever it holds.
    file.Cells(ColNextDate, 0) = "01.02.2025";
    for (const DateFormat& format : {Russian, American, CLocale, CLocaleTwoDigits, ShortRussian}) {
        EventTable table = file;
        ReadStoredNextDates(table, {Today, format});
        EXPECT_EQ(table.Cells(ColNextDate, 0), "01.02.2025") << format.pattern;
        const EventTable stored = WithStoredNextDates(table, {Today, format});
        EXPECT_EQ(EventRows(stored), EventRows(file)) << format.pattern;
        EXPECT_EQ(stored.Cells(ColNextDate, 0), "01.02.2025") << format.pattern;
    }
}

} // namespace
} // namespace ternak
