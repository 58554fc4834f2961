#!/usr/bin/env bash
# Builds ternak (Release) and runs it on the bundled example: the window when a desktop session
# is there, else one headless update of the wallpaper picture, whose lines it prints.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERNAK_BUILD_TESTS=OFF
cmake --build build/release -j2

# A portable set-up: the files beside the programs. An earlier run's files are kept.
bin=$PWD/build/release/bin
if [[ ! -f $bin/ternak.ini ]]; then
    ./scripts/solid_bmp.sh "$bin/wallpaper.bmp" 1280 720 '\145'
    printf '[Настройки]\r\nИмя файла=%s\r\nИмя исправленной картинки=%s\r\nРазмер шрифта=14\r\nТекст отступ справа=860\r\nТекст отступ сверху=60\r\nМаксимальная длинна строки=40\r\nЦвет фона=8454143\r\n' \
        "$bin/wallpaper.bmp" "$bin/reminders.bmp" >"$bin/ternak.ini"
    cp examples/demo/ternak.dat "$bin/ternak.dat"
fi

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    exec "$bin/ternak"
fi
# No desktop to install the picture on: it is only written, and the lines it shows are printed.
lines=$("$bin/ternak-cli" --dir "$bin" update --no-install)
picture=$("$bin/ternak-cli" --dir "$bin" settings | sed -n 's/^outputPath=//p')
if [[ -n $lines ]]; then
    echo "No desktop session: the reminders were drawn into $picture:"
    printf '%s\n' "$lines"
else
    echo "No desktop session: no reminder is due today; the picture was written to $picture"
fi
