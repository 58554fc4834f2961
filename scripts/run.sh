#!/usr/bin/env bash
# Builds ternak (Release) and runs it on a copy of the bundled example folder.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERNAK_BUILD_TESTS=OFF
cmake --build build/release -j2

demo=build/demo
rm -rf "$demo"
cp -r examples/demo "$demo"
cli=(build/release/cli/ternak-cli --dir "$demo" --date-format dd.MM.yyyy)
"${cli[@]}" normalize
"${cli[@]}" list
