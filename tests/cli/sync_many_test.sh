#!/usr/bin/env bash
# sync_many_test.sh CLI: 1,000 events another program put in a Radicale calendar reach a folder in
# one sync; the next sync finds nothing new and writes nothing; one event done goes back alone;
# a second folder receives them all. (The events are written into Radicale's store while it is
# stopped: sending them one by one would take Radicale half a minute.)
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"
source "$(dirname "$0")/../sync/caldav_server.sh"

start_caldav_server radicale "$scratch/server"
export TERNAK_SYNC_PASSWORD=$caldav_password
home=$scratch/home work=$scratch/work
mkdir "$home" "$work"
run --dir "$home" sync "$server_url" --user "$caldav_user"
[[ $status == 0 && $out == "sent 0, received 0, removed 0, conflicts 0" ]] ||
    { fail "first sync: $status $out $err"; finish; }

stop_caldav_server
calendar=$scratch/server/store/collection-root/$caldav_user/ternak
[[ -d $calendar ]] || { fail "no calendar made in the store"; finish; }
for ((i = 1; i <= 1000; i++)); do
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:phone-%d\r\nDTSTAMP:20250101T000000Z\r\nDTSTART;VALUE=DATE:2025%02d%02d\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:День рождения %d\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
        "$i" $((i % 12 + 1)) $((i % 28 + 1)) "$i" >"$calendar/phone-$i.ics"
done
restart_caldav_server || { fail "Radicale did not start again"; finish; }

run --dir "$home" sync
[[ $status == 0 && $out == "sent 0, received 1000, removed 0, conflicts 0" ]] ||
    fail "receiving 1,000: $status $out $err"
run --dir "$home" list
[[ $(grep -c "День рождения" <<<"$out") == 1000 ]] || fail "not 1,000 rows"

stamps() { stat -c '%i %Y' "$1"/ternak.dat "$1"/ternak.sync "$1"/ternak.ini; }
before=$(stamps "$home")
sleep 1
run --dir "$home" sync
[[ $status == 0 && $out == "sent 0, received 0, removed 0, conflicts 0" ]] ||
    fail "nothing new: $status $out $err"
[[ $(stamps "$home") == "$before" ]] || fail "a sync with nothing new wrote a file"

run --dir "$home" list
first=$(grep -m 1 "День рождения" <<<"$out" | awk '{ print $1 }')
run --dir "$home" done "$first"
[[ $status == 0 ]] || fail "done $first: $err"
run --dir "$home" sync
[[ $status == 0 && $out == "sent 1, received 0, removed 0, conflicts 0" ]] ||
    fail "one done: $status $out $err"

run --dir "$work" sync "$server_url" --user "$caldav_user"
[[ $status == 0 && $out == "sent 0, received 1000, removed 0, conflicts 0" ]] ||
    fail "the second folder: $status $out $err"
# The named events, without the row numbers: each folder keeps its own empty rows.
events() {
    run --dir "$1" list
    awk 'NR > 1 && $0 !~ /^ *[0-9]+ +01\.01\.1900 +Да$/ { $1 = ""; print }' <<<"$out" | sort
}
[[ $(events "$home" | wc -l) == 1000 ]] || fail "not 1,000 events to compare"
[[ $(events "$work") == "$(events "$home")" ]] ||
    fail "the folders differ: $(diff <(events "$home") <(events "$work") | head -5)"

finish
