#!/usr/bin/env bash
# One desktop update (ternak-cli update --no-install) on 4K and 8K wallpapers, timed side by side
# with cp of the same file and with ImageMagick drawing the same box and text; with the update's
# peak memory (the maximum resident set) beside.
#
#   ./bench/compare_update.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
#
# BUILD_DIR holds a Release build (default build/release, as scripts/run.sh makes it). A baseline
# build, of an earlier version, is timed in the same rounds: the figures before and after a change
# from one machine state. Each round runs every command once, so that a machine that gets busier
# or quieter meanwhile weighs on all of them alike.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
runs=${2:-9}
baseline=${3:-}
cli=$build/bin/ternak-cli
convert=/usr/bin/convert
[[ -x $cli ]] || { echo "no $cli: build first (./scripts/run.sh)" >&2; exit 1; }
[[ -z $baseline || -x $baseline/bin/ternak-cli ]] ||
    { echo "no $baseline/bin/ternak-cli" >&2; exit 1; }
[[ -x $convert ]] || { echo "no ImageMagick: ./scripts/install-deps.sh --bench" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source bench/timing.sh

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

megabytes() {
    awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'
}

row() {
    printf '%-10s %10s %8s %12s %14s %16s %10s' "$@"
}

compare() {
    local size=$1 width=${1%x*}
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

    local update=(--dir "$folder" --today 2025-03-15 --date-format dd.MM.yyyy update --no-install)
    local ternak=("$cli" "${update[@]}")
    "${ternak[@]}" >"$folder/lines"
    if [[ -n $baseline ]]; then
        cp "$folder/out.bmp" "$folder/after.bmp"
        "$baseline/bin/ternak-cli" "${update[@]}" >/dev/null
        cmp -s "$folder/out.bmp" "$folder/after.bmp" ||
            echo "$size: the baseline writes other bytes" >&2
    fi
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

    local t_ternak=() t_cp=() t_magick=() t_baseline=() kb_ternak=() kb_baseline=()
    for ((i = 0; i < runs; i++)); do
        t_ternak+=("$(run_us "${ternak[@]}")")
        kb_ternak+=("$(peak_kb "${ternak[@]}")")
        t_cp+=("$(run_us cp "$folder/wall.bmp" "$folder/copy.bmp")")
        if [[ -n $baseline ]]; then
            t_baseline+=("$(run_us "$baseline/bin/ternak-cli" "${update[@]}")")
            kb_baseline+=("$(peak_kb "$baseline/bin/ternak-cli" "${update[@]}")")
        fi
        t_magick+=("$(run_us "${magick[@]}")")
    done
    local ms_ternak ms_cp ms_magick
    ms_ternak=$(median_ms "${t_ternak[@]}")
    ms_cp=$(median_ms "${t_cp[@]}")
    ms_magick=$(median_ms "${t_magick[@]}")
    row "$size" "$ms_ternak" "$ms_cp" "$ms_magick" "$(ratio "$ms_ternak" "$ms_cp")" \
        "$(ratio "$ms_magick" "$ms_ternak")" "$(megabytes "$(median "${kb_ternak[@]}")")"
    if [[ -n $baseline ]]; then
        local ms_baseline
        ms_baseline=$(median_ms "${t_baseline[@]}")
        printf ' %12s %16s %12s' "$ms_baseline" "$(ratio "$ms_baseline" "$ms_cp")" \
            "$(megabytes "$(median "${kb_baseline[@]}")")"
    fi
    printf '\n'
}

row wallpaper "ternak ms" "cp ms" "magick ms" "ternak / cp" "magick / ternak" "ternak MB"
[[ -z $baseline ]] || printf ' %12s %16s %12s' "baseline ms" "baseline / cp" "baseline MB"
printf '\n'
compare 3840x2160
compare 7680x4320
