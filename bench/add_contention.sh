#!/usr/bin/env bash
# The time of one ternak-cli add on a folder of 200 events, alone and while four other writers
# add to the same folder without pause: the median of RUNS, in milliseconds.
#
#   ./bench/add_contention.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR holds a Release build (default build/release, as scripts/run.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
runs=${2:-101}
cli=$build/bin/ternak-cli
[[ -x $cli ]] || { echo "no $cli: build first (./scripts/run.sh)" >&2; exit 1; }

work=$(mktemp -d)
writers=()
trap 'kill "${writers[@]}" 2>/dev/null; rm -rf "$work"' EXIT

printf '[Настройки]\r\n' >"$work/ternak.ini"
{
    printf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно\r\n'
    for ((i = 1; i <= 200; i++)); do
        printf '%d;;;3;"Событие %d";%02d.04.2025;Да\r\n' $((i % 28 + 1)) "$i" $((i % 28 + 1))
    done
} >"$work/ternak.dat"
cp "$work/ternak.dat" "$work/start.dat"

add() {
    "$cli" --dir "$work" --today 2025-03-15 --date-format dd.MM.yyyy add --day 3 "$1" >/dev/null
}

# The median of RUNS adds, the event file put back before each so that all add to 200 events.
median_ms() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        # Under the folder's lock, as the writers expect of everyone.
        flock "$work/ternak.lock" cp "$work/start.dat" "$work/ternak.dat"
        local start end
        start=$(date +%s%N)
        add "Измерение $i"
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p" |
        awk '{ printf "%.2f", $1 / 1000 }'
}

alone=$(median_ms)
for ((w = 1; w <= 4; w++)); do
    (while :; do add "Писатель $w"; done) &
    writers+=($!)
done
contended=$(median_ms)
printf 'add alone: %s ms; add with 4 writers at once: %s ms\n' "$alone" "$contended"
