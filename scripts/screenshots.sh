#!/usr/bin/env bash
# Takes the README's pictures under a private Xvfb: the window, and a composed wallpaper.
#   ./scripts/screenshots.sh BUILD_DIR      (needs ImageMagick: ./scripts/install-deps.sh --bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")

if [[ -z ${SCREENSHOT_DISPLAY:-} ]]; then
    exec env SCREENSHOT_DISPLAY=1 bash tests/run_with_xvfb.sh "$0" "$build"
fi

source scripts/screenshot_scene.sh
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/bin/ternak" "$folder/"
screenshot_wallpaper "$folder/wall.bmp"
screenshot_settings "$folder/wall.bmp" "$folder/out.bmp" "DejaVu Sans" >"$folder/ternak.ini"
screenshot_events >"$folder/ternak.dat"

# Without a notification area the window stays on screen.
(cd "$folder" && LC_ALL=ru_RU.UTF-8 ./ternak) &
pid=$!
window=
for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name "Напоминания на обоях" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    sleep 0.2
done
[[ -n $window ]] || { echo "the window did not appear" >&2; kill "$pid"; exit 1; }
sleep 1
import -window "$window" docs/window.png
kill "$pid"
convert "$folder/out.bmp" -crop "$screenshot_box_region" +repage docs/wallpaper.png
echo "docs/window.png and docs/wallpaper.png written"
