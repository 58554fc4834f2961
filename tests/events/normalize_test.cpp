/*
 * Checks NormalizeEvents, which first fills in missing dates and flags, then moves closed rows
 * down and last orders rows of the same flag by date. Tests with small tables fix the exact
 * result, including the order of equal dates and what stays written after an error.
 * LiteralNormalize spells the same passes out slowly, and the random tests demand that both leave
 * the same rows and the same error text. A DateContext supplies today and the date format, so
 * results do not depend on the clock.
 */
#include "common/errors.h"
#include "events/next_date_text.h"
#include "events/normalize.h"
#include "events/occurrence.h"
#include "table_builder.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::ReferenceContext;
using testing::Row;
using testing::RowAt;
using testing::TableOf;

std::vector<std::string> Column(const EventTable& table, int col) {
    std::vector<std::string> texts;
    for (int r = 1; r < table.RowCount(); ++r) {
        texts.push_back(table.Cells(col, r));
    }
    return texts;
}

using Texts = std::vector<std::string>;

TEST(NormalizeEvents, LeavesATableWithoutEventsAlone) {
    EventTable table;
    table.Cells(ColName, 0) = "header";
    NormalizeEvents(table, ReferenceContext());
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Cells(ColName, 0), "header");
}

TEST(NormalizeEvents, FillsInMissingDatesAndFlags) {
    EventTable table = TableOf({
        {"15", "", "", "", "a", "", ""},
        {"", "", "", "", "b", "", "Нет"},
        {"1", "1", "2020", "", "c", "", "Да"},
        {"", "", "", "", "", "10.10.2030", ""},
        {"", "", "", "", "d", "1.3.2025", ""},
        {"", "", "", "", "e", "31.02.2025", ""},
        {"", "", "", "", "f", "abc", "да"},
    });
    table.Cells(ColNextDate, 0) = "header stays";
    // The dates come first: "31.02.2025" and "abc" do not read, so e and f get 15.04.2025 like a,
    // one month after today, whereas the readable "1.3.2025" stays as typed. Then b, closed in row
    // 2, changes places with f in row 7. Ordering by exchanges does the rest: d changes places
    // with a, then the nameless row with d.
    NormalizeEvents(table, ReferenceContext());
    EXPECT_EQ(table.Cells(ColNextDate, 0), "header stays");
    // The closed row goes last, where "да" stood; "да" sorts only among itself.
    EXPECT_EQ(Column(table, ColName), (Texts{"", "f", "c", "d", "a", "e", "b"}));
    EXPECT_EQ(Column(table, ColNextDate),
              (Texts{"01.01.1900", "15.04.2025", "01.01.2020", "1.3.2025", "15.04.2025",
                     "15.04.2025", "15.04.2025"}));
    EXPECT_EQ(Column(table, ColActive), (Texts{"Да", "да", "Да", "Да", "Да", "Да", "Нет"}));
}

TEST(NormalizeEvents, ClosedRowsMoveDownInTheOrderThePassesGive) {
    const std::string date = "20.03.2025";
    EventTable table = TableOf({
        {"", "", "", "", "a", date, "Нет"},
        {"", "", "", "", "b", date, "Да"},
        {"", "", "", "", "c", date, "Нет"},
        {"", "", "", "", "d", date, "Да"},
        {"", "", "", "", "e", date, "Нет"},
    });
    // Row 1 is closed and the lowest open row is 4, so a and d change places. For c in row 3 the
    // lowest open row is then 2, above it, so c stays.
    NormalizeEvents(table, ReferenceContext());
    EXPECT_EQ(Column(table, ColName), (Texts{"d", "b", "c", "a", "e"}));
}

TEST(NormalizeEvents, EqualDatesEndInTheOrderThePassesGive) {
    EventTable table = TableOf({
        {"", "", "", "", "A", "05.03.2025", "Да"},
        {"", "", "", "", "B", "03.03.2025", "Да"},
        {"", "", "", "", "C", "05.03.2025", "Да"},
        {"", "", "", "", "D", "03.03.2025", "Да"},
    });
    // Working from the bottom, D (3 March) finds A (5 March) in row 1 and changes places with it.
    // After that no row stands below an earlier one, so D stays above B although it began under
    // it: equal dates do not keep their order.
    NormalizeEvents(table, ReferenceContext());
    EXPECT_EQ(Column(table, ColName), (Texts{"D", "B", "C", "A"}));
}

TEST(NormalizeEvents, AFailedComputationKeepsWhatWasWrittenBefore) {
    EventTable table = TableOf({
        {"10", "", "", "", "above", "", ""},
        {"29", "2", "", "", "leap", "", ""},
        {"12", "", "", "", "below", "", ""},
    });
    try {
        NormalizeEvents(table, ReferenceContext());
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "2025-2-29 is not a valid date specification");
    }
    // Row 1 was finished before row 2 failed. Within a row the date comes before the flag, so row
    // 2 keeps an empty flag, and row 3 was not reached.
    EXPECT_EQ(RowAt(table, 1), (Row{"10", "", "", "", "above", "10.04.2025", "Да"}));
    EXPECT_EQ(RowAt(table, 2), (Row{"29", "2", "", "", "leap", "", ""}));
    EXPECT_EQ(RowAt(table, 3), (Row{"12", "", "", "", "below", "", ""}));
}

