// One update's picture work on a 4K wallpaper, against reading and writing the same bytes: the
// picture loaded whole, drawn on and saved, and the file copied by the system but for the pixels
// the box may change, which alone are read, drawn and written, as an update does it. Build and
// run:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERNAK_BUILD_BENCHMARKS=ON
//   cmake --build build-bench -j2 && build-bench/bin/update_bench

#include "common/files.h"
#include "composer/bmp_copy.h"
#include "composer/bmp_writer.h"
#include "composer/reminder_box.h"
#include "composer/wallpaper_picture.h"
#include "platform/drawing/picture_tools.h"

#include <cstring>
#include <filesystem>

#include <benchmark/benchmark.h>

namespace {

using namespace ternak;

struct Files {
    Files() {
        folder = std::filesystem::temp_directory_path() / "ternak-update-bench";
        std::filesystem::create_directories(folder);
        wallpaper = (folder / "wall.bmp").string();
        output = (folder / "out.bmp").string();
        Picture picture(3840, 2160, 24);
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                std::memcpy(picture.Row(y) + 3 * x, "\xA5\x6E\x3A", 3); // blue, green, red
            }
        }
        SaveBmp(picture, wallpaper);
    }
    ~Files() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string wallpaper;
    std::string output;
};

const Files& BenchFiles() {
    static const Files files;
    return files;
}

void ReadAndWriteBytes(benchmark::State& state) {
    const Files& files = BenchFiles();
    for (auto _ : state) {
        WriteFileAtomically(files.output, ReadWholeFile(files.wallpaper));
    }
}
BENCHMARK(ReadAndWriteBytes)->Unit(benchmark::kMillisecond);

// 20 reminders near the top-right corner, as bench/compare_update.sh draws them.
struct Box {
    Box() {
        for (int i = 1; i <= 20; ++i) {
            lines.AddReminderLine("● Напоминание номер " + std::to_string(i), 40);
        }
        placement.x = 3240;
        placement.y = 100;
        placement.boxColor = 0x80FFFF;
        placement.font.name = "DejaVu Sans";
        placement.font.size = 14;
    }

    ReminderLines lines;
    BoxPlacement placement;
    std::unique_ptr<Painter> painter = platform::SystemPainter();
    std::unique_ptr<PictureDecoder> decoder = platform::SystemPictureDecoder();
};

void LoadDrawSave(benchmark::State& state) {
    const Files& files = BenchFiles();
    const Box box;
    for (auto _ : state) {
        Picture picture = LoadWallpaper(files.wallpaper, *box.decoder);
        DrawReminderBox(picture, box.lines, box.placement, *box.painter);
        SaveBmp(picture, files.output);
    }
}
BENCHMARK(LoadDrawSave)->Unit(benchmark::kMillisecond);

void CopyAndDrawTheBox(benchmark::State& state) {
    const Files& files = BenchFiles();
    const Box box;
    for (auto _ : state) {
        Wallpaper wallpaper = OpenWallpaper(files.wallpaper, *box.decoder);
        if (!wallpaper.copyable) {
            state.SkipWithError("the wallpaper is not one an update copies");
            break;
        }
        SaveWithReminderBox(*wallpaper.copyable, box.lines, box.placement, *box.painter,
                            files.output);
    }
}
BENCHMARK(CopyAndDrawTheBox)->Unit(benchmark::kMillisecond);

} // namespace
