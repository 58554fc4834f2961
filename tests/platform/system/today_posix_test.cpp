// The local time of an instant by the system's time zone, here Central Europe's, on either side of
// its clock changes.
#include "platform/system/today.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The process's time zone for the test's while.
class TimeZoneTest : public ::testing::Test {
protected:
    TimeZoneTest() {
        if (const char* zone = std::getenv("TZ")) {
            saved_ = zone;
        }
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    ~TimeZoneTest() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(TimeZoneTest, LocalTimeFollowsTheZonesOffset) {
    const auto utc = [](year_month_day day, seconds time) { return sys_days(day) + time; };
    const auto local = [](year_month_day day, seconds time) { return local_days(day) + time; };
    EXPECT_EQ(LocalTimeAt(utc(2025y / January / 15, 23h)), local(2025y / January / 16, 0h));
    EXPECT_EQ(LocalTimeAt(utc(2025y / March / 30, 1h - 1s)), local(2025y / March / 30, 2h - 1s));
    EXPECT_EQ(LocalTimeAt(utc(2025y / March / 30, 1h)), local(2025y / March / 30, 3h));
    EXPECT_EQ(LocalTimeAt(utc(2025y / October / 26, 1h - 1s)),
              local(2025y / October / 26, 3h - 1s));
    EXPECT_EQ(LocalTimeAt(utc(2025y / October / 26, 1h)), local(2025y / October / 26, 2h));
}

} // namespace
} // namespace ternak::platform