// A format whose written dates do not read back: the text after the year is no part of a date.
const DateContext UnreadableWrittenDates{testing::Ymd(2025, 3, 15), {"dd.MM.yyyy 'г.'", '.'}};

TEST(NormalizeEvents, AnUnreadableDateInTheOrderingKeepsTheExchangesMadeBefore) {
    EventTable table = TableOf({
        {"", "", "", "", "late", "01.06.2025", "Да"},
        {"", "", "", "", "early", "01.04.2025", "Да"},
        {"5", "", "", "", "computed", "", "Да"},
        {"", "", "", "", "middle", "01.05.2025", "x"},
        {"", "", "", "", "first", "01.01.2025", "x"},
    });
    // The ordering starts at the bottom, where "first" and "middle" share the flag "x" and change
    // places. It fails on reaching row 3, whose date was just written as "05.04.2025 г." and
    // cannot be read back, so the rows above keep their order.
    EXPECT_THROW(NormalizeEvents(table, UnreadableWrittenDates), ConversionError);
    EXPECT_EQ(Column(table, ColName), (Texts{"late", "early", "computed", "first", "middle"}));
    EXPECT_EQ(table.Cells(ColNextDate, 3), "05.04.2025 г.");
}

// Rows without a name are held at "01.01.1900" under every date format, and that text sorts as
// 1 January 1900 under every one; a named row that holds it gets its date computed.
TEST(NormalizeEvents, HoldsRowsWithoutANameAtTheSameTextUnderEveryFormat) {
    struct FormatCase {
        DateFormat format;
        Texts dates;
    };
    const FormatCase cases[] = {
        {{"MM/dd/yy", '/'}, {"01.01.1900", "01.01.1900", "03/20/25", "04/15/25", "04/15/25"}},
        {{"M/d/yyyy", '/'}, {"01.01.1900", "01.01.1900", "3/20/2025", "4/15/2025", "4/15/2025"}},
        {{"yyyy-MM-dd", '-'},
         {"01.01.1900", "01.01.1900", "2025-03-20", "2025-04-15", "2025-04-15"}},
        {{"dd.MM.yyyy", '.'},
         {"01.01.1900", "01.01.1900", "20.03.2025", "15.04.2025", "15.04.2025"}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format.pattern);
        EventTable table = TableOf({
            {"15", "", "", "", "named while held", "01.01.1900", "Да"},
            {"20", "", "", "", "monthly", "", ""},
            {"", "", "", "", "", "", ""},
            {"15", "", "", "", "unreadable", "31.31.31.31", ""},
            {"", "", "", "", "", "10.10.2030", ""},
        });
        NormalizeEvents(table, {testing::Ymd(2025, 3, 15), c.format});
        EXPECT_EQ(Column(table, ColName),
                  (Texts{"", "", "monthly", "unreadable", "named while held"}));
        EXPECT_EQ(Column(table, ColNextDate), c.dates);
        EXPECT_EQ(Column(table, ColActive), (Texts{"Да", "Да", "Да", "Да", "Да"}));
    }
}

// The ordering passes written out step by step, re-reading date texts on every comparison.
void LiteralNormalize(EventTable& table, const DateContext& context) {
    const auto read = [&](int row) {
        return ParseNextDateText(table.Cells(ColNextDate, row), context);
    };
    int n = table.RowCount() - 1;
    for (int i = 1; i <= n; ++i) {
        if (!table.Cells(ColName, i).empty()) {
            Date unused;
            // The held text reads as a date, so it needs a test of its own; without it a row that
            // has just been named would stay in 1900.
            if (table.Cells(ColNextDate, i) == NamelessNextDate ||
                !TryParseDateText(table.Cells(ColNextDate, i), context.format, context.today,
                                  unused)) {
                // If the computation throws, neither the date nor the flag of row i has been
                // written.
                table.Cells(ColNextDate, i) =
                    FormatDateText(NextEventDate(table, i, true, "", context), context.format);
            }
        } else {
            table.Cells(ColNextDate, i) = NamelessNextDate;
        }
        if (table.Cells(ColActive, i).empty()) {
            table.Cells(ColActive, i) = ActiveYes;
        }
    }
    n = table.RowCount() - 1;
    for (int i = 1; i <= n; ++i) {
        if (table.Cells(ColActive, i) == ActiveNo) {
            // j becomes the lowest row that is not closed, or 1 if there is none.
            int j = table.RowCount() - 1;
            while (table.Cells(ColActive, j) == ActiveNo && j > 1) {
                --j;
            }
            // Exchanges only when an open row stands below row i; a closed row already under the
            // open ones stays.
            if (j > 1 && j > i) {
                table.ExchangeRows(i, j);
            }
        }
    }
    // Works upwards: once i leaves a row, that row holds the latest date of its flag among itself
    // and the rows above. Exchanges happen between equal flags only, so the sequence of flags down
    // the column stays fixed.
    int i = table.RowCount() - 1;
    while (i >= 1) {
        const Date d = read(i);
        bool exchanged = false;
        for (int j = 1; j <= i; ++j) {
            // The flag is compared first, so a row with another flag is not read and cannot throw
            // here. The strict comparison leaves equal dates alone, without which the loop would
            // not end.
            if (table.Cells(ColActive, j) == table.Cells(ColActive, i) && read(j) > d) {
                table.ExchangeRows(i, j);
                exchanged = true;
                break;
            }
        }
        // After an exchange row i holds a later date, so it is read and searched again before i
        // moves on.
        if (!exchanged) {
            --i;
        }
    }
}

