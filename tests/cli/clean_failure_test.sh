#!/usr/bin/env bash
# clean_failure_test.sh CLI: ternak-cli where the system lets it down: memory running out, an
# output that cannot be written, a picture decoder that has its own say on stderr. Each ends with
# the command's message alone on stderr, status 1, and no file of the folder changed.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"
repo=$(dirname "$0")/../..

folder=$scratch/folder
mkdir "$folder"
"$repo/scripts/solid_bmp.sh" "$folder/wall.bmp" 64 48
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'
crlf "$header" ';;;2;Поздравление;16.03.2025;Да' >"$folder/events"
cp "$folder/events" "$folder/ternak.dat"

use_wallpaper() {
    crlf "[Настройки]" "Имя файла=$1" "Имя исправленной картинки=$folder/out.bmp" \
        >"$folder/ternak.ini"
}

# run_short_of_memory ARGS...: run with the address space limited to half a gigabyte: ample for
# the commands, short of the gigabyte the inputs below take.
run_short_of_memory() {
    (ulimit -v $((512 * 1024)) && run "$@" && exit "$status")
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

# The command's output is written once it has succeeded; when that write fails, so does the
# command. The commands here only read.
use_wallpaper "$folder/wall.bmp"
before=$(fingerprint "$folder")
for args in "list" "lines" "settings" "actions 1" "--help"; do
    # shellcheck disable=SC2086
    "$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir "$folder" $args >/dev/full \
        2>"$scratch/err"
    status=$? out= err=$(cat "$scratch/err")
    expect_clean_failure "$args into a full device" "Unable to write to standard output" \
        "$folder" "$before"
done

# The decoding libraries keep their complaints to themselves: only the command's message may reach
# stderr.
good_png=$repo/fuzz/corpus/fuzz_picture/rgb_2x2.png
head -c 45 "$good_png" >"$scratch/cut.png"
cp "$good_png" "$scratch/damaged.png"
printf '\x9c' | dd of="$scratch/damaged.png" bs=1 seek=43 conv=notrunc 2>/dev/null
for picture in cut damaged; do
    use_wallpaper "$scratch/$picture.png"
    before=$(fingerprint "$folder")
    run --dir "$folder" update --no-install
    expect_clean_failure "$picture PNG" "\"$scratch/$picture.png\": Unable to read image data" \
        "$folder" "$before"
done

if [[ -n ${TERNAK_SANITIZED:-} ]]; then
    echo "memory cases skipped: AddressSanitizer needs the address space the limit takes away"
    finish
fi

use_wallpaper "$folder/wall.bmp"
run_short_of_memory --dir "$folder" update --no-install
[[ $status == 0 ]] || fail "an update within the memory limit: status $status ($err)"

# An event file of a gigabyte, which must be held whole.
truncate -s 1G "$folder/ternak.dat"
before=$(fingerprint "$folder")
for args in "list" "update --no-install"; do
    # shellcheck disable=SC2086
    run_short_of_memory --dir "$folder" $args
    expect_clean_failure "$args of a gigabyte event file" "Out of memory" "$folder" "$before"
done
cp "$folder/events" "$folder/ternak.dat"

# A GIF of 40000 x 25000 pixels, 10^9, within the decoders' limit: its rows take 3 GB, which the
# memory limit does not give. The header alone says so: it is refused before any pixel is read.
huge=$scratch/huge.gif
printf 'GIF89a\x40\x9c\xa8\x61\0\0\0,\0\0\0\0\x40\x9c\xa8\x61\0\x02' >"$huge"
use_wallpaper "$huge"
before=$(fingerprint "$folder")
run_short_of_memory --dir "$folder" update --no-install
expect_clean_failure "a picture of 10^9 pixels" "\"$huge\" is too large a picture" "$folder" "$before"

finish
