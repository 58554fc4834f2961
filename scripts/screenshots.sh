#!/usr/bin/env bash
# Takes the README's pictures under a private Xvfb: the window, and a composed wallpaper.
#   ./scripts/screenshots.sh BUILD_DIR      (needs ImageMagick: ./scripts/install-deps.sh --bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")

if [[ -z ${SCREENSHOT_DISPLAY:-} ]]; then
    exec env SCREENSHOT_DISPLAY=1 bash tests/run_with_xvfb.sh "$0" "$build"
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/bin/ternak" "$folder/"
convert -size 1024x576 gradient:'#3a6ea5-#0b2540' -type TrueColor "BMP3:$folder/wall.bmp"
printf '[Настройки]\r\nИмя файла=%s\r\nИмя шрифта=DejaVu Sans\r\nРазмер шрифта=12\r\nЦвет фона=8454143\r\nТекст отступ справа=620\r\nТекст отступ сверху=60\r\nИмя исправленной картинки=%s\r\nМаксимальная длинна строки=40\r\n' \
    "$folder/wall.bmp" "$folder/out.bmp" >"$folder/ternak.ini"
today=$(date +%d.%m.%Y)
{
printf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно\r\n'
printf '%s\r\n' \
    ";;;0;\"Позвонить в банк\";$today;Да" \
    ";;;3;\"Продлить подписку на журнал и оплатить интернет\";$today;Да" \
    "15;;;2;\"Передать показания счётчиков\";$today;Да" \
    "8;3;;7;\"Международный женский день\";08.03.2027;Да" \
    ";;;0;\"Старое дело\";01.12.2026;Нет"
} >"$folder/ternak.dat"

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
convert "$folder/out.bmp" -crop 420x220+600+40 docs/wallpaper.png
echo "docs/window.png and docs/wallpaper.png written"
