#!/usr/bin/env bash
# crash_trial_test.sh CLI [TRIALS]: ternak-cli `save` and `update` killed (SIGKILL) at random
# moments, by default 1000 times in turn. After every trial ternak.ini, ternak.dat and the picture
# must each hold either what they held before or what a run to the end writes: whole files only.
set -uo pipefail

cli=$1
trials=${2:-1000}
source "$(dirname "$0")/test_lib.sh"

before=$scratch/before work=$scratch/work
mkdir -p "$before" "$work"
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$scratch/wall.bmp" 1920 1080
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$before/out.bmp" 4 3 '\001'
# Settings without most of their entries and events out of order, so that a save rewrites both;
# with auto-advance, an update moves the overdue event on and rewrites the events too.
crlf "[Настройки]" "Имя файла=$scratch/wall.bmp" "Имя исправленной картинки=$work/out.bmp" \
    "Автоматичекое выполнение=1" >"$before/ternak.ini"
crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
    ';;;0;Потом;20.03.2025;Да' '10;;;0;Прошедшее;10.03.2025;Да' ';;;2;Поздравление;16.03.2025;Да' \
    >"$before/ternak.dat"
files=(ternak.ini ternak.dat out.bmp)
declare -A arguments=([save]=save [update]="update --no-install") duration

restore() {
    rm -rf "$work" && cp -r "$before" "$work"
}

now_us() {
    echo $(($(date +%s%N) / 1000))
}

# duration[COMMAND]: the shortest of a few runs to the end; after_COMMAND: the files such a run
# leaves. Measured again every hundred trials: a machine whose load changes meanwhile would
# otherwise have the kills come all after the end, or all at the start.
calibrate() {
    local command attempt start took shortest
    for command in save update; do
        shortest=
        for attempt in 1 2 3; do
            restore
            start=$(now_us)
            run --dir "$work" ${arguments[$command]}
            [[ $status == 0 ]] || fail "$command without a kill: status $status: $err"
            took=$(($(now_us) - start))
            ((${shortest:-took} < took)) || shortest=$took
        done
        duration[$command]=$shortest
        rm -rf "$scratch/after_$command"
        cp -r "$work" "$scratch/after_$command"
    done
}
calibrate
for file in ternak.ini ternak.dat; do
    ! cmp -s "$before/$file" "$scratch/after_save/$file" || fail "save left $file as it was"
done
for file in ternak.dat out.bmp; do
    ! cmp -s "$before/$file" "$scratch/after_update/$file" || fail "update left $file as it was"
done
((failures == 0)) || finish

# Counted over the files a run to the end changes.
killed=0 whole_old=0 whole_new=0
for ((trial = 0; trial < trials; ++trial)); do
    ((trial > 0 && trial % 100 == 0)) && calibrate
    command=save
    ((trial % 2)) && command=update
    # A moment from the start to a little past the usual end of the run.
    delay_us=$(((RANDOM * 32768 + RANDOM) % (duration[$command] * 6 / 5 + 1)))
    restore
    "$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir "$work" ${arguments[$command]} \
        >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
    kill -KILL "$pid" 2>/dev/null
    # The shell's own "Killed" report is noise here.
    { wait "$pid"; } 2>/dev/null
    (($? == 137)) && killed=$((killed + 1))
    for file in "${files[@]}"; do
        if cmp -s "$work/$file" "$before/$file"; then
            cmp -s "$work/$file" "$scratch/after_$command/$file" || whole_old=$((whole_old + 1))
        elif cmp -s "$work/$file" "$scratch/after_$command/$file"; then
            whole_new=$((whole_new + 1))
        else
            fail "trial $trial ($command killed after $delay_us µs): $file is neither old nor new"
        fi
    done
done

echo "$trials trials ($((trials / 2)) saves, $((trials - trials / 2)) updates), $killed killed" \
    "before the end; files written found old: $whole_old, new: $whole_new"
echo "uninterrupted: save ${duration[save]} µs, update ${duration[update]} µs"
# The moments must reach into the runs, or the trial shows nothing.
((killed >= trials / 10)) || fail "only $killed of $trials runs were killed before their end"
finish
