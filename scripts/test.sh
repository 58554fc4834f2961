#!/usr/bin/env bash
# Builds ternak with its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --tests

# The locale tests need the Russian locale.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    "${as_root[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j2
TERNAK_REQUIRE_LOCALES=1 ctest --test-dir build/test --output-on-failure -j2 --timeout 900
