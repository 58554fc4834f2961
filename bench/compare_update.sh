#!/usr/bin/env bash
# One desktop update (ternak-cli update --no-install) on 4K and 8K wallpapers, timed side by side
# with cp of the same file and with ImageMagick drawing the same box and text.
#
#   ./bench/compare_update.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR holds a Release build (default build/release, as scripts/run.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
runs=${2:-9}
cli=$build/bin/ternak-cli
convert=/usr/bin/convert
[[ -x $cli ]] || { echo "no $cli: build first (./scripts/run.sh)" >&2; exit 1; }
[[ -x $convert ]] || { echo "no ImageMagick: ./scripts/install-deps.sh --bench" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Milliseconds of the median run of a command.
median_ms() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p" | awk '{printf "%.1f", $1 / 1000}'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

compare() {
    local size=$1 width=${1%x*} height=${1#*x}
    local folder=$work/$size
    mkdir -p "$folder"
    "$convert" -size "$size" gradient:'#3a6ea5-#0b2540' -type TrueColor "BMP3:$folder/wall.bmp"

    printf '[Настройки]\r\nИмя файла=%s\r\nИмя шрифта=DejaVu Sans\r\nРазмер шрифта=14\r\nЦвет фона=8454143\r\nТекст отступ справа=%d\r\nТекст отступ сверху=100\r\nИмя исправленной картинки=%s\r\nМаксимальная длинна строки=40\r\n' \
        "$folder/wall.bmp" $((width - 600)) "$folder/out.bmp" >"$folder/ternak.ini"
    {
        printf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно\r\n'
        for ((i = 1; i <= 20; i++)); do
            printf ';;;3;"Напоминание номер %d";15.03.2025;Да\r\n' "$i"
        done
    } >"$folder/ternak.dat"

    local ternak=("$cli" --dir "$folder" --today 2025-03-15 --date-format dd.MM.yyyy update --no-install)
    "${ternak[@]}" >"$folder/lines"
    local x=$((width - 600)) y=100
    local magick=("$convert" "$folder/wall.bmp" -stroke black -fill '#2a2a2a'
        -draw "rectangle $((x - 7)),$((y - 7)) $((x + 413)),$((y + 573))"
        -fill '#ffff80' -draw "rectangle $((x - 10)),$((y - 10)) $((x + 410)),$((y + 570))"
        +stroke -fill black -font DejaVu-Sans -pointsize 14)
    local k=0
    while IFS= read -r line; do
        magick+=(-annotate "+$x+$((y + 28 * k + 14))" "$line")
        k=$((k + 1))
    done <"$folder/lines"
    magick+=(-type TrueColor "BMP3:$folder/magick.bmp")

    local t_ternak t_cp t_magick
    t_ternak=$(median_ms "${ternak[@]}")
    t_cp=$(median_ms cp "$folder/wall.bmp" "$folder/copy.bmp")
    t_magick=$(median_ms "${magick[@]}")
    printf '%-10s %10s %8s %12s %14s %16s\n' "$size" "$t_ternak" "$t_cp" "$t_magick" \
        "$(ratio "$t_ternak" "$t_cp")" "$(ratio "$t_magick" "$t_ternak")"
}

printf '%-10s %10s %8s %12s %14s %16s\n' wallpaper "ternak ms" "cp ms" "magick ms" "ternak / cp" \
    "magick / ternak"
compare 3840x2160
compare 7680x4320
