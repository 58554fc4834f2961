#!/usr/bin/env bash
# A desktop update (ternak-cli update --no-install) of a 4K JPEG wallpaper, timed side by side with
# libjpeg-turbo's own djpeg turning the same file into a BMP, and with an update of the same
# picture as a BMP.
#
#   ./bench/jpeg_update.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR holds a Release build (default build/release). Each round runs every command once,
# so that a machine that gets busier or quieter meanwhile weighs on all of them alike; the medians
# are printed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
runs=${2:-15}
cli=$build/bin/ternak-cli
[[ -x $cli ]] || { echo "no $cli: build first (./scripts/run.sh)" >&2; exit 1; }
for tool in convert djpeg; do
    command -v $tool >/dev/null || { echo "no $tool: ./scripts/install-deps.sh --bench" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source bench/timing.sh

# A photograph's worth of detail: a fractal plasma, as a camera's JPEG at quality 90.
convert -size 3840x2160 -seed 7 plasma:fractal -blur 0x1 -quality 90 "$work/wall.jpg"
djpeg -bmp -outfile "$work/wall.bmp" "$work/wall.jpg"

# update FOLDER WALLPAPER: the settings and events of an update of that wallpaper, 20 lines.
prepare() {
    mkdir -p "$1"
    printf '[Настройки]\r\nИмя файла=%s\r\nИмя шрифта=DejaVu Sans\r\nРазмер шрифта=14\r\nЦвет фона=8454143\r\nТекст отступ справа=3240\r\nТекст отступ сверху=100\r\nИмя исправленной картинки=%s\r\nМаксимальная длинна строки=40\r\n' \
        "$2" "$1/out.bmp" >"$1/ternak.ini"
    {
        printf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно\r\n'
        for ((i = 1; i <= 20; i++)); do
            printf ';;;3;"Напоминание номер %d";15.03.2025;Да\r\n' "$i"
        done
    } >"$1/ternak.dat"
}
prepare "$work/jpeg" "$work/wall.jpg"
prepare "$work/bmp" "$work/wall.bmp"
update=(--today 2025-03-15 --date-format dd.MM.yyyy update --no-install)
"$cli" --dir "$work/jpeg" "${update[@]}" >/dev/null

t_jpeg=() t_djpeg=() t_bmp=()
for ((i = 0; i < runs; i++)); do
    t_jpeg+=("$(run_us "$cli" --dir "$work/jpeg" "${update[@]}")")
    t_djpeg+=("$(run_us djpeg -bmp -outfile "$work/djpeg.bmp" "$work/wall.jpg")")
    t_bmp+=("$(run_us "$cli" --dir "$work/bmp" "${update[@]}")")
done
jpeg=$(median_ms "${t_jpeg[@]}") djpeg=$(median_ms "${t_djpeg[@]}") bmp=$(median_ms "${t_bmp[@]}")
printf '3840x2160 JPEG (%s bytes), %d rounds, medians:\n' "$(stat -c %s "$work/wall.jpg")" "$runs"
printf '  ternak-cli update of the JPEG  %8s ms\n' "$jpeg"
printf '  djpeg -bmp of the JPEG         %8s ms\n' "$djpeg"
printf '  ternak-cli update of the BMP   %8s ms\n' "$bmp"
awk -v a="$jpeg" -v b="$djpeg" 'BEGIN { printf "  JPEG update / djpeg           %8.2f\n", a / b }'