// Turns a ConversionError into its text so that the two ways can be compared; the table keeps what
// was written before the error.
std::string Outcome(EventTable& table, const DateContext& context, bool literal) {
    try {
        literal ? LiteralNormalize(table, context) : NormalizeEvents(table, context);
    } catch (const ConversionError& error) {
        return error.what();
    }
    return "ok";
}

// Rows drawn from short lists of texts, so that equal dates and every kind of row are common.
// About one row in `oddOneIn` has no name, one named row holds "01.01.1900", and as many have a
// day that February lacks (a date that may not be computable).
EventTable RandomTable(std::mt19937& random, int rows, int oddOneIn) {
    const auto pick = [&](std::initializer_list<const char*> choices) {
        std::uniform_int_distribution<std::size_t> index(0, choices.size() - 1);
        return std::string(*(choices.begin() + index(random)));
    };
    const auto odd = [&] { return std::uniform_int_distribution<int>(1, oddOneIn)(random) == 1; };
    EventTable table = EventTable::Design();
    table.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        table.Cells(ColDay, r) = odd() ? pick({"31", "29"}) : pick({"", "1", "5", "15", "28"});
        // Repeating "" in a list makes blanks more likely: here half the draws.
        table.Cells(ColMonth, r) = pick({"", "", "", "2", "3", "12"});
        table.Cells(ColYear, r) = pick({"", "", "", "", "1960", "2024", "2026"});
        table.Cells(ColName, r) = odd() ? "" : pick({"x", "y", "z", "w"});
        table.Cells(ColNextDate, r) = odd() ? std::string(NamelessNextDate)
                                            : pick({"", "", "10.03.2025", "15.03.2025", "1.4.2025",
                                                    "01.04.2025", "20.12.2024", "bad"});
        table.Cells(ColActive, r) = pick({"", "Да", "Да", "Нет", "да"});
    }
    return table;
}

// Normalises copies of `original` both ways: both must fail alike and leave the same rows.
// Gives the table as normalised.
EventTable ExpectLikeTheLiteralPasses(const EventTable& original, const DateContext& context) {
    EventTable fast = original;
    EventTable literal = original;
    EXPECT_EQ(Outcome(fast, context, false), Outcome(literal, context, true));
    // Starts at 0 so that a change to the header would show too.
    for (int r = 0; r < original.RowCount(); ++r) {
        if (RowAt(fast, r) != RowAt(literal, r)) {
            ADD_FAILURE() << "row " << r << " differs";
            break;
        }
    }
    return fast;
}

const DateContext DashedContext{testing::Ymd(2025, 3, 15), {"dd-mm-yyyy", '-'}};

TEST(NormalizeEvents, MatchesTheLiteralPassesOnRandomTables) {
    // A fixed seed repeats the same draws with a given standard library, so a failing round can be
    // run again.
    std::mt19937 random(20251215);
    for (int round = 0; round < 400; ++round) {
        const int rows = std::uniform_int_distribution<int>(0, 40)(random);
        const EventTable original = RandomTable(random, rows, 4);
        for (const DateContext& context :
             {ReferenceContext(), DashedContext, UnreadableWrittenDates}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + context.format.pattern);
            ExpectLikeTheLiteralPasses(original, context);
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Tables of hundreds of rows, where the ordering works on long runs of one flag; odd rows are
// rare, so that most tables reach the ordering and an unreadable date can stand deep inside a
// run. Each result is normalised again, the case of a table already in order.
TEST(NormalizeEvents, MatchesTheLiteralPassesOnLargeTables) {
    std::mt19937 random(20250315);
    for (int round = 0; round < 40; ++round) {
        const int rows = std::uniform_int_distribution<int>(100, 400)(random);
        const EventTable original = RandomTable(random, rows, 200);
        for (const DateContext& context :
             {ReferenceContext(), DashedContext, UnreadableWrittenDates}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + context.format.pattern);
            const EventTable once = ExpectLikeTheLiteralPasses(original, context);
            // If the first run ended in an error, this one starts from the partly written rows,
            // and the two ways must agree there too.
            ExpectLikeTheLiteralPasses(once, context);
            if (HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
} // namespace ternak
