#!/usr/bin/env bash
# Cross-builds expat for 64-bit Windows from Debian's upstream tarball, once: the installed
# static library is kept in the cache under the tarball's checksum, and a later run only prints
# its path.
# Usage: build-expat-mingw.sh CACHE_DIR   -> prints the install prefix
set -euo pipefail

here=$(dirname "$(realpath "$0")")
cache=$(realpath -m "${1:?usage: $0 CACHE_DIR}")
tarball=$("$here/fetch-libical-source.sh" "$cache" expat)
sum=$(sha256sum "$tarball" | cut -c1-16)
prefix=$cache/mingw-$sum
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$cache/build-$sum
rm -rf "$work" "$prefix"
mkdir -p "$work/source"
tar -xf "$tarball" -C "$work/source" --strip-components=1
# Debian's tarball is the whole repository, with the library in expat/.
source=$work/source
[[ -f $source/CMakeLists.txt ]] || source=$work/source/expat
# The library alone: no xmlwf, examples, tests or documentation.
cmake -S "$source" -B "$work/build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
    -DEXPAT_BUILD_PKGCONFIG=OFF >&2
cmake --build "$work/build" -j2 >&2
cmake --install "$work/build" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
