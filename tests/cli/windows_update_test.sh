#!/usr/bin/env bash
# windows_update_test.sh WINE CLI: ternak-cli.exe update under Wine, drawn with GDI: the composed
# BMP has the box, its shadow and the text where the settings put them; wallpapers that are no
# plain BMP are read through the Windows Imaging Component; the installer writes TileWallpaper.
set -uo pipefail

wine=$1
exe=$2
# Wine's own diagnostics would mix with the program's messages on stderr.
export WINEDEBUG=-all
wine_cli() { "$wine" "$exe" "$@"; }
cli=wine_cli
source "$(dirname "$0")/test_lib.sh"
repo=$(dirname "$0")/../..
seeds=$repo/fuzz/corpus/fuzz_picture

# Windows writes CR LF to its standard streams.
run_windows() {
    run "$@"
    out=${out//$'\r'/}
    err=${err//$'\r'/}
}

# A folder's path as the program sees it, on Wine's drive for the whole file system.
windows_path() {
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
}

folder=$scratch/folder
mkdir "$folder"
"$repo/scripts/solid_bmp.sh" "$folder/wall.bmp" 300 200
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'
crlf "$header" ';;;0;"День рождения мамы и папы";15.03.2025;Да' ';;;2;Поздравление;10.03.2025;Да' \
    >"$folder/ternak.dat"
expected_lines=$'● \n  Поздравле\n  ние\n● День \n  рождения \n  мамы и \n  папы'
out_bmp=$(windows_path "$folder/out.bmp")
write_settings() { # WALLPAPER [X]
    crlf "[Настройки]" "Имя файла=$1" "Размер шрифта=10" "Цвет фона=65280" \
        "Текст отступ справа=${2:-40}" "Текст отступ сверху=30" "Имя исправленной картинки=$out_bmp" \
        "Максимальная длинна строки=20" >"$folder/ternak.ini"
}

# The BMP file's rows from the top, each as its bytes in decimal, and its size.
load_bmp() {
    local file=$1
    bmp_width=$(od -A n -t d4 -j 18 -N 4 "$file" | tr -d ' ')
    bmp_height=$(od -A n -t d4 -j 22 -N 4 "$file" | tr -d ' ')
    bmp_bits=$(od -A n -t u2 -j 28 -N 2 "$file" | tr -d ' ')
    local row_bytes=$(((bmp_width * bmp_bits / 8 + 3) / 4 * 4))
    mapfile -t bmp_rows < <(od -A n -t u1 -v -w"$row_bytes" -j 54 "$file" | tac)
}

# pixel X Y: the loaded picture's pixel as RRGGBB.
pixel() {
    local -a row=(${bmp_rows[$2]})
    local at=$(($1 * bmp_bits / 8))
    printf '%02X%02X%02X' "${row[at + 2]}" "${row[at + 1]}" "${row[at]}"
}

# expect_pixels X Y COLOUR...: the pixels from (X, Y) rightwards are these colours.
expect_pixels() {
    local x=$1 y=$2 colour
    shift 2
    for colour; do
        [[ $(pixel "$x" "$y") == "$colour" ]] || fail "pixel ($x, $y) is $(pixel "$x" "$y"), not $colour"
        x=$((x + 1))
    done
}

grey=808080 black=000000 green=00FF00 shadow=2A2A2A

write_settings "$(windows_path "$folder/wall.bmp")"
run_windows --dir "$(windows_path "$folder")" update --no-install
[[ $status == 0 && $out == "$expected_lines" && -z $err ]] || fail "update: $status '$out' '$err'"
load_bmp "$folder/out.bmp"
[[ $bmp_width == 300 && $bmp_height == 200 && $bmp_bits == 24 ]] ||
    fail "composed picture: $bmp_width x $bmp_height, $bmp_bits bits"

# Seven lines 20 pixels apart from (40, 30): the box from (30, 20) to (X + W + 10, 180), the
# shadow 3 pixels right and down, to (X + W + 13, 183).
right=-1
for ((x = 299; x > 0; x--)); do
    [[ $(pixel $x 20) == "$black" ]] && right=$x && break
done
((right > 80 && right < 290)) || fail "the box's top edge ends at $right"
expect_pixels 29 20 $grey $black $black
expect_pixels 29 21 $grey $black $green
expect_pixels 29 178 $grey $black $green
expect_pixels 29 179 $grey $black $black
expect_pixels 32 180 $grey $black $shadow
expect_pixels 32 182 $grey $black $black
expect_pixels 33 183 $grey
expect_pixels $((right - 1)) 20 $black $black $grey
expect_pixels $((right - 1)) 21 $green $black $grey
expect_pixels $((right + 1)) 23 $black $black $black $grey
expect_pixels $((right + 1)) 24 $shadow $shadow $black $grey
expect_pixels $((right + 1)) 181 $shadow $shadow $black $grey
# Black glyphs on the box colour in the first line's cell, and only the box colour left of it.
glyphs=0
for ((y = 30; y < 46; y++)); do
    for ((x = 40; x < right - 10; x++)); do
        [[ $(pixel $x $y) == "$black" ]] && glyphs=$((glyphs + 1))
    done
    expect_pixels 31 "$y" $green $green $green $green $green $green $green $green $green
done
((glyphs > 10)) || fail "only $glyphs black pixels in the first line"

# Wallpapers that the composer leaves to the system's decoders, the box drawn beyond them.
for seed in palette_8bit.bmp rgb_2x2.png; do
    cp "$seeds/$seed" "$folder/"
done
cp "$seeds/rgb_2x2.png" "$folder/png_without_extension"
decoded=(
    "palette_8bit.bmp|4|FFFFFF AAAAAA 555555 000000"
    "rgb_2x2.png|2|001428 283C50"
    "png_without_extension|2|001428 283C50"
)
for entry in "${decoded[@]}"; do
    IFS='|' read -r name width top_row <<<"$entry"
    write_settings "$(windows_path "$folder/$name")" 1000
    run_windows --dir "$(windows_path "$folder")" update --no-install
    [[ $status == 0 ]] || fail "$name: status $status: $err"
    load_bmp "$folder/out.bmp"
    [[ $bmp_width == "$width" && $bmp_bits == 24 ]] || fail "$name: $bmp_width wide, $bmp_bits bits"
    expect_pixels 0 0 $top_row
done

# What no decoder takes: the message alone, status 1, nothing written.
rm "$folder/out.bmp"
printf 'not a picture' >"$folder/notes.txt"
printf 'not a picture' >"$folder/notes"
for entry in "notes.txt|Unknown picture extension" "notes|Unknown picture format"; do
    IFS='|' read -r name message <<<"$entry"
    write_settings "$(windows_path "$folder/$name")"
    run_windows --dir "$(windows_path "$folder")" update --no-install
    [[ $status == 1 && -z $out && $err == "$message" ]] || fail "$name: $status '$out' '$err'"
    [[ ! -e $folder/out.bmp ]] || fail "$name: a picture was written"
done

# The Windows installer, the default: TileWallpaper becomes "1"; "none" leaves it alone.
tile_wallpaper() {
    "$wine" reg query 'HKCU\Control Panel\Desktop' /v TileWallpaper 2>/dev/null |
        tr -d '\r' | awk '$1 == "TileWallpaper" { print $3 }'
}
"$wine" reg add 'HKCU\Control Panel\Desktop' /v TileWallpaper /t REG_SZ /d 0 /f >/dev/null 2>&1
[[ $(tile_wallpaper) == 0 ]] || fail "TileWallpaper could not be reset: $(tile_wallpaper)"
write_settings "$(windows_path "$folder/wall.bmp")"
run_windows --dir "$(windows_path "$folder")" update --backend none
[[ $status == 0 && $(tile_wallpaper) == 0 ]] || fail "update --backend none: $status '$err'"
[[ -e $folder/out.bmp ]] || fail "update --backend none wrote no picture"
run_windows --dir "$(windows_path "$folder")" update
[[ $status == 0 && $out == "$expected_lines" && -z $err ]] || fail "installing update: $status '$err'"
[[ $(tile_wallpaper) == 1 ]] || fail "TileWallpaper is '$(tile_wallpaper)' after the update"
[[ $(head -c 2 "$folder/out.bmp") == BM ]] || fail "the installing update wrote no BMP"

run_windows --dir "$(windows_path "$folder")" update --backend x11
[[ $status == 2 ]] || fail "x11 on Windows: status $status"

finish
