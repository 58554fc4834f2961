#!/usr/bin/env bash
# sync_crash_trial_test.sh CLI [TRIALS]: `ternak-cli sync` killed (SIGKILL) at random moments while
# it writes to a real Radicale and to its folder, by default 25 times, and as many times the
# server restarted under a running sync. After every trial each file is whole, and the next sync
# ends where an undisturbed one would have: the other folder and this one equal, every change
# there once, nothing lost, nothing twice.
set -uo pipefail

cli=$1
trials=${2:-25}
source "$(dirname "$0")/test_lib.sh"
source "$(dirname "$0")/../sync/caldav_server.sh"

start_caldav_server radicale "$scratch/server"
export TERNAK_SYNC_PASSWORD=$caldav_password
home=$scratch/home work=$scratch/work
mkdir "$home" "$work"
for ((i = 1; i <= 20; i++)); do
    run --dir "$home" add --day $((i % 28 + 1)) --lead 1 "Событие $i"
done
run --dir "$home" sync "http://127.0.0.1:$caldav_port/$caldav_user/ternak/" --user "$caldav_user"
[[ $status == 0 ]] || { fail "first sync: $err"; finish; }
run --dir "$work" sync "http://127.0.0.1:$caldav_port/$caldav_user/ternak/" --user "$caldav_user"

now_us() {
    echo $(($(date +%s%N) / 1000))
}

# The events listed, without the row numbers, which a new event shifts.
events() {
    run --dir "$1" list
    [[ $status == 0 ]] || fail "list of $(basename "$1") after a kill: $err"
    cut -c4- <<<"$out" | sort
}

# Every other trial in the second half restarts the server instead of killing the sync.
for ((trial = 1; trial <= 2 * trials; trial++)); do
    # A change for the sync to send: an event done, or a new one.
    if ((trial % 2)); then
        run --dir "$home" done $((RANDOM % 20 + 2))
    else
        run --dir "$home" add --day $((trial % 28 + 1)) --lead 0 "Новое $trial"
    fi
    expected=$(events "$home")
    start=$(now_us)
    run --dir "$work" sync
    took=$(($(now_us) - start))
    "$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir "$home" sync >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v us=$((RANDOM % (took + 1))) 'BEGIN { printf "%.6f", us / 1e6 }')"
    if ((trial <= trials)); then
        kill -KILL "$pid" 2>/dev/null
    else
        restart_caldav_server || { fail "trial $trial: Radicale did not start again"; break; }
    fi
    wait "$pid" 2>/dev/null
    [[ $(events "$home") == "$expected" ]] || fail "trial $trial: the stop changed the events"
    run --dir "$home" sync
    [[ $status == 0 ]] || fail "trial $trial: the sync after the kill: $err"
    run --dir "$work" sync
    [[ $(events "$work") == "$expected" ]] ||
        fail "trial $trial: the other folder holds
$(events "$work")
not
$expected"
    [[ $(events "$home") == "$expected" ]] || fail "trial $trial: this folder changed"
    ((failures == 0)) || break
done

finish
