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

# Qt's PNG reader leaves libpng to print its complaint to stderr itself: only the command's
# message may reach it.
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

# A picture of 10^9 pixels in 8 bits, which Qt decodes: a header, a palette, and a gigabyte of
# pixels that the file system stores as a hole.
le32() {
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
        $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}
huge=$scratch/huge.bmp
width=40000 height=25000 offset=$((54 + 1024))
printf "BM$(le32 $((offset + width * height)))\\0\\0\\0\\0$(le32 $offset)$(le32 40)" >"$huge"
printf "$(le32 $width)$(le32 $height)\\x01\\0\\x08\\0$(le32 0)$(le32 $((width * height)))" >>"$huge"
printf "$(le32 3780)$(le32 3780)$(le32 256)$(le32 0)" >>"$huge"
truncate -s $((offset + width * height)) "$huge"
use_wallpaper "$huge"
before=$(fingerprint "$folder")
run_short_of_memory --dir "$folder" update --no-install
expect_clean_failure "a picture of 10^9 pixels" "Out of memory" "$folder" "$before"

finish
