#!/usr/bin/env bash
# decoder_loading_test.sh CLI: `ternak-cli update` on a wallpaper of every format. The formats'
# libraries are loaded only when a picture needs them: an update of a BMP wallpaper (the hourly
# case) loads none of them, an update of a JPEG only libjpeg, and so on. The pictures are made by
# the formats' own tools (ImageMagick, cwebp, avifenc, heif-enc). Likewise libical, which only
# the calendar commands load.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"

folder=$scratch/folder
mkdir "$folder"
solid_bmp=$(cd "$(dirname "$0")/../../scripts" && pwd)/solid_bmp.sh
cd "$scratch" || exit 1
"$solid_bmp" wall.bmp 64 48
convert -size 64x48 gradient:navy-teal -type TrueColor PNG24:wall.png
convert wall.png wall.jpg
convert wall.png wall.gif
convert wall.png -compress lzw wall.tif
cwebp -quiet wall.png -o wall.webp
avifenc wall.png wall.avif >/dev/null
heif-enc -o wall.heic wall.png >/dev/null
printf '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48"><rect width="64" height="48" fill="navy"/></svg>' >wall.svg
cd - >/dev/null || exit 1

header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'
crlf "$header" ';;;2;Поздравление;16.03.2025;Да' >"$folder/ternak.dat"

# The formats' libraries, by the start of their sonames.
libraries=(libjpeg.so libpng16.so libgif.so libtiff.so libwebp.so libavif.so libheif.so
    librsvg-2.so)

# update_loading WALLPAPER: an update of that wallpaper; sets `loaded` to the formats' libraries
# the program loaded itself (dlopen), and `linked` to those it had from the start, the toolkit's
# dependencies.
update_loading() {
    crlf "[Настройки]" "Имя файла=$1" "Имя исправленной картинки=$folder/out.bmp" \
        >"$folder/ternak.ini"
    rm -f "$scratch"/ld.*
    LD_DEBUG=files LD_DEBUG_OUTPUT=$scratch/ld run --dir "$folder" update --no-install
    loaded=() linked=()
    local name
    for name in "${libraries[@]}"; do
        if grep -qh "file=$name.*dynamically loaded" "$scratch"/ld.*; then
            loaded+=("$name")
        elif grep -qh "file=$name.*needed by" "$scratch"/ld.*; then
            linked+=("$name")
        fi
    done
}

update_loading "$scratch/wall.bmp"
[[ $status == 0 ]] || fail "BMP update: status $status: $err"
[[ -z ${loaded[*]} ]] || fail "a BMP update loaded ${loaded[*]}"
# The program itself needs none of them; the toolkit under it may (Qt's libpng).
for name in "${linked[@]}"; do
    ! grep -qh "file=$name.*needed by .*/$(basename "$cli") " "$scratch"/ld.* ||
        fail "the program is linked with $name"
done
at_start=("${linked[@]}")

for entry in jpg:libjpeg.so png:libpng16.so gif:libgif.so tif:libtiff.so webp:libwebp.so \
    avif:libavif.so heic:libheif.so svg:librsvg-2.so; do
    extension=${entry%%:*} library=${entry#*:}
    update_loading "$scratch/wall.$extension"
    [[ $status == 0 ]] || fail "$extension update: status $status: $err"
    [[ $(head -c 2 "$folder/out.bmp") == BM ]] || fail "$extension update wrote no BMP"
    expected=$library
    # A library the program had from the start is not loaded again.
    [[ " ${at_start[*]} " == *" $library "* ]] && expected=
    [[ ${loaded[*]} == "$expected" ]] ||
        fail "$extension update loaded '${loaded[*]}', not '$expected'"
done

# libical and the ICU libraries come with the calendar module, which an import loads.
update_loading "$scratch/wall.bmp"
! grep -qh "file=libical\.so" "$scratch"/ld.* || fail "a BMP update loaded libical"
crlf BEGIN:VCARD VERSION:3.0 "FN:Иван Петров" BDAY:1985-03-08 END:VCARD >"$scratch/book.vcf"
rm -f "$scratch"/ld.*
LD_DEBUG=files LD_DEBUG_OUTPUT=$scratch/ld run --dir "$folder" import "$scratch/book.vcf"
[[ $status == 0 && $out == "imported 1, skipped 0, already there 0" ]] ||
    fail "import: status $status: $out $err"
grep -qh "file=.*/ternak-calendars\.so .*dynamically loaded" "$scratch"/ld.* ||
    fail "the import did not load the calendar module"
grep -qh "file=libical\.so.*needed by .*/ternak-calendars\.so" "$scratch"/ld.* ||
    fail "libical did not come with the calendar module"

finish
