#!/usr/bin/env bash
# Builds the Debian package of ternak, installing under /usr: build/package/ternak_VERSION_amd64.deb.
# Install it with: sudo apt install ./build/package/ternak_*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTERNAK_BUILD_TESTS=OFF
cmake --build build/package -j2
(cd build/package && cpack -G DEB)
ls build/package/ternak_*_amd64.deb
