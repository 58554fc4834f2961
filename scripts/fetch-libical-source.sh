#!/usr/bin/env bash
# Downloads libical's upstream source (or another source package's, named as the second
# argument) from the Debian archive this machine already installs from:
# its own apt entries, turned into source entries, in a private apt state so that the system's
# package lists stay as they are. The tarball is checked against the source package's .dsc.
# Usage: fetch-libical-source.sh CACHE_DIR [PACKAGE]   -> prints the tarball's path
set -euo pipefail

package=${2:-libical3}
cache=$(realpath -m "${1:?usage: $0 CACHE_DIR}")
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/apt/sources.list.d" \
    "$cache/source"

# The machine's binary entries as source entries: deb822 stanzas and one-line entries alike.
sources=$cache/apt/sources.list.d/ternak-source.sources
: >"$sources"
for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
        /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
            sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
        "$file" >>"$sources"
done
list=$cache/apt/sources.list
: >"$list"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$list"
done
if [[ ! -s $sources && ! -s $list ]]; then
    echo "no Debian archive entries in /etc/apt to take sources from" >&2
    exit 1
fi

apt_options=(-o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=$cache/apt/sources.list.d"
    -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root -qq)

dsc=$(find "$cache/source" -maxdepth 1 -name "${package}_*.dsc" -print -quit)
if [[ -z $dsc ]]; then
    apt-get "${apt_options[@]}" update >&2
    # Only the .dsc and the upstream tarball: Debian's own patches are not needed for a cross build.
    (cd "$cache/source" && apt-get "${apt_options[@]}" source --download-only --tar-only \
        "$package" >&2) || true
    # A suite may list a version whose files its mirror lacks (the security suite's, say):
    # then the next version listed, whose upstream tarball is the same.
    if ! (cd "$cache/source" && apt-get "${apt_options[@]}" source --download-only --dsc-only \
        "$package" >&2); then
        for version in $(apt-cache "${apt_options[@]}" showsrc "$package" |
            sed -n 's/^Version: //p'); do
            (cd "$cache/source" && apt-get "${apt_options[@]}" source --download-only \
                --dsc-only "$package=$version" >&2) && break
        done
    fi
    dsc=$(find "$cache/source" -maxdepth 1 -name "${package}_*.dsc" -print -quit)
fi
[[ -n $dsc ]] || { echo "no $package source package found" >&2; exit 1; }

# The .dsc names the upstream tarball with its SHA-256.
read -r sum _ tarball < <(awk '/^Checksums-Sha256:/ { in_sums = 1; next }
    /^[^ ]/ { in_sums = 0 } in_sums && $3 ~ /\.orig\.tar\./ { print $1, $2, $3 }' "$dsc")
[[ -n ${tarball:-} ]] || { echo "$dsc names no upstream tarball" >&2; exit 1; }
echo "$sum  $cache/source/$tarball" | sha256sum --check --quiet >&2
echo "$cache/source/$tarball"
