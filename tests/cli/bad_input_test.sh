#!/usr/bin/env bash
# bad_input_test.sh CLI CORPUS: the bad pictures, event files and settings files kept among the
# fuzzers' seeds, each given to ternak-cli in a folder of good files. Every one must end with its
# message alone on stderr, status 1, and every file of the folder as it was.
set -uo pipefail

cli=$1
corpus=$2
source "$(dirname "$0")/test_lib.sh"

good=$scratch/good
mkdir "$good"
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$good/wall.bmp" 64 48
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$good/out.bmp" 4 3 '\001'
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'
crlf "$header" ';;;2;Поздравление;16.03.2025;Да' >"$good/ternak.dat"

# The good settings, with the wallpaper at the given path.
settings_for() {
    crlf "[Настройки]" "Имя файла=$1" "Имя исправленной картинки=$folder/out.bmp"
}

# kind | seed | what the seed replaces | command | the message ("@" stands for the seed's path)
cases=(
    "truncated pixel rows|fuzz_picture/bad_truncated_rows.bmp|wallpaper|update --no-install|\"@\" is not a complete BMP picture"
    "huge picture size|fuzz_picture/bad_huge_size.bmp|wallpaper|update --no-install|\"@\" is not a complete BMP picture"
    "bits per pixel|fuzz_picture/bad_bits_per_pixel.bmp|wallpaper|update --no-install|\"@\": Unable to read image data"
    "header cut short|fuzz_picture/bad_header_only.bmp|wallpaper|update --no-install|\"@\": Unable to read image data"
    "day not a number|fuzz_event_file/bad_day|events|save|\"1O\" is an invalid integer"
    "year not a number|fuzz_event_file/bad_year|events|save|\"20x5\" is an invalid integer"
    "lead time not a number|fuzz_event_file/bad_lead_days|events|update --no-install|\"три\" is an invalid integer"
    "font size not a number|fuzz_ini/bad_font_size|settings|save|\"большой\" is an invalid integer"
    "flag not a boolean|fuzz_ini/bad_bold|settings|save|\"yes\" is not a valid boolean."
    "colour beyond 32 bits|fuzz_ini/bad_box_colour|settings|save|\"\$FFFFFFFFF\" is an invalid integer"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r kind seed target command message <<<"$entry"
    folder=$scratch/$kind path=
    cp -r "$good" "$folder"
    settings_for "$folder/wall.bmp" >"$folder/ternak.ini"
    case $target in
    wallpaper)
        cp "$corpus/$seed" "$folder/"
        path=$folder/$(basename "$seed")
        settings_for "$path" >"$folder/ternak.ini"
        ;;
    events) cp "$corpus/$seed" "$folder/ternak.dat" ;;
    settings) cp "$corpus/$seed" "$folder/ternak.ini" ;;
    esac
    before=$(fingerprint "$folder")

    run --dir "$folder" $command
    expect_clean_failure "$kind" "${message//@/$path}" "$folder" "$before"
done

finish
