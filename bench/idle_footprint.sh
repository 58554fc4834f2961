#!/usr/bin/env bash
# The running program at rest: ternak under a private Xvfb with trayer as the notification area,
# after its first update on a 3840×2160 wallpaper. Prints the voluntary context switches of all
# its threads over the idle time and its resident memory at the end.
#
#   ./bench/idle_footprint.sh [TERNAK] [IDLE_SECONDS] [--check]
#
# TERNAK defaults to build/release/bin/ternak (as scripts/run.sh builds it), IDLE_SECONDS to 60.
# With --check the status is 1 unless there were fewer than 10 switches per 60 s and at most 60 MB.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

ternak=$(realpath "${1:-$here/../build/release/bin/ternak}")
idle_seconds=${2:-60}
check=${3:-}
[[ -x $ternak ]] || { echo "no $ternak: build first (./scripts/run.sh)" >&2; exit 1; }
if [[ -z ${DISPLAY:-} || -z ${TERNAK_IDLE_ON_XVFB:-} ]]; then
    TERNAK_IDLE_ON_XVFB=1 exec bash "$here/../tests/run_with_xvfb.sh" bash "$0" "$ternak" \
        "$idle_seconds" "$check"
fi

source "$here/../tests/app/tray_lib.sh"

scratch=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait; rm -rf "$scratch"' EXIT

# A portable set-up: the program with its files in one folder.
folder=$scratch/app
mkdir "$folder"
cp "$ternak" "$folder/ternak"
"$here/../scripts/solid_bmp.sh" "$folder/wall.bmp" 3840 2160
printf '%s\r\n' "[Настройки]" "Имя файла=$folder/wall.bmp" "Имя исправленной картинки=$folder/out.bmp" \
    "Размер шрифта=14" "Текст отступ справа=2800" "Текст отступ сверху=100" >"$folder/ternak.ini"
printf '%s\r\n' 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
    ";;;0;Сегодняшнее событие;$(date +%d.%m.%Y);Да" >"$folder/ternak.dat"

start_tray
tray_shown=$?
pids+=("$tray_pid")
((tray_shown == 0)) || { echo "trayer did not start" >&2; exit 1; }

LC_ALL=ru_RU.UTF-8 "$folder/ternak" >"$scratch/ternak.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 60 test -s "$folder/out.bmp" || { echo "no update within 60 s" >&2; exit 1; }
# Past the start-up: the window hidden, the icon embedded, the update installed.
sleep 5

# Voluntary context switches of every thread of the process.
switches() {
    cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum + 0 }'
}
start=$(switches)
sleep "$idle_seconds"
kill -0 "$pid" 2>/dev/null || { echo "ternak ended while idle" >&2; exit 1; }
idle_switches=$(($(switches) - start))
rss_kb=$(awk '/^VmRSS/ { print $2 }' /proc/"$pid"/status)
threads=$(ls /proc/"$pid"/task | wc -l)

echo "idle ${idle_seconds} s: $idle_switches voluntary context switches ($threads threads)"
echo "resident memory: $((rss_kb / 1024)) MB ($rss_kb kB)"

if [[ $check == --check ]]; then
    ((idle_switches * 60 < 10 * idle_seconds)) || { echo "too many wake-ups" >&2; exit 1; }
    ((rss_kb <= 60 * 1024)) || { echo "more than 60 MB resident" >&2; exit 1; }
fi
