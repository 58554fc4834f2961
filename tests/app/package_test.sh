#!/usr/bin/env bash
# package_test.sh BUILD_DIR PREFIX VERSION: cpack -G DEB builds ternak-cli_VERSION_amd64.deb and
# ternak_VERSION_amd64.deb with the fields and dependencies Debian wants: the command line alone,
# and the window depending on it. Unpacked into a throw-away root, they hold the programs, the
# desktop entry, the icon and the manual page, and the unpacked programs run.
set -uo pipefail

build=$1
prefix=$2
version=$3
cli=unused
source "$(dirname "$0")/../cli/test_lib.sh"

(cd "$build" && cpack -G DEB -B "$scratch/package") >"$scratch/cpack.log" 2>&1 ||
    { fail "cpack failed: $(tail -5 "$scratch/cpack.log")"; finish; }
cli_deb=$scratch/package/ternak-cli_${version}_amd64.deb
window_deb=$scratch/package/ternak_${version}_amd64.deb
[[ -f $cli_deb && -f $window_deb ]] || { fail "not both packages: $(ls "$scratch/package")"; finish; }

field() { dpkg-deb -f "$1" "$2"; }
depends() { field "$1" Depends | tr ',' '\n' | awk '{ print $1 }'; }
for deb in "$cli_deb" "$window_deb"; do
    [[ $(field "$deb" Version) == "$version" && $(field "$deb" Architecture) == amd64 ]] ||
        fail "fields of $deb: $(field "$deb" Version) $(field "$deb" Architecture)"
    [[ -n $(field "$deb" Description) && -n $(field "$deb" Maintainer) &&
        $(field "$deb" Section) == utils ]] || fail "Description, Maintainer or Section missing"
done
[[ $(field "$cli_deb" Package) == ternak-cli && $(field "$window_deb" Package) == ternak ]] ||
    fail "package names: $(field "$cli_deb" Package) $(field "$window_deb" Package)"
for dependency in libc6 libstdc++6 libical3 libfreetype6 libharfbuzz0b libfontconfig1; do
    depends "$cli_deb" | grep -qxF "$dependency" ||
        fail "ternak-cli's Depends lacks $dependency: $(field "$cli_deb" Depends)"
done
for dependency in libqt6widgets6 libqt6network6 libx11-6; do
    depends "$window_deb" | grep -qxF "$dependency" ||
        fail "ternak's Depends lacks $dependency: $(field "$window_deb" Depends)"
done
field "$window_deb" Depends | tr ',' '\n' | grep -qx " *ternak-cli (= $version)" ||
    fail "ternak does not depend on its own ternak-cli: $(field "$window_deb" Depends)"
field "$window_deb" Recommends | tr ',' '\n' | awk '{ print $1 }' | grep -qxF qt6-translations-l10n ||
    fail "Recommends lacks Qt's translations: $(field "$window_deb" Recommends)"
# ternak-cli needs no toolkit; the libraries of the wallpaper's formats are loaded when needed,
# so it recommends them.
! depends "$cli_deb" | grep -q '^libqt' || fail "ternak-cli depends on Qt: $(field "$cli_deb" Depends)"
jpeg_package=$(dpkg-query -S '*/libjpeg.so.62' | head -n 1 | cut -d: -f1)
field "$cli_deb" Recommends | tr ',' '\n' | awk '{ print $1 }' | grep -qxF "$jpeg_package" ||
    fail "ternak-cli's Recommends lacks $jpeg_package: $(field "$cli_deb" Recommends)"

root=$scratch/root
dpkg-deb -x "$cli_deb" "$root"
dpkg-deb -x "$window_deb" "$root"
for file in bin/ternak bin/ternak-cli share/applications/ternak.desktop \
    share/icons/hicolor/scalable/apps/ternak.svg share/man/man1/ternak-cli.1.gz; do
    [[ -f $root$prefix/$file ]] || fail "the package lacks $prefix/$file"
done
zcat "$root$prefix/share/man/man1/ternak-cli.1.gz" | grep -q '^\.TH TERNAK-CLI 1 .*ternak '"$version" ||
    fail "the manual page has no title line"
zcat "$root$prefix/share/man/man1/ternak-cli.1.gz" | grep -q '^\.B set\\-date R DATE$' ||
    fail "the manual page does not list the commands"

# The unpacked programs run: the version, and an event added to a folder and listed.
[[ $("$root$prefix/bin/ternak" --version) == "ternak $version" ]] || fail "ternak --version"
cli=$root$prefix/bin/ternak-cli
[[ $("$cli" --version) == "ternak-cli $version" ]] || fail "ternak-cli --version"
mkdir "$scratch/folder"
run --dir "$scratch/folder" add --day 5 "Из пакета"
[[ $status == 0 ]] || fail "add: status $status: $err"
run --dir "$scratch/folder" list
[[ $status == 0 && $out == *"Из пакета"* ]] || fail "list: $status $out $err"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nBDAY:--0308\r\nEND:VCARD\r\n' >"$scratch/book.vcf"
run --dir "$scratch/folder" import "$scratch/book.vcf"
[[ $status == 0 && $out == "imported 1, skipped 0, already there 0" ]] || fail "import: $status $out $err"

finish
