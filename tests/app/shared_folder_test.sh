#!/usr/bin/env bash
# The real program and others on its folder, under run_with_xvfb.sh with trayer as the
# notification area: a second ternak for the folder shows the running window and ends; an event
# that ternak-cli adds reaches the running window and outlives its "Записать" and "Выход"; a
# killed window does not keep a later one from starting; another folder has its own window.
set -uo pipefail

ternak=$1
cli_program=$2
cli=unused
source "$(dirname "$0")/../cli/test_lib.sh"
source "$(dirname "$0")/tray_lib.sh"

title="Напоминания на обоях"

# A portable set-up: the programs with their files in one folder.
set_up_folder() {
    local folder=$1
    mkdir -p "$folder"
    cp "$ternak" "$folder/ternak"
    cp "$cli_program" "$folder/ternak-cli"
    "$(dirname "$0")/../../scripts/solid_bmp.sh" "$folder/wall.bmp" 400 300
    crlf "[Настройки]" "Имя файла=$folder/wall.bmp" "Размер шрифта=10" \
        "Текст отступ справа=20" "Текст отступ сверху=20" \
        "Имя исправленной картинки=$folder/out.bmp" "Максимальная длинна строки=30" \
        >"$folder/ternak.ini"
    crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
        ";;;0;Прежнее событие;01.01.2030;Да" >"$folder/ternak.dat"
}

# start_window FOLDER: the folder's ternak in the background; sets pid.
start_window() {
    LC_ALL=ru_RU.UTF-8 "$1/ternak" >>"$scratch/ternak.log" 2>&1 &
    pid=$!
    cleanup_steps+=("kill $pid 2>/dev/null")
}

visible_windows() {
    xdotool search --onlyvisible --name "$title" 2>/dev/null | wc -l
}

window_of() { # PID
    xdotool search --pid "$1" --name "$title" | head -n 1
}

# Clicks a button of the window at its place in the window's layout.
click_in_window() { # PID X Y
    local window
    window=$(window_of "$1")
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool mousemove --window "$window" "$2" "$3" click 1
}

start_tray || fail "trayer did not start"
cleanup_steps+=("kill $tray_pid 2>/dev/null")

folder=$scratch/app
set_up_folder "$folder"
start_window "$folder"
first=$pid
wait_for 20 xdotool search --pid "$first" --name "$title" || fail "the window never appeared"
wait_for 10 bash -c "(( \$(xdotool search --onlyvisible --name '$title' | wc -l) == 0 ))" ||
    fail "the window did not hide"

# A second start for the same folder: the running window comes back, the second one ends.
LC_ALL=ru_RU.UTF-8 timeout 20 "$folder/ternak" >>"$scratch/ternak.log" 2>&1
status=$?
[[ $status == 0 ]] || fail "the second ternak ended with status $status"
wait_for 10 xdotool search --onlyvisible --pid "$first" --name "$title" ||
    fail "the running window was not shown"
[[ $(visible_windows) == 1 ]] || fail "$(visible_windows) windows on screen"
kill -0 "$first" || fail "the first ternak ended"

# An event added by ternak-cli while the window runs, then "Записать" and "Выход".
"$folder/ternak-cli" add --day 5 --lead 2 "Добавлено из командной строки" ||
    fail "ternak-cli add failed"
sleep 2
click_in_window "$first" 257 382 # "Записать"
wait_for 10 grep -q "Добавлено из командной строки" "$folder/ternak.dat" ||
    fail "the window's save lost the added event"
[[ ! -e $folder/ternak.dat.bak ]] || fail "a backup was made without a conflict"
# "Выход" from the icon's menu: the program saves as it ends.
"$folder/ternak-cli" add --day 6 "Второе добавленное"
sleep 2
wait_for 10 icon_of_program || fail "no icon in the notification area"
exit_from_tray || fail "the icon's menu did not open"
wait_for 20 bash -c "! kill -0 $first" || fail "the program did not end"
grep -q "Второе добавленное" "$folder/ternak.dat" || fail "the end's save lost the added event"
grep -q "Добавлено из командной строки" "$folder/ternak.dat" || fail "the first event was lost"

# A window killed outright leaves nothing that stops the next start.
start_window "$folder"
killed=$pid
wait_for 20 xdotool search --pid "$killed" --name "$title" || fail "the window never appeared"
kill -KILL "$killed"
wait "$killed" 2>/dev/null
start_window "$folder"
again=$pid
wait_for 20 xdotool search --pid "$again" --name "$title" ||
    fail "no window after a killed one"

# Another folder's ternak is a program of its own.
other=$scratch/other
set_up_folder "$other"
start_window "$other"
wait_for 20 xdotool search --pid "$pid" --name "$title" ||
    fail "another folder's ternak showed no window"
kill -0 "$again" || fail "the first folder's window ended"
kill -TERM "$pid" "$again"

finish
