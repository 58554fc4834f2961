/*
 * Feeds vCard texts to ReadVCards and checks which birthday events or skip reasons come out. A
 * table of one-card texts runs through ExpectReading, while separate tests cover several cards in
 * one text, control characters in a name and a long quoted-printable run. The expected events come
 * from Birthday.
 */
#include "calendar/vcard_reader.h"
#include "reading_expectation.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace ternak {
namespace {

// One row of the table. Because expected holds either an event or a SkipReason, one test body
// serves both the cards that give a row and those that are skipped.
struct CardCase {
    const char* what;
    const char* text;
    testing::Reading expected;
};

// Takes no year, so a card with 1985-03-08 and one with --0308 expect the same event. The day
// comes before the month: 31, 12 is 31 December.
CalendarEvent Birthday(const char* name, int day, int month) {
    return {std::string("День рождения: ") + name, day, month, std::nullopt, 0};
}

class VCardBirthdays : public ::testing::TestWithParam<CardCase> {};

TEST_P(VCardBirthdays, GiveYearlyEvents) {
    const CardCase& c = GetParam();
    testing::ExpectReading(ReadVCards(c.text), c.expected, c.what);
}

// Some rows, traced: a line break followed by one blank or tab is a fold and vanishes with it, so
// "1990-" and "07-01" join to 1990-07-01. In quoted-printable "=3D" is an equals sign, and "=" at
// the end of a line joins the next one. An escaped \n in a name becomes a blank. Without FN, the
// parts of N are reordered from family, given, middle to given, middle, family.
INSTANTIATE_TEST_SUITE_P(
    Table, VCardBirthdays,
    ::testing::Values(
        CardCase{"vCard 3, full date",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Петров;Иван;;;\r\nFN:Иван Петров\r\n"
                 "BDAY:1985-03-08\r\nEND:VCARD\r\n",
                 Birthday("Иван Петров", 8, 3)},
        CardCase{"basic date with a time",
                 "BEGIN:VCARD\nVERSION:4.0\nFN:Ann\nBDAY:19851231T000000Z\nEND:VCARD\n",
                 Birthday("Ann", 31, 12)},
        CardCase{"vCard 4 without a year",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nBDAY:--0308\r\nEND:VCARD\r\n",
                 Birthday("Ann", 8, 3)},
        CardCase{"without a year, with a dash",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nBDAY:--03-08\r\nEND:VCARD\r\n",
                 Birthday("Ann", 8, 3)},
        CardCase{"29 February",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nBDAY:2000-02-29\r\nEND:VCARD\r\n",
                 Birthday("Ann", 29, 2)},
        // Phones write vCard 2.1 with quoted-printable names, soft line breaks included.
        CardCase{"vCard 2.1, quoted-printable",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                 "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=98=D0=B2=D0=B0=D0=BD =D0=9F=\r\n"
                 "=D0=B5=D1=82=D1=80=D0=BE=D0=B2\r\nBDAY:19850308\r\nEND:VCARD\r\n",
                 Birthday("Иван Петров", 8, 3)},
        CardCase{"vCard 2.1, bare QUOTED-PRINTABLE",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;QUOTED-PRINTABLE:Ann=3DB\r\nBDAY:19850308\r\n"
                 "END:VCARD\r\n",
                 Birthday("Ann=B", 8, 3)},
        CardCase{
            "folded lines, group names, small letters",
            "begin:vcard\r\nversion:3.0\r\nitem1.fn:Мари\r\n я Сидорова\r\nitem2.bday:1990-\r\n\t"
            "07-01\r\nend:vcard\r\n",
            Birthday("Мария Сидорова", 1, 7)},
        CardCase{"escaped characters",
                 "BEGIN:VCARD\nVERSION:3.0\nFN:Smith\\, John\\; "
                 "Jr.\\nII\\\\\nBDAY:1970-01-01\nEND:VCARD\n",
                 Birthday("Smith, John; Jr. II\\", 1, 1)},
        CardCase{
            "the name's parts without FN",
            "BEGIN:VCARD\nVERSION:2.1\nN:Петров;Иван;Сергеевич;;\nBDAY:1985-03-08\nEND:VCARD\n",
            Birthday("Иван Сергеевич Петров", 8, 3)},
        CardCase{"lines ended by CR alone",
                 "BEGIN:VCARD\rVERSION:3.0\rFN:Ann\rNOTE:x\rBDAY:1985-03-08\rEND:VCARD\r",
                 Birthday("Ann", 8, 3)},
        // RFC 6350, 6.2.5: alternatives of one ALTID; the date is what a row takes.
        CardCase{"a text alternative after the date",
                 "BEGIN:VCARD\nVERSION:4.0\nFN:A\nBDAY;ALTID=1:20160801\n"
                 "BDAY;ALTID=1;VALUE=text:2016-08-01\nEND:VCARD\n",
                 Birthday("A", 1, 8)},
        CardCase{"free text",
                 "BEGIN:VCARD\nVERSION:4.0\nFN:A\nBDAY;VALUE=text:circa 1800\nEND:VCARD\n",
                 SkipReason::UnreadableBirthday},
        CardCase{"month alone", "BEGIN:VCARD\nVERSION:4.0\nFN:A\nBDAY:--03\nEND:VCARD\n",
                 SkipReason::UnreadableBirthday},
        CardCase{"no such day", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nBDAY:1985-02-30\nEND:VCARD\n",
                 SkipReason::UnreadableBirthday},
        CardCase{"no name", "BEGIN:VCARD\nVERSION:3.0\nBDAY:1985-02-03\nEND:VCARD\n",
                 SkipReason::NoName},
        CardCase{"another character set",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=windows-1251:\xC8\xE2\xE0\xED\r\n"
                 "BDAY:19850308\r\nEND:VCARD\r\n",
                 SkipReason::OtherCharset}));

TEST(VCardReader, CardsWithoutABirthdayAreNoEvents) {
    const CalendarReading reading =
        ReadVCards("BEGIN:VCARD\nVERSION:3.0\nFN:A\nTEL:123\nEND:VCARD\n"
                   "BEGIN:VCARD\nVERSION:3.0\nFN:B\nBDAY:2001-05-06\nEND:VCARD\n"
                   "BEGIN:VCARD\nVERSION:3.0\nFN:C\nBDAY:bad\nEND:VCARD\n");
    // Card B alone gives an event. Card A has no BDAY and is passed over silently, while C has one
    // that cannot be read and so counts as skipped.
    ASSERT_EQ(reading.events.size(), 1u);
    EXPECT_EQ(reading.events[0], Birthday("B", 6, 5));
    EXPECT_EQ(reading.skipped.size(), 1u);
}

// A NUL ends no name; it and the other control characters are blanks in a row.
TEST(VCardReader, ReadsControlCharactersInANameAsBlanks) {
    using namespace std::string_literals;
    // The s suffix keeps the text's full length; as a plain char pointer it would end at the NUL.
    // The literal is split after \x01 because C is a hex digit and would otherwise be read as part
    // of the escape.
    const CalendarReading reading = ReadVCards("BEGIN:VCARD\nVERSION:3.0\nFN:A\0B\x01"
                                               "C\x7f\tD\nBDAY:2001-05-06\nEND:VCARD\n"s);
    ASSERT_EQ(reading.events.size(), 1u);
    // Each control character gives its own blank and runs are not collapsed: \x7f and the tab
    // between C and D leave two.
    EXPECT_EQ(reading.events[0], Birthday("A B C  D", 6, 5));
}

// A quoted-printable line whose soft breaks run on is one line, up to the line after the last.
TEST(VCardReader, JoinsALongRunOfSoftBreaks) {
    // The NOTE line ends in a soft break, and each "=" line added below continues it. The last one
    // draws in the line after it, so BDAY:19850308 becomes part of the note and only BDAY:19850309
    // is left to read, hence day 9 below.
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann\r\nNOTE;QUOTED-PRINTABLE=\r\n";
    for (int i = 0; i < 50'000; ++i) {
        text += "=\r\n";
    }
    text += "BDAY:19850308\r\nBDAY:19850309\r\nEND:VCARD\r\n";
    const CalendarReading reading = ReadVCards(text);
    ASSERT_EQ(reading.events.size(), 1u);
    EXPECT_EQ(reading.events[0], Birthday("Ann", 9, 3));
}

} // namespace
} // namespace ternak
