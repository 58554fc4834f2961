// The reasons an event of a calendar or an address book became no row, in both languages.
#include "calendar/skip_reasons.h"
#include "events/table_builder.h"

#include <set>

#include <gtest/gtest.h>

namespace ternak {
namespace {

// Every reason has a text of its own in each language: none is missing from the table.
TEST(SkipReasonText, EveryReasonHasItsOwnTextInBothLanguages) {
    for (const Language language : {Language::English, Language::Russian}) {
        std::set<std::string_view> texts;
        for (int reason = 0; reason <= static_cast<int>(SkipReason::OtherCharset); ++reason) {
            const std::string_view text = SkipReasonText(static_cast<SkipReason>(reason), language);
            EXPECT_TRUE(texts.insert(text).second) << reason << ": " << text;
        }
        EXPECT_FALSE(texts.contains("unknown"));
        EXPECT_FALSE(texts.contains("неизвестно"));
    }
    EXPECT_EQ(SkipReasonText(SkipReason::WeeklyRule, Language::English), "weekly rule");
    EXPECT_EQ(SkipReasonText(SkipReason::WeeklyRule, Language::Russian), "еженедельное повторение");
}

TEST(SkipMessage, NamesTheEventAndTheDayInTheUsersFormat) {
    const SkippedEvent past{"Старое", SkipReason::PastOneTime, testing::Ymd(2024, 2, 1)};
    const DateFormat format = DateFormat::Reference();
    EXPECT_EQ(SkipMessage(past, format, Language::English),
              R"(skipped "Старое": one-time event in the past: 01.02.2024)");
    EXPECT_EQ(SkipMessage(past, format, Language::Russian),
              "«Старое» — разовое событие в прошлом: 01.02.2024");
    const SkippedEvent unnamed{"", SkipReason::NoName, std::nullopt};
    EXPECT_EQ(SkipMessage(unnamed, format, Language::English), R"(skipped "": no name)");
    EXPECT_EQ(SkipMessage(unnamed, format, Language::Russian), "«» — нет названия");
}

} // namespace
} // namespace ternak
