#!/usr/bin/env bash
# package_test.sh BUILD_DIR PREFIX VERSION: cpack -G DEB builds ternak_VERSION_amd64.deb with the
# fields and dependencies Debian wants; unpacked into a throw-away root, it holds the programs,
# the desktop entry, the icon and the manual page, and the unpacked programs run.
set -uo pipefail

build=$1
prefix=$2
version=$3
cli=unused
source "$(dirname "$0")/../cli/test_lib.sh"

(cd "$build" && cpack -G DEB -B "$scratch/package") >"$scratch/cpack.log" 2>&1 ||
    { fail "cpack failed: $(tail -5 "$scratch/cpack.log")"; finish; }
deb=$scratch/package/ternak_${version}_amd64.deb
[[ -f $deb ]] || { fail "no $deb: $(ls "$scratch/package")"; finish; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == ternak && $(field Version) == "$version" && $(field Architecture) == amd64 ]] ||
    fail "fields: $(field Package) $(field Version) $(field Architecture)"
for dependency in libc6 libstdc++6 libqt6widgets6 libqt6network6 libx11-6 libical3; do
    field Depends | tr ',' '\n' | awk '{ print $1 }' | grep -qxF "$dependency" ||
        fail "Depends lacks $dependency: $(field Depends)"
done
field Recommends | tr ',' '\n' | awk '{ print $1 }' | grep -qxF qt6-translations-l10n ||
    fail "Recommends lacks Qt's translations: $(field Recommends)"
[[ -n $(field Description) && -n $(field Maintainer) && $(field Section) == utils ]] ||
    fail "Description, Maintainer or Section missing"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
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
