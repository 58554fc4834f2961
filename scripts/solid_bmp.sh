#!/usr/bin/env bash
# solid_bmp.sh PATH WIDTH HEIGHT [BYTE]: writes a 24-bit BMP whose every colour byte is BYTE
# (octal escape, default \200: mid grey), for example wallpapers and tests.
set -euo pipefail

path=$1 width=$2 height=$3 byte=${4:-\\200}
row=$(((width * 3 + 3) / 4 * 4))
size=$((row * height))

# A 32-bit little-endian number as printf escapes.
le32() {
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
        $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}

{
    printf "BM$(le32 $((54 + size)))\\0\\0\\0\\0$(le32 54)$(le32 40)"
    printf "$(le32 "$width")$(le32 "$height")\\x01\\0\\x18\\0$(le32 0)$(le32 "$size")"
    printf "$(le32 3780)$(le32 3780)$(le32 0)$(le32 0)"
    head -c "$size" /dev/zero | tr '\0' "$byte"
} >"$path"
