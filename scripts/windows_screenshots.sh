#!/usr/bin/env bash
# Takes the README's pictures of ternak.exe under Wine, on a virtual desktop of its own: the
# window, and the composed wallpaper as the desktop shows it. The scene is the Linux pictures'.
#   ./scripts/windows_screenshots.sh WINDOWS_BUILD_DIR   (the build of scripts/test.sh's Windows
#   stage, build/windows, with its tests' probe; needs ImageMagick: install-deps.sh --bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/windows}")
wine=/usr/lib/wine/wine64

if [[ -z ${WINEPREFIX:-} ]]; then
    exec env LANG=ru_RU.UTF-8 bash tests/win32ui/wine_desktop.sh "$build/screenshots-desktop" \
        "$0" "$build"
fi

source scripts/screenshot_scene.sh
folder=$WINEPREFIX/drive_c/shots
rm -rf "$folder"
mkdir -p "$folder"
cp "$build/bin/ternak.exe" "$folder/"
screenshot_wallpaper "$folder/wall.bmp"
screenshot_settings 'C:\shots\wall.bmp' 'C:\shots\out.bmp' Arial >"$folder/ternak.ini"
screenshot_events >"$folder/ternak.dat"

(cd "$folder" && exec "$wine" ternak.exe) &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT
# The first start installs the picture and goes to the notification area; a second start shows
# the window.
deadline=$((SECONDS + 60))
until [[ $("$wine" "$build/bin/win32ui_probe.exe" wallpaper | head -n 1 | tr -d '\r') == \
    'C:\shots\out.bmp' ]]; do
    kill -0 "$program" || { echo "ternak.exe ended" >&2; exit 1; }
    ((SECONDS < deadline)) || { echo "ternak.exe installed no wallpaper" >&2; exit 1; }
done
"$wine" "$build/bin/win32ui_probe.exe" hidden
sleep 1
import -window root -crop "$screenshot_box_region" docs/windows-wallpaper.png
(cd "$folder" && "$wine" ternak.exe)
read -r left top right bottom < <("$wine" "$build/bin/win32ui_probe.exe" window | tr -d '\r')
sleep 1
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    docs/windows-window.png
echo "docs/windows-window.png and docs/windows-wallpaper.png written"
