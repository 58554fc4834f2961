#!/usr/bin/env bash
# Builds the Debian packages of ternak, installing under /usr: build/package/ternak-cli_VERSION_amd64.deb
# (the command line) and build/package/ternak_VERSION_amd64.deb (the window, which depends on it).
# Install them with: sudo apt install ./build/package/ternak*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTERNAK_BUILD_TESTS=OFF
cmake --build build/package -j2
(cd build/package && cpack -G DEB)
ls build/package/ternak*_amd64.deb
