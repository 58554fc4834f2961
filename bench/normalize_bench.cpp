// NormalizeEvents on a seeded mix of rows as users keep them. Build and run from the root:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERNAK_BUILD_BENCHMARKS=ON
//   cmake --build build-bench -j2 && build-bench/bin/normalize_bench
// Every run normalises a fresh copy of the table; the copying is left out of both timings.
// "Unsorted" is the table as edited, "Sorted" the same table normalised once already (the hourly
// case).

#include "events/dates.h"
#include "events/event_table.h"
#include "events/normalize.h"

#include <chrono>
#include <exception>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace ternak {
namespace {

using namespace std::chrono;

constexpr Date BenchToday = 2025y / March / 15;

// Day.month.year without leading zeros, as users often type it.
std::string ShortDateText(Date date) {
    return std::to_string(static_cast<unsigned>(date.day())) + "." +
           std::to_string(static_cast<unsigned>(date.month())) + "." +
           std::to_string(static_cast<int>(date.year()));
}

// About a third each of monthly and yearly events, a fifth one-time events in the past and the
// future, a few rows without a name; a sixth closed, a few without a flag. A third of the rows
// have no next date yet; the others mostly share a small set of dates, some written short.
EventTable MixedTable(int rows) {
    std::mt19937 random(20250315);
    const auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto daysFromToday = [&](int days) {
        return Date(sys_days(BenchToday) + std::chrono::days(days));
    };
    const auto anyDate = [&] { return daysFromToday(number(-400, 400)); };
    std::vector<Date> commonDates;
    for (int k = 0; k < 40; ++k) {
        commonDates.push_back(anyDate());
    }
    const auto dateText = [&](Date date) {
        return number(0, 4) == 0 ? ShortDateText(date)
                                 : FormatDateText(date, DateFormat::Reference());
    };

    EventTable table = EventTable::Design();
    table.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        const auto cell = [&](int col) -> std::string& { return table.Cells(col, r); };
        const int kind = number(0, 99);
        Date next =
            number(0, 1) == 0 ? commonDates[static_cast<std::size_t>(number(0, 39))] : anyDate();
        if (kind < 5) {
            cell(ColDay) = std::to_string(number(1, 28));
        } else if (kind < 40) {
            cell(ColDay) = std::to_string(number(1, 31));
        } else if (kind < 78) {
            cell(ColDay) = std::to_string(number(1, 28));
            cell(ColMonth) = std::to_string(number(1, 12));
        } else {
            next = daysFromToday(number(-1500, 1500));
            cell(ColDay) = std::to_string(static_cast<unsigned>(next.day()));
            cell(ColMonth) = std::to_string(static_cast<unsigned>(next.month()));
            cell(ColYear) = std::to_string(static_cast<int>(next.year()));
        }
        cell(ColLeadDays) = std::to_string(number(0, 14));
        cell(ColName) = kind < 5 ? "" : "Событие " + std::to_string(r);
        cell(ColNextDate) = number(0, 2) == 0 ? "" : dateText(next);
        const int flag = number(0, 99);
        cell(ColActive) = flag < 16   ? std::string(ActiveNo)
                          : flag < 21 ? ""
                                      : std::string(ActiveYes);
    }
    return table;
}

void Normalize(benchmark::State& state, bool normalisedBefore) {
    const DateContext context{BenchToday, DateFormat::Reference()};
    EventTable table = MixedTable(static_cast<int>(state.range(0)));
    try {
        EventTable trial = table;
        NormalizeEvents(trial, context);
        if (normalisedBefore) {
            table = std::move(trial);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    EventTable copy;
    for (auto _ : state) {
        // Pausing and resuming take a microsecond or two, about 1% of the shortest run.
        state.PauseTiming();
        copy = table;
        state.ResumeTiming();
        NormalizeEvents(copy, context);
    }
}

BENCHMARK_CAPTURE(Normalize, Unsorted, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Normalize, Sorted, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ternak
