#!/usr/bin/env bash
# The session ends while the user is typing into the grid: the system's request to end the
# program (SIGTERM at logout or shutdown, SIGHUP, SIGINT) writes the open cell edit into the event
# file and ends the program with status 0, as "Выход" does. Under run_with_xvfb.sh, with openbox
# for the focus and no notification area, so the window stays on screen.
set -uo pipefail

ternak=$1
cli=unused
source "$(dirname "$0")/../cli/test_lib.sh"
source "$(dirname "$0")/tray_lib.sh"

title="Напоминания на обоях"
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'

"$(dirname "$0")/../../scripts/solid_bmp.sh" "$scratch/wall.bmp" 400 300
start_window_manager || { fail "openbox did not start"; finish; }
cleanup_steps+=("kill $wm_pid 2>/dev/null")

focused_window() {
    [[ $(xdotool getwindowfocus) == "$1" ]]
}

# ended_by SIGNAL: a name typed over the first event's and left in the open cell editor, then
# the signal.
ended_by() {
    local signal=$1 folder=$scratch/$1 pid window status
    mkdir -p "$folder"
    cp "$ternak" "$folder/ternak"
    crlf "[Настройки]" "Имя файла=$scratch/wall.bmp" "Имя исправленной картинки=$folder/out.bmp" \
        >"$folder/ternak.ini"
    crlf "$header" "10;5;2031;0;First;10.05.2031;Да" >"$folder/ternak.dat"
    # A background job of a script ignores SIGINT, which the program would keep ignoring.
    LC_ALL=ru_RU.UTF-8 env --default-signal=INT "$folder/ternak" >"$scratch/$signal.log" 2>&1 &
    pid=$!
    cleanup_steps+=("kill -KILL $pid 2>/dev/null")
    wait_for 20 xdotool search --onlyvisible --name "$title" ||
        { fail "$signal: the window never appeared"; return; }
    window=$(xdotool search --onlyvisible --name "$title" | head -n 1)
    xdotool windowactivate "$window" 2>/dev/null
    wait_for 10 focused_window "$window" || { fail "$signal: the window has no focus"; return; }

    # The name cell of the first event: typing opens its editor, which keeps the text.
    xdotool key --delay 30 ctrl+Home Right Right Right Right
    xdotool type --delay 30 "Renamed"
    sleep 1
    kill "-$signal" "$pid"
    wait_for 10 bash -c "! kill -0 $pid" || { fail "$signal: the program did not end"; return; }
    wait "$pid"
    status=$?
    [[ $status == 0 ]] || fail "$signal: the program ended with status $status: $(cat "$scratch/$signal.log")"
    local expected=$scratch/$signal.expected
    crlf "$header" "10;5;2031;0;Renamed;10.05.2031;Да" >"$expected"
    cmp -s "$expected" "$folder/ternak.dat" ||
        fail "$signal: the event file holds $(cat -A "$folder/ternak.dat")"
    [[ ! -e $folder/ternak.notice ]] || fail "$signal: a notice for the next start: $(cat "$folder/ternak.notice")"
}

for signal in TERM HUP INT; do
    ended_by "$signal"
done

finish
