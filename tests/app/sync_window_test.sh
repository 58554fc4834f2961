#!/usr/bin/env bash
# sync_window_test.sh TERNAK TERNAK_CLI, under run_with_xvfb.sh and with_keyring.sh: the window's
# sync set up from the keyboard as a user does it, against a real Radicale. "Синхронизация…" from
# the grid's menu, the address, the user and the password typed into its dialog, OK: the events
# reach the server, the address and the user go into ternak.ini and the password into the
# session's keyring, where ternak-cli finds it; no file of the folder holds it.
set -uo pipefail

ternak=$1
cli=$2
source "$(dirname "$0")/../cli/test_lib.sh"
source "$(dirname "$0")/tray_lib.sh"
source "$(dirname "$0")/../sync/caldav_server.sh"

title="Напоминания на обоях"
# One no file of the folder holds by chance, the program included. Latin: xdotool types other
# letters by remapping a key for each, which a busy program may read with the old map.
caldav_password=kq7-Xw9-window
start_caldav_server radicale "$scratch/server"

keys() {
    xdotool key --delay 30 "$@"
}
focused_window() {
    [[ $(xdotool getwindowfocus) == "$1" ]]
}
visible_named() { # TITLE REGEX: the first visible window so named
    xdotool search --onlyvisible --name "$1" | head -n 1
}

start_window_manager || { fail "openbox did not start"; finish; }
cleanup_steps+=("kill $wm_pid 2>/dev/null")

# A portable set-up without a notification area: the window stays on the screen.
folder=$scratch/app
mkdir -p "$folder"
cp "$ternak" "$folder/ternak"
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$folder/wall.bmp" 400 300
crlf "[Настройки]" "Имя файла=$folder/wall.bmp" "Имя исправленной картинки=$folder/out.bmp" \
    >"$folder/ternak.ini"
crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
    "10;5;2031;0;Первое;10.05.2031;Да" "1;6;;0;Второе;01.06.2030;Да" >"$folder/ternak.dat"

LC_ALL=ru_RU.UTF-8 "$folder/ternak" >"$scratch/ternak.log" 2>&1 &
pid=$!
cleanup_steps+=("kill $pid 2>/dev/null")
wait_for 20 visible_named "^$title\$" || { fail "the window never appeared"; finish; }
window=$(visible_named "^$title\$")
wait_for 10 focused_window "$window" || { fail "the window has no focus"; finish; }

# Up from the menu's top goes round to its last item, "Синхронизация…".
keys ctrl+Home Menu Up Return
wait_for 10 visible_named '^Синхронизация$' || { fail "the sync dialog did not open"; finish; }
wait_for 10 focused_window "$(visible_named '^Синхронизация$')" ||
    { fail "the sync dialog has no focus"; finish; }
xdotool type --delay 20 "$server_url"
keys Tab
xdotool type --delay 20 "$caldav_user"
keys Tab
xdotool type --delay 20 "$caldav_password"
keys Return

# The sync runs beside the window; its report comes in a box of its own.
wait_for 20 visible_named '^ternak$' || { fail "the sync's report did not show"; finish; }
grep -q $'^\[Синхронизация\]\r$' "$folder/ternak.ini" &&
    grep -qF $'Адрес='"$server_url"$'\r' "$folder/ternak.ini" &&
    grep -qF $'Пользователь='"$caldav_user"$'\r' "$folder/ternak.ini" ||
    fail "ternak.ini holds $(cat -A "$folder/ternak.ini")"
! grep -rqF "$caldav_password" "$folder" || fail "the password went into the folder"

# Another folder, synced by ternak-cli with the password the window kept in the keyring, gets the
# window's events.
check=$scratch/check
mkdir -p "$check"
run --dir "$check" sync "$server_url" --user "$caldav_user"
[[ $status == 0 && $out == "sent 0, received 2, removed 0, conflicts 0" ]] ||
    fail "the check's sync: status $status, said '$out' '$err'"
run --dir "$check" list
[[ $out == *Первое* && $out == *Второе* ]] || fail "the server holds other events: $out"

keys Return
wait_for 10 focused_window "$window" || fail "the report did not close"
# The session ends: the program saves and ends with status 0.
kill -TERM "$pid"
wait_for 20 bash -c "! kill -0 $pid" || fail "the program did not end"
wait "$pid"
status=$?
[[ $status == 0 ]] || fail "the program ended with status $status: $(cat "$scratch/ternak.log")"
! grep -rqF "$caldav_password" "$folder" || fail "the password went into the folder at the end"

finish
