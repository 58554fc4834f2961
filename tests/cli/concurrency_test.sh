#!/usr/bin/env bash
# concurrency_test.sh CLI [ADDS [WINE]]: many ternak-cli commands started together on one folder
# run one after the other on its files: no event is lost and every file stays valid. With WINE,
# ternak-cli.exe runs under it, with fewer commands (each Wine process takes long to start) and
# without the holders of the lock that the flock tool plays, whose locks Windows does not see.
set -uo pipefail

cli=$1
adds=${2:-200}
wine=${3:-}
source "$(dirname "$0")/test_lib.sh"

folder=$scratch/folder
mkdir -p "$folder"
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$folder/wall.bmp" 64 48
# The folder as the program sees it: under Wine, on its drive for the whole file system.
program_path() {
    if [[ -n $wine ]]; then
        local path=${1//\//\\}
        printf 'Z:%s' "$path"
    else
        printf '%s' "$1"
    fi
}
program=("$cli")
[[ -z $wine ]] || program=("$wine" "$cli")
export WINEDEBUG=-all

crlf "[Настройки]" "Имя файла=$(program_path "$folder/wall.bmp")" "Размер шрифта=8" "Текст отступ справа=2" \
    "Текст отступ сверху=2" "Имя исправленной картинки=$(program_path "$folder/out.bmp")" \
    "Максимальная длинна строки=20" "Автоматичекое выполнение=1" >"$folder/ternak.ini"
crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
    '10;;;0;Первое;10.03.2025;Да' >"$folder/ternak.dat"

# start_command LOG ARGS...: ternak-cli in the background, its status and stderr kept in LOG.
pids=()
start_command() {
    local log=$1
    shift
    { "${program[@]}" --today 2025-03-15 --date-format dd.MM.yyyy --dir "$(program_path "$folder")" \
        "$@" >/dev/null 2>"$log.err"; echo $? >"$log.status"; } &
    pids+=($!)
}

# expect_all_succeeded WHAT LOG...: every command ended with status 0 and said nothing.
expect_all_succeeded() {
    local what=$1 log
    shift
    wait "${pids[@]}"
    pids=()
    for log; do
        [[ $(cat "$log.status") == 0 && ! -s $log.err ]] ||
            fail "$what: $(basename "$log") ended $(cat "$log.status"): $(cat "$log.err")"
    done
}

# expect_events WHAT NAME...: the event file lists exactly these events, whole and readable.
expect_events() {
    local what=$1
    shift
    "${program[@]}" --dir "$(program_path "$folder")" list >/dev/null 2>&1 ||
        fail "$what: the events cannot be listed"
    local listed expected
    listed=$(tail -n +2 "$folder/ternak.dat" | tr -d '\r' | awk -F';' '{ gsub(/"/, "", $5); print $5 }' |
        sort)
    expected=$(printf '%s\n' "$@" | sort)
    [[ $listed == "$expected" ]] ||
        fail "$what: $(wc -l <<<"$listed") events listed, $# expected; missing: $(comm -13 \
            <(echo "$listed") <(echo "$expected") | head -3 | tr '\n' ' ')"
    [[ $(grep -c $'\r$' "$folder/ternak.dat") == $(($# + 1)) ]] ||
        fail "$what: ternak.dat does not hold $(($# + 1)) whole lines"
}

logs=$scratch/logs
mkdir "$logs"
names=(Первое)
started=()
for ((i = 1; i <= adds; i++)); do
    start_command "$logs/add$i" add --lead 1 "Событие $i"
    started+=("$logs/add$i")
    names+=("Событие $i")
done
expect_all_succeeded "$adds adds at once" "${started[@]}"
expect_events "$adds adds at once" "${names[@]}"

# Updates that draw and save a moved date, among adds.
started=()
for ((i = 1; i <= adds / 2; i++)); do
    start_command "$logs/update$i" update --no-install
    start_command "$logs/more$i" add "Ещё $i"
    started+=("$logs/update$i" "$logs/more$i")
    names+=("Ещё $i")
done
expect_all_succeeded "updates among adds" "${started[@]}"
expect_events "updates among adds" "${names[@]}"
[[ $(head -c 2 "$folder/out.bmp") == BM ]] || fail "updates among adds: no picture"
grep -q '10.04.2025' "$folder/ternak.dat" || fail "updates among adds: the moved date was lost"

[[ -z $wine ]] || finish

# A writer waits for the holder of the lock, and a reader for a writer.
flock -x "$folder/ternak.lock" sleep 1 &
holder=$!
sleep 0.2
start_command "$logs/waiting_add" add "После ожидания"
start_command "$logs/waiting_list" list
expect_all_succeeded "waiting for the lock" "$logs/waiting_add" "$logs/waiting_list"
wait "$holder"
names+=("После ожидания")
expect_events "waiting for the lock" "${names[@]}"

# A holder killed with the lock held leaves nothing behind (-o: the lock is flock's alone).
flock -o -x "$folder/ternak.lock" sleep 30 &
holder=$!
sleep 0.2
kill -9 "$holder"
wait "$holder" 2>/dev/null
run --dir "$folder" add "После сбоя"
[[ $status == 0 ]] || fail "after a killed holder: status $status: $err"
names+=("После сбоя")
expect_events "after a killed holder" "${names[@]}"

finish
