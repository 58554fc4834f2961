#!/usr/bin/env bash
# sync_test.sh CLI radicale|xandikos: `ternak-cli sync` keeps three folders ("machines") equal
# (CLI may be wine_cli.sh, for ternak-cli.exe under Wine)
# through a real CalDAV server: every row command on any of them reaches the others, an event
# changed apart on two keeps both versions, a sync with nothing new writes no file, and a wrong
# password, a stopped server and a restarted one leave the files as they were.
set -uo pipefail

cli=$1
kind=$2
source "$(dirname "$0")/test_lib.sh"
source "$(dirname "$0")/../sync/caldav_server.sh"

start_caldav_server "$kind" "$scratch/server"
export TERNAK_SYNC_PASSWORD=$caldav_password
user=()
[[ $kind == radicale ]] && user=(--user "$caldav_user")

home=$scratch/home work=$scratch/work office=$scratch/office
mkdir "$home" "$work" "$office"

# sync FOLDER [ARGS]: a sync that must succeed; its report in `out`.
sync() {
    local folder=$1
    shift
    run --dir "$folder" sync "$@"
    [[ $status == 0 ]] || fail "sync of $(basename "$folder"): status $status: $err"
}

# same WHAT: every folder lists the same events.
same() {
    run --dir "$home" list
    local expected=$out folder
    for folder in "$work" "$office"; do
        run --dir "$folder" list
        [[ $out == "$expected" ]] || fail "$1: $(basename "$folder") differs:
$out
--- home:
$expected"
    done
}

# everywhere: each folder synced twice over, so that what any of them changed is everywhere.
everywhere() {
    local round folder
    for round in 1 2; do
        for folder in "$home" "$work" "$office"; do
            sync "$folder"
        done
    done
}

run --dir "$home" add --day 5 --lead 3 "Интернет"
run --dir "$home" add --day 8 --month 3 "День рождения: Ann"
run --dir "$home" add --day 1 --month 4 --year 2025 --lead 2 "Налог"
sync "$home" "$server_url" "${user[@]}"
[[ $out == "sent 3, received 0, removed 0, conflicts 0" ]] || fail "first sync: $out"
for folder in "$work" "$office"; do
    sync "$folder" "$server_url" "${user[@]}"
    [[ $out == "sent 0, received 3, removed 0, conflicts 0" ]] || fail "first sync there: $out"
done
same "after the first syncs"
grep -q "^\[Синхронизация\]" "$home/ternak.ini" || fail "the address is not kept"
! grep -rq "$caldav_password" "$home" || fail "the password went into the folder"

# Each row command, on each machine in turn, reaches the others. (Row 1 is each folder's empty
# row, which a first start leaves and no sync carries.)
commands=("done 2" "close 3" "reopen 3" "set-date 2 20.04.2025" "add --day 31 --lead 0 Новое"
    "delete 4")
machines=("$home" "$work" "$office")
for ((i = 0; i < ${#commands[@]}; i++)); do
    folder=${machines[$((i % 3))]}
    read -ra command <<<"${commands[$i]}"
    run --dir "$folder" "${command[@]}"
    [[ $status == 0 ]] || fail "${commands[$i]}: $err"
    everywhere
    same "${commands[$i]} on $(basename "$folder")"
done

# Nothing new: a report of nothing, and no file written.
stamps() { stat -c '%i %Y' "$1"/ternak.dat "$1"/ternak.sync "$1"/ternak.ini; }
before=$(stamps "$work")
sleep 1
sync "$work"
[[ $out == "sent 0, received 0, removed 0, conflicts 0" ]] || fail "nothing new: $out"
[[ $(stamps "$work") == "$before" ]] || fail "a sync with nothing new wrote a file"

# One event changed apart on two machines: both versions stay everywhere.
run --dir "$home" done 2
run --dir "$work" set-date 2 01.01.2026
sync "$home"
sync "$work"
[[ $out == *"conflicts 1" ]] || fail "no conflict counted: $out"
everywhere
same "after a conflict"
# The machine's name as the program has it: Wine names the computer its own way.
machine=$(hostname)
[[ -z ${TERNAK_WINE:-} ]] || machine=$("$TERNAK_WINE" cmd /c 'echo %COMPUTERNAME%' | tr -d '\r')
run --dir "$home" list
[[ $out == *"($machine)"* ]] || fail "the second version is not marked ($machine): $out"

# Failures leave the files as they were.
before=$(stamps "$office")
if [[ $kind == radicale ]]; then
    TERNAK_SYNC_PASSWORD=wrong run --dir "$office" sync
    [[ $status == 1 && -n $err && $err != *wrong* ]] || fail "wrong password: $status $err"
fi
stop_caldav_server
started=$SECONDS
run --dir "$office" sync
[[ $status == 1 && -n $err ]] || fail "server gone: $status $err"
((SECONDS - started < 10)) || fail "a stopped server took $((SECONDS - started)) s to tell"
[[ $(stamps "$office") == "$before" ]] || fail "a failed sync wrote a file"

# The server back, on the same store: the machines go on from where they were.
restart_caldav_server || fail "the server did not start again"
run --dir "$office" add --day 9 --lead 1 "После перезапуска"
everywhere
same "after the server restarted"

finish
