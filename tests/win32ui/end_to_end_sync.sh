#!/usr/bin/env bash
# ternak.exe set up for sync as a user would, under Wine on a virtual desktop (run by
# wine_desktop.sh), against a real Radicale on 127.0.0.1: the grid's menu opens "Синхронизация…",
# where the address, the user and the password are typed; the window says what it sent. The
# events reach the server, which ternak-cli.exe in another folder finds with the password the
# window left in the Credential Manager, and the password is nowhere in the window's folder.
# Usage: end_to_end_sync.sh TERNAK_EXE CLI_EXE PROBE_EXE SOLID_BMP_SH
set -uo pipefail
ternak=$1 cli=$2 probe=$3 solid_bmp=$4
wine=/usr/lib/wine/wine64
tests=$(dirname "$0")/..
source "$tests/cli/test_lib.sh"
source "$tests/sync/caldav_server.sh"

# No password but the one typed into the window.
unset TERNAK_SYNC_PASSWORD
caldav_password=e2e-Pa55word-7f3
start_caldav_server radicale "$scratch/server"

folder=$WINEPREFIX/drive_c/e2e-sync
rm -rf "$folder"
mkdir -p "$folder/other"
cp "$ternak" "$folder/ternak.exe"
bash "$solid_bmp" "$folder/wall.bmp" 320 240 '\100'
crlf '[Настройки]' 'Имя файла=C:\e2e-sync\wall.bmp' \
    'Имя исправленной картинки=C:\e2e-sync\rs.bmp' >"$folder/ternak.ini"
crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
    '1;1;2030;0;Юбилей;01.01.2030;Да' '2;2;2031;0;Отпуск;02.02.2031;Да' >"$folder/ternak.dat"

(cd "$folder" && exec "$wine" ternak.exe) &
program=$!
cleanup_steps+=('kill "$program" 2>/dev/null')
"$wine" "$probe" hidden || fail "the window did not go to the notification area"
(cd "$folder" && "$wine" ternak.exe) || fail "the second start ended with status $?"
"$wine" "$probe" shown || fail "the second start did not show the running window"
read -r left top _ _ < <("$wine" "$probe" window | tr -d '\r')
# The grid's menu, opened with the pointer on the first row; Up from its top goes round to its
# last item, "Синхронизация…". On a busy machine the window may take clicks only a while after it
# shows: the click is made again until the menu opens.
for ((tries = 0; tries < 10; tries++)); do
    xdotool mousemove $((left + 30)) $((top + 75)) click 3
    timeout 5 "$wine" "$probe" menu >/dev/null && break
done
((tries < 10)) || fail "the grid's menu did not open"
xdotool key --delay 50 Up Return
[[ $("$wine" "$probe" dialog | tr -d '\r') == 'Синхронизация' ]] ||
    fail "the sync dialog did not open"
# The keys start in the address field; Tab goes on to the user and the password.
xdotool type --delay 20 "$server_url"
xdotool key Tab
xdotool type --delay 20 "$caldav_user"
xdotool key Tab
xdotool type --delay 20 "$caldav_password"
xdotool key Return
mapfile -t report < <("$wine" "$probe" message | tr -d '\r')
sent='Синхронизация завершена: отправлено 2, получено 0, удалено 0, конфликтов 0.'
[[ ${report[1]:-} == "$sent" ]] ||
    fail "the sync reported: $(printf '%s|' "${report[@]}")"
xdotool key Return

# Another folder syncs with the same calendar as the same user, the password from the keyring.
sync=$("$wine" "$cli" --dir 'C:\e2e-sync\other' sync "$server_url" --user "$caldav_user" |
    tr -d '\r')
[[ $sync == 'sent 0, received 2, removed 0, conflicts 0' ]] || fail "the other folder: $sync"
listed=$("$wine" "$cli" --dir 'C:\e2e-sync\other' list | tr -d '\r')
for name in Юбилей Отпуск; do
    [[ $listed == *"$name"* ]] || fail "$name did not reach the server: $listed"
done
grep -q '^Адрес='"$server_url"$'\r$' "$folder/ternak.ini" || fail "the address is not kept"
! grep -rqF "$caldav_password" "$folder" || fail "the password went into the folder"

# Alt+F4 closes the window, which ends the program.
xdotool key alt+F4
deadline=$((SECONDS + 60))
while kill -0 "$program" 2>/dev/null && ((SECONDS < deadline)); do
    sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "ternak.exe did not end"
finish
