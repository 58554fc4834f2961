#!/usr/bin/env bash
# ternak-cli under date formats other than day.month.year: a first start, adding events, the
# reminder lines, saving and the operations on the row without a name all work, the dates are
# listed in the format and stored as day.month.four-digit-year, and the row without a name keeps
# its "01.01.1900" whatever the format.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"

header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'

# run_in FORMAT ARGS...: ternak-cli on this format's folder; sets status, out and err.
run_in() {
    local format=$1
    shift
    "$cli" --today 2025-03-15 --date-format "$format" --dir "$scratch/$format" "$@" \
        >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

# run_ok FORMAT ARGS...: as `run_in`, and the command must succeed.
run_ok() {
    run_in "$@"
    [[ $status == 0 ]] || fail "$1: ${*:2}: status $status ($err)"
}

# Each format with how it writes 20 March and 5 April 2025, and a date to pick in it.
while read -r format march april picked; do
    folder=$scratch/$format
    mkdir -p "$folder"
    run_ok "$format" lines
    [[ -z $out ]] || fail "$format: lines of a first start: $out"
    run_ok "$format" add --day 5 Test
    run_ok "$format" add --day 20 --lead 10 Soon
    run_ok "$format" lines
    [[ $out == "● Soon" ]] || fail "$format: lines: $out"
    # The row without a name stands first; closing it moves it down, a new date and putting it
    # back to work leave its text as it was.
    run_ok "$format" close 1
    run_ok "$format" set-date 3 "$picked"
    run_ok "$format" done 3
    run_ok "$format" reopen 3
    run_ok "$format" save
    run_ok "$format" list
    [[ $out =~ Soon\ +$march\ +Да && $out =~ Test\ +$april\ +Да ]] || fail "$format: list: $out"
    expected=$(crlf "$header" ';;;;;01.01.1900;Да' '20;;;10;Soon;20.03.2025;Да' \
        '5;;;0;Test;05.04.2025;Да' | od -c)
    [[ $(od -c <"$folder/ternak.dat") == "$expected" ]] ||
        fail "$format: the event file: $(cat -A "$folder/ternak.dat")"
    [[ -f $folder/ternak.ini ]] || fail "$format: save wrote no settings file"
done <<'FORMATS'
MM/dd/yy 03/20/25 04/05/25 12/31/30
M/d/yyyy 3/20/2025 4/5/2025 12/31/2030
yyyy-MM-dd 2025-03-20 2025-04-05 2030-12-31
dd.MM.yyyy 20.03.2025 05.04.2025 31.12.2030
FORMATS

# The locales a fresh machine has, with no format given: an empty folder and a first event.
for locale in C.UTF-8 en_US.UTF-8; do
    folder=$scratch/locale-$locale
    mkdir -p "$folder"
    for args in "add --day 5 Test" "lines" "save" "list"; do
        # shellcheck disable=SC2086
        env -u LC_ALL -u LC_TIME LANG=$locale "$cli" --today 2025-03-15 --dir "$folder" $args \
            >"$scratch/out" 2>"$scratch/err" ||
            fail "$locale: $args: $(cat "$scratch/err")"
    done
    grep -q '01\.01\.1900;Да' "$folder/ternak.dat" || fail "$locale: $(cat -A "$folder/ternak.dat")"
done

finish
