#!/usr/bin/env bash
# Builds ternak with its tests and runs them all, then once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer; runs every fuzz target briefly; then cross-builds the part without Qt
# for Windows and runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# How long each stage took, said as it ends, so that a slow stage shows in CI's log.
stage_start=$SECONDS
stage_done() {
    echo "== $1: $((SECONDS - stage_start)) s"
    stage_start=$SECONDS
}

./scripts/install-deps.sh --tests
stage_done "packages"

# The locale tests need the Russian locale.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    "${as_root[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi

# The install prefix is a scratch folder of the build's own: the installed-layout test installs
# the programs there and runs them as installed ones, also as another user, who may not reach the
# checkout (under /root, say): so it lies in /tmp.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/tmp/ternak-test-prefix-test
cmake --build build/test -j2
TERNAK_REQUIRE_LOCALES=1 ctest --test-dir build/test --output-on-failure -j2 --timeout 900
stage_done "plain build and tests"

# The same tests on a sanitized build: any fault found aborts the program and fails its test.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERNAK_SANITIZE=ON \
    -DCMAKE_INSTALL_PREFIX=/tmp/ternak-test-prefix-sanitize
cmake --build build/sanitize -j2
ASAN_OPTIONS=abort_on_error=1:halt_on_error=1:detect_leaks=1 \
    UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp \
    TERNAK_REQUIRE_LOCALES=1 ctest --test-dir build/sanitize --output-on-failure -j2 --timeout 900
stage_done "sanitized build and tests"

# Every fuzz target for a short while from its seeds (a Clang build of its own in build/fuzz).
./scripts/fuzz.sh 20
stage_done "fuzzing"

# Windows: MinGW-w64 and Wine, headless, in a Wine prefix of this run's own.
windows=build/windows
wine=/usr/lib/wine
export WINEPREFIX=$PWD/$windows/wineprefix WINEDEBUG=-all
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One server for the whole run; its output must not reach the pipe CTest reads.
"$wine/wineserver" -p >/dev/null 2>&1
trap '"$wine/wineserver" -k >/dev/null 2>&1 || true' EXIT
"$wine/wine64" wineboot -i >/dev/null 2>&1
cmake -S . -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTERNAK_WITH_QT=OFF
cmake --build "$windows" -j2
# One Wine program at a time: Wine keeps the user locale of each LANG in the prefix's registry,
# which a program started alongside under another LANG would be reading.
TERNAK_REQUIRE_LOCALES=1 ctest --test-dir "$windows" --output-on-failure --timeout 900
stage_done "Windows build and tests under Wine"
