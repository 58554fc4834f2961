#!/usr/bin/env bash
# The real program end to end, under run_with_xvfb.sh with trayer as the notification area:
# the window shows and hides, the icon is embedded, the root shows the reminders, and "Выход"
# from the icon's menu saves both files and ends the program with status 0. Before that, a first
# start without a notification area: its request for a wallpaper comes before the window is
# shown, centred on the screen all the same, and the window asks the window manager for a fixed
# frame with a close box only. Then the window driven from the keyboard alone, checked by the
# event file it saves; then a calendar imported and the events exported through the grid's menu;
# last, the error report answered from the keyboard.
set -uo pipefail

ternak=$1
root_shows=$2
cli=unused
source "$(dirname "$0")/../cli/test_lib.sh"
source "$(dirname "$0")/tray_lib.sh"

title="Напоминания на обоях"

# first_start: the checks of a first start in a folder of its own.
first_start() {
    local folder=$scratch/first pid box window hints
    mkdir -p "$folder"
    cp "$ternak" "$folder/ternak"
    LC_ALL=ru_RU.UTF-8 "$folder/ternak" >"$scratch/first.log" 2>&1 &
    pid=$!
    cleanup_steps+=("kill $pid 2>/dev/null")
    if ! wait_for 20 xdotool search --onlyvisible --name '^ternak$'; then
        fail "a first start asked for no wallpaper"
        return
    fi
    box=$(xdotool search --onlyvisible --name '^ternak$' | head -n 1)
    eval "$(xdotool getdisplaygeometry --shell)"
    local centre_x=$((WIDTH / 2)) centre_y=$((HEIGHT / 2))
    eval "$(xdotool getwindowgeometry --shell "$box")"
    # Qt places a box by a guess of the frame, up to 40 pixels off; the window under it is
    # centred frame and all, which puts its client area half a title bar higher than the centre.
    local off=$((X + WIDTH / 2 - centre_x)) off_y=$((Y + HEIGHT / 2 - centre_y))
    ((${off#-} + ${off_y#-} <= 90)) || fail "the request stands at $X,$Y ($WIDTH×$HEIGHT), off the screen's centre"

    # The window exists by now, not shown yet.
    window=$(xdotool search --name "$title" | head -n 1)
    # Motif hints: flags, functions, decorations. Minimise and maximise are functions 8 and 16,
    # decorations 32 and 64.
    read -r flags functions decorations < <(xprop -id "$window" _MOTIF_WM_HINTS |
        sed -n 's/.*= \(0x[0-9a-f]*\), \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*/\1 \2 \3/p')
    [[ -n $flags ]] || fail "the window gives no Motif hints"
    ((!(flags & 1) || !(functions & 0x18))) || fail "the window offers minimise or maximise"
    ((!(flags & 2) || !(decorations & 0x60))) || fail "the window asks for minimise or maximise boxes"
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    local smallest largest
    smallest=$(sed -n 's/.*minimum size: //p' <<<"$hints")
    largest=$(sed -n 's/.*maximum size: //p' <<<"$hints")
    [[ -n $smallest && $smallest == "$largest" ]] || fail "the window's size is not fixed: $hints"
    kill "$pid"
    wait "$pid" 2>/dev/null
}
first_start

# A portable set-up: the program with its files in one folder.
folder=$scratch/app
mkdir -p "$folder"
cp "$ternak" "$folder/ternak"
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$folder/wall.bmp" 400 300
crlf "[Настройки]" "Имя файла=$folder/wall.bmp" "Размер шрифта=10" "Текст отступ справа=20" \
    "Текст отступ сверху=20" "Имя исправленной картинки=$folder/out.bmp" \
    "Максимальная длинна строки=30" >"$folder/ternak.ini"
today=$(date +%d.%m.%Y)
crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
    ";;;0;Сегодняшнее событие;$today;Да" >"$folder/ternak.dat"

start_tray || fail "trayer did not start"
cleanup_steps+=("kill $tray_pid 2>/dev/null")
tray=$(xdotool search --class trayer | head -n 1)

LC_ALL=ru_RU.UTF-8 "$folder/ternak" >"$scratch/ternak.log" 2>&1 &
pid=$!
cleanup_steps+=("kill $pid 2>/dev/null")

wait_for 20 xdotool search --name "$title" || fail "the window never appeared"
wait_for 10 bash -c "! xdotool search --onlyvisible --name '$title'" ||
    fail "the window did not hide"
wait_for 10 icon_of_program || fail "no icon in the notification area"
wait_for 10 "$root_shows" "$folder/out.bmp" 40 || fail "the root window does not show the reminders"

exit_from_tray || fail "the icon's menu did not open"
wait_for 20 bash -c "! kill -0 $pid" || fail "the program did not end"
wait "$pid"
status=$?
[[ $status == 0 ]] || fail "the program ended with status $status: $(cat "$scratch/ternak.log")"
grep -q $'^Автоматичекое выполнение=0\r$' "$folder/ternak.ini" || fail "ternak.ini was not saved"
grep -q "\"Сегодняшнее событие\";$today;Да" "$folder/ternak.dat" || fail "ternak.dat was not saved"

# The window used from the keyboard alone, as a user without a mouse does, under a window
# manager: the program brought back by starting it again, two events typed in with Tab and
# Return, a flag chosen, a next date moved in the calendar, "Записать"; then "Выход" from the
# icon's menu.
keys() {
    xdotool key --delay 30 "$@"
}
focused_window() {
    [[ $(xdotool getwindowfocus) == "$1" ]]
}
# show_started_window WHAT LOG: the folder's ternak started, gone to the notification area, and
# shown with the focus by a second start; sets pid and window. Status 1, failed as WHAT, if not.
show_started_window() {
    LC_ALL=ru_RU.UTF-8 "$folder/ternak" >"$scratch/$2" 2>&1 &
    pid=$!
    cleanup_steps+=("kill $pid 2>/dev/null")
    wait_for 20 icon_of_program || { fail "$1: no icon in the notification area"; return 1; }
    wait_for 10 bash -c "! xdotool search --onlyvisible --name '$title'" ||
        fail "$1: the window did not hide"
    # A second start shows the running window.
    LC_ALL=ru_RU.UTF-8 "$folder/ternak"
    wait_for 10 xdotool search --onlyvisible --name "$title" ||
        { fail "$1: a second start did not show the window"; return 1; }
    window=$(xdotool search --onlyvisible --name "$title" | head -n 1)
    wait_for 10 focused_window "$window" || { fail "$1: the window has no focus"; return 1; }
}
keyboard_only() {
    local folder=$scratch/keys window
    kill "$tray_pid"
    start_window_manager || { fail "keyboard: openbox did not start"; return; }
    cleanup_steps+=("kill $wm_pid 2>/dev/null")
    start_tray true || { fail "keyboard: trayer did not start"; return; }
    cleanup_steps+=("kill $tray_pid 2>/dev/null")
    mkdir -p "$folder"
    cp "$ternak" "$folder/ternak"
    crlf "[Настройки]" "Имя файла=$scratch/app/wall.bmp" "Размер шрифта=10" \
        "Текст отступ справа=20" "Текст отступ сверху=20" "Имя исправленной картинки=$folder/out.bmp" \
        "Максимальная длинна строки=30" >"$folder/ternak.ini"
    crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
        "10;5;2031;0;Первое;10.05.2031;Да" >"$folder/ternak.dat"
    show_started_window keyboard keys.log || return

    # Below the last row a new one; day, month, year, lead and name, Tab between them; Return.
    # The event is put before the first one, and the current cell goes with it. The names are
    # Latin: xdotool types other letters by remapping a key for each, which a busy program may
    # read with the old map.
    keys ctrl+Home Down
    xdotool type --delay 30 15
    keys Tab 6 Tab 2 0 3 0 Tab 3 Tab
    xdotool type --delay 30 "Second one"
    keys Return
    # Down to the last row and below it; this one ends with Tab.
    keys Down Down Home 1 Tab 2 Tab 2 0 3 2 Tab 0 Tab
    xdotool type --delay 30 "Third"
    keys Tab
    # The flag cell: Alt+Down opens the chooser's list, "Нет" is chosen from it; the grid has the
    # keys again afterwards. (Down alone would move on, as everywhere in the grid.)
    keys Right alt+Down Down Return
    # The first event's next date a week later: the context menu's second item, the calendar.
    keys Left Up Menu Down Down Return
    wait_for 10 bash -c "! [[ \$(xdotool getwindowfocus) == $window ]]" ||
        { fail "keyboard: the calendar did not open"; return; }
    keys Down Return
    wait_for 10 focused_window "$window" || { fail "keyboard: the calendar did not close"; return; }
    # A new row named first, then Shift+Tab back to its lead, month and day: a yearly 8 March,
    # whose next date is worked out from the day and month, not kept from when it was named.
    keys ctrl+End Down Home Tab Tab Tab Tab
    xdotool type --delay 30 "Fourth"
    keys shift+Tab 7 shift+Tab shift+Tab 3 shift+Tab 8 Return
    local march=$(date +%Y)
    [[ $(date +%m%d) > 0308 ]] && march=$((march + 1))
    # Out of the grid, nine controls on to "Записать".
    keys ctrl+Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    local expected=$scratch/keys.expected
    crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
        "8;3;;7;Fourth;08.03.$march;Да" \
        '15;6;2030;3;"Second one";15.06.2030;Да' "10;5;2031;0;Первое;17.05.2031;Да" \
        "1;2;2032;0;Third;01.02.2032;Нет" >"$expected"
    wait_for 10 cmp -s "$expected" "$folder/ternak.dat" ||
        fail "keyboard: \"Записать\" wrote $(cat -A "$folder/ternak.dat")"

    exit_from_tray || fail "keyboard: the icon's menu did not open"
    wait_for 20 bash -c "! kill -0 $pid" || fail "keyboard: the program did not end"
    cmp -s "$expected" "$folder/ternak.dat" ||
        fail "keyboard: \"Выход\" left $(cat -A "$folder/ternak.dat")"
}
keyboard_only

# The grid's menu from the keyboard: "Импорт событий…" takes a calendar typed into Qt's file
# dialog and, with no unsaved edits in the window, writes the event file at once; "Экспорт
# событий…" writes the events to a name typed without its extension. Each ends in a box.
calendars() {
    local folder=$scratch/calendars window expected
    mkdir -p "$folder"
    cp "$ternak" "$folder/ternak"
    crlf "[Настройки]" "Имя файла=$scratch/app/wall.bmp" "Имя исправленной картинки=$folder/out.bmp" \
        >"$folder/ternak.ini"
    crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
        "10;5;2031;0;Первое;10.05.2031;Да" >"$folder/ternak.dat"
    # A new event, a weekly one no row holds, and the one already there.
    crlf BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//RU \
        BEGIN:VEVENT UID:1 "DTSTART;VALUE=DATE:20320601" SUMMARY:Imported END:VEVENT \
        BEGIN:VEVENT UID:2 "DTSTART;VALUE=DATE:20310505" RRULE:FREQ=WEEKLY SUMMARY:Weekly END:VEVENT \
        BEGIN:VEVENT UID:3 "DTSTART;VALUE=DATE:20310510" SUMMARY:Первое END:VEVENT \
        END:VCALENDAR >"$folder/import.ics"
    show_started_window calendars calendars.log || return

    # Up from the menu's top goes round to its last items: the two of the sync, then the export,
    # then the import.
    keys ctrl+Home Menu Up Up Up Up Return
    wait_for 10 xdotool search --onlyvisible --name '^Импорт событий$' ||
        { fail "calendars: the import's file dialog did not open"; return; }
    xdotool type --delay 30 "$folder/import.ics"
    keys Return
    wait_for 10 xdotool search --onlyvisible --name '^ternak$' ||
        { fail "calendars: the import's report did not show"; return; }
    expected=$scratch/calendars.expected
    crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
        "10;5;2031;0;Первое;10.05.2031;Да" "1;6;2032;0;Imported;01.06.2032;Да" >"$expected"
    cmp -s "$expected" "$folder/ternak.dat" ||
        fail "calendars: the import wrote $(cat -A "$folder/ternak.dat")"
    keys Return
    wait_for 10 focused_window "$window" || { fail "calendars: the report did not close"; return; }

    keys Menu Up Up Up Return
    wait_for 10 xdotool search --onlyvisible --name '^Экспорт событий$' ||
        { fail "calendars: the export's file dialog did not open"; return; }
    # The name the dialog offers is replaced.
    keys ctrl+a
    xdotool type --delay 30 "$folder/exported"
    keys Return
    wait_for 10 xdotool search --onlyvisible --name '^ternak$' ||
        { fail "calendars: the export's report did not show"; return; }
    keys Return
    grep -q $'^SUMMARY:Imported\r$' "$folder/exported.ics" && grep -q $'^SUMMARY:Первое\r$' \
        "$folder/exported.ics" || fail "calendars: the export wrote $(cat -A "$folder/exported.ics")"

    exit_from_tray || fail "calendars: the icon's menu did not open"
    wait_for 20 bash -c "! kill -0 $pid" || fail "calendars: the program did not end"
    cmp -s "$expected" "$folder/ternak.dat" ||
        fail "calendars: \"Выход\" left $(cat -A "$folder/ternak.dat")"
}
calendars

# The error report from the keyboard: Escape goes on, only "Завершить программу" ends the
# program, and that leaves the files as they were.
error_report() {
    local folder=$scratch/report stored
    mkdir -p "$folder"
    cp "$ternak" "$folder/ternak"
    crlf "[Настройки]" "Имя файла=$scratch/app/wall.bmp" "Имя исправленной картинки=$folder/out.bmp" \
        >"$folder/ternak.ini"
    crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' \
        "x;;;0;Плохое;;Да" >"$folder/ternak.dat"
    stored=$(cat "$folder/ternak.dat")
    LC_ALL=ru_RU.UTF-8 "$folder/ternak" >"$scratch/report.log" 2>&1 &
    pid=$!
    cleanup_steps+=("kill $pid 2>/dev/null")
    # The start's update stops at the day.
    wait_for 20 xdotool search --onlyvisible --name '^ternak$' ||
        { fail "report: the update's failure was not reported"; return; }
    wait_for 10 focused_window "$(xdotool search --onlyvisible --name '^ternak$' | head -n 1)"
    keys Escape
    wait_for 10 bash -c "! xdotool search --onlyvisible --name '^ternak\$'" ||
        { fail "report: Escape did not close the report"; return; }
    kill -0 "$pid" 2>/dev/null || { fail "report: Escape ended the program"; return; }
    # "Выход" cannot save the day either; its report ends the program by its second button.
    wait_for 10 icon_of_program || { fail "report: no icon"; return; }
    exit_from_tray || { fail "report: the icon's menu did not open"; return; }
    wait_for 20 xdotool search --onlyvisible --name '^ternak$' ||
        { fail "report: the failed save was not reported"; return; }
    wait_for 10 focused_window "$(xdotool search --onlyvisible --name '^ternak$' | head -n 1)"
    keys Tab space
    wait_for 20 bash -c "! kill -0 $pid" || { fail "report: the program did not end"; return; }
    [[ $(cat "$folder/ternak.dat") == "$stored" ]] || fail "report: the event file changed"
}
error_report

finish
