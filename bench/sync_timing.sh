#!/usr/bin/env bash
# sync_timing.sh TERNAK_CLI [EVENTS] [RUNS]: the first sync of EVENTS events (default 1000) to an
# empty calendar on a local Radicale, the first sync of a second folder that receives them all,
# and a sync with nothing new (median of RUNS, default 21), with the requests it makes as
# Radicale logs them.
set -euo pipefail

cli=$1
events=${2:-1000}
runs=${3:-21}
scratch=$(mktemp -d)
cleanup_steps=('rm -rf "$scratch"')
trap 'for step in "${cleanup_steps[@]}"; do eval "$step"; done' EXIT
source "$(dirname "$0")/timing.sh"
source "$(dirname "$0")/../tests/sync/caldav_server.sh"

start_caldav_server radicale "$scratch/server"
export TERNAK_SYNC_PASSWORD=$caldav_password
home=$scratch/home work=$scratch/work
mkdir "$home" "$work"
{
    printf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно\r\n'
    for ((i = 1; i <= events; i++)); do
        printf '%d;%d;;3;"Событие номер %d";%02d.%02d.2027;Да\r\n' \
            $((i % 28 + 1)) $((i % 12 + 1)) "$i" $((i % 28 + 1)) $((i % 12 + 1))
    done
} >"$home/ternak.dat"

sync() {
    local folder=$1
    shift
    "$cli" --dir "$folder" sync "$@" >/dev/null
}

ms() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.0f ms", ns / 1e6 }'
}

echo "first sync of $events events, sent: $(ms sync "$home" "$server_url" --user "$caldav_user")"
echo "first sync of a second folder, received: $(ms sync "$work" "$server_url" --user "$caldav_user")"
times=()
for ((i = 0; i < runs; i++)); do
    times+=("$(run_us "$cli" --dir "$work" sync)")
done
echo "a sync with nothing new: $(median_ms "${times[@]}") ms (median of $runs)"
