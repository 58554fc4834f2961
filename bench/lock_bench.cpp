// What the folder's lock costs a command that nobody else holds it against: opening the lock
// file, locking and unlocking it, and closing it again. Build and run from the root:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERNAK_BUILD_BENCHMARKS=ON
//   cmake --build build-bench -j2 && build-bench/bin/lock_bench
// bench/add_contention.sh measures whole ternak-cli add commands with and without others at once.

#include "common/file_lock.h"

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

namespace ternak {
namespace {

void Lock(benchmark::State& state, LockMode mode) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "ternak-lock-bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "ternak.lock").string();
    FileLock(path, LockMode::Exclusive, std::chrono::milliseconds(0)); // the file is there
    for (auto _ : state) {
        const FileLock lock(path, mode, std::chrono::milliseconds(0));
        benchmark::DoNotOptimize(lock.Held());
    }
    std::filesystem::remove_all(folder);
}

void BM_ExclusiveLock(benchmark::State& state) {
    Lock(state, LockMode::Exclusive);
}
void BM_SharedLock(benchmark::State& state) {
    Lock(state, LockMode::Shared);
}
BENCHMARK(BM_ExclusiveLock);
BENCHMARK(BM_SharedLock);

} // namespace
} // namespace ternak
