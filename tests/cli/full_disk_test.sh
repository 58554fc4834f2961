#!/usr/bin/env bash
# ternak-cli on a full disk: a small tmpfs, filled up. Saves and updates fail with the write
# error and every file stays as it was. Needs root to mount; skipped (status 77) otherwise.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"
cleanup_steps=('umount "$scratch/disk" 2>/dev/null' "${cleanup_steps[@]}")

mkdir "$scratch/disk"
if [[ $(id -u) -ne 0 ]] || ! mount -t tmpfs -o size=256k tmpfs "$scratch/disk" 2>/dev/null; then
    echo "skipped: mounting a tmpfs needs root"
    exit 77
fi

folder=$scratch/disk/ternak
mkdir "$folder"

"$(dirname "$0")/../../scripts/solid_bmp.sh" "$scratch/wall.bmp" 320 200
crlf "[Настройки]" "Имя файла=$scratch/wall.bmp" "Имя исправленной картинки=$folder/out.bmp" \
    >"$folder/ternak.ini"
run --dir "$folder" add --day 15 Интернет && run --dir "$folder" save &&
    run --dir "$folder" update --no-install
[[ $status == 0 ]] || fail "setting up: $err"
settings_before=$(od -c <"$folder/ternak.ini")
events_before=$(od -c <"$folder/ternak.dat")
picture_before=$(md5sum <"$folder/out.bmp")

# Fill the disk to the last byte.
dd if=/dev/zero of="$scratch/disk/filler" bs=4k 2>/dev/null

run --dir "$folder" add --day 1 "$(printf 'x%.0s' {1..8000})"
[[ $status == 1 ]] || fail "add on a full disk: status $status"
[[ $err == "Stream write error" ]] || fail "add on a full disk: $err"
run --dir "$folder" save
[[ $status == 1 ]] || fail "save on a full disk: status $status"
[[ $err == "Stream write error" ]] || fail "save on a full disk: $err"
run --dir "$folder" update --no-install
[[ $status == 1 ]] || fail "update on a full disk: status $status"
[[ $err == "Stream write error" ]] || fail "update on a full disk: $err"

[[ $(od -c <"$folder/ternak.ini") == "$settings_before" ]] || fail "ternak.ini changed"
[[ $(od -c <"$folder/ternak.dat") == "$events_before" ]] || fail "ternak.dat changed"
[[ $(md5sum <"$folder/out.bmp") == "$picture_before" ]] || fail "the picture changed"
leftovers=$(find "$folder" -name '.*tmp*')
[[ -z $leftovers ]] || fail "temporary files left: $leftovers"

# With room again, the same save goes through.
rm "$scratch/disk/filler"
run --dir "$folder" save
[[ $status == 0 ]] || fail "save after freeing the disk: $err"

finish
