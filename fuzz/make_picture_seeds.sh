#!/usr/bin/env bash
# Writes the seeds of fuzz_picture for the formats besides BMP: tiny pictures made by the formats'
# own tools (./scripts/install-deps.sh --tests installs them). Run from anywhere; the files it
# makes are kept in fuzz/corpus/fuzz_picture.
set -euo pipefail
corpus=$(cd "$(dirname "$0")" && pwd)/corpus/fuzz_picture
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 8 x 4 pixels of four colours, and the same half transparent.
convert -size 8x4 xc:red -fill lime -draw 'rectangle 4,0 7,1' -fill blue -draw 'rectangle 0,2 3,3' \
    -type TrueColor PNG24:rgb.png
printf '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="4" fill="#f00" fill-opacity="0.5"/></svg>' >alpha.svg
rsvg-convert alpha.svg -o alpha.png

convert rgb.png -quality 90 "$corpus/rgb_8x4.jpg"
convert rgb.png -quality 90 -interlace JPEG "$corpus/progressive_8x4.jpg"
convert rgb.png -colorspace CMYK -quality 90 "$corpus/cmyk_8x4.jpg"
convert rgb.png "$corpus/rgb_8x4.gif"
convert rgb.png -interlace GIF "$corpus/interlaced_8x4.gif"
convert rgb.png -compress lzw "$corpus/rgb_8x4.tif"
convert rgb.png -compress none -orient bottom-left "$corpus/bottom_left_8x4.tif"
cp alpha.png "$corpus/alpha_8x4.png"
cwebp -quiet rgb.png -o "$corpus/lossy_8x4.webp"
cwebp -quiet -lossless alpha.png -o "$corpus/alpha_8x4.webp"
avifenc rgb.png "$corpus/rgb_8x4.avif" >/dev/null
avifenc alpha.png "$corpus/alpha_8x4.avif" >/dev/null
heif-enc -q 50 -o "$corpus/rgb_8x4.heic" rgb.png >/dev/null
cp alpha.svg "$corpus/alpha_8x4.svg"
printf '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4"><circle cx="4" cy="2" r="2" fill="teal"/></svg>' \
    >"$corpus/viewbox_only.svg"
