#!/usr/bin/env bash
# Cross-builds libical for 64-bit Windows from Debian's upstream tarball, once: the installed
# library is kept in the cache under the tarball's checksum, and a later run only prints its path.
# Usage: build-libical-mingw.sh CACHE_DIR   -> prints the install prefix
set -euo pipefail

here=$(dirname "$(realpath "$0")")
cache=$(realpath -m "${1:?usage: $0 CACHE_DIR}")
tarball=$("$here/fetch-libical-source.sh" "$cache")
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
# Only the C library and its time zone data: no GLib, ICU, Berkeley DB, C++ bindings or docs.
cmake -S "$work/source" -B "$work/build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSTATIC_ONLY=ON -DICAL_GLIB=OFF -DICAL_BUILD_DOCS=OFF \
    -DGOBJECT_INTROSPECTION=OFF -DUSE_BUILTIN_TZDATA=ON -DLIBICAL_BUILD_TESTING=OFF \
    -DWITH_CXX_BINDINGS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_BerkeleyDB=ON -DCMAKE_DISABLE_FIND_PACKAGE_BDB=ON >&2
cmake --build "$work/build" -j2 >&2
cmake --install "$work/build" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
