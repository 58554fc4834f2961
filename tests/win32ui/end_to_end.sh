#!/usr/bin/env bash
# ternak.exe used as a user would, under Wine on a virtual desktop (run by wine_desktop.sh):
# started beside its two files, it installs the composed wallpaper and goes to the notification
# area; a second start shows its window, where a row is added from the keyboard, a calendar is
# imported and the events exported through the grid's menu; "Выход" in the icon's menu, clicked
# with the pointer, ends it, and both files are written back byte for byte. Usage: end_to_end.sh TERNAK_EXE PROBE_EXE SOLID_BMP_SH [SCREENSHOT]
set -euo pipefail
ternak=$1 probe=$2 solid_bmp=$3 screenshot=${4:-}
wine=/usr/lib/wine/wine64

fail() {
    echo "end_to_end: $*" >&2
    exit 1
}

folder=$WINEPREFIX/drive_c/e2e
rm -rf "$folder"
mkdir -p "$folder"
cp "$ternak" "$folder/ternak.exe"
bash "$solid_bmp" "$folder/wall.bmp" 320 240 '\100'
crlf() { printf '%s\r\n' "$@"; }
# The files as the program writes them, and as they are started from: the settings without the
# entries that have their defaults, the events out of their order. What the program writes back
# differs from what it was started from only by its saving.
settings=('[Настройки]' 'Имя файла=C:\e2e\wall.bmp' 'Имя шрифта=Arial' 'Размер шрифта=14'
    'Цвет шрифта=536870912' 'Жирный=0' 'Курсив=0' 'Цвет фона=8454143'
    'Текст отступ справа=20' 'Текст отступ сверху=20' 'Имя исправленной картинки=C:\e2e\rs.bmp')
crlf "${settings[@]}" >"$folder/ternak.ini"
crlf "${settings[@]}" 'Максимальная длинна строки=40' 'Автоматичекое выполнение=0' \
    >"$folder/ternak.ini.expected"
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'
open='1;1;2030;40000;Юбилей;01.01.2030;Да' closed='2;2;2031;0;Закрытое;03.03.2025;Нет'
crlf "$header" "$closed" "$open" >"$folder/ternak.dat"
crlf "$header" "$open" "$closed" >"$folder/ternak.dat.expected"

(cd "$folder" && exec "$wine" ternak.exe) &
program=$!
# Ready once the composed picture is installed, tiled, and the window went to the notification
# area.
deadline=$((SECONDS + 60))
until mapfile -t installed < <("$wine" "$probe" wallpaper | tr -d '\r') &&
    [[ ${installed[0]} == 'C:\e2e\rs.bmp' && ${installed[1]} == 1 ]]; do
    ((SECONDS < deadline)) || fail "installed: ${installed[*]}"
done
"$wine" "$probe" hidden || fail "the window did not go to the notification area"
# The wallpaper with the reminder box drawn in.
[[ $(head -c 26 "$folder/rs.bmp" | tail -c 8 | od -An -tx1) == \
    $(head -c 26 "$folder/wall.bmp" | tail -c 8 | od -An -tx1) ]] || fail "picture size differs"
! cmp -s "$folder/rs.bmp" "$folder/wall.bmp" || fail "no reminder drawn"
[[ -n $screenshot ]] && import -window root "$screenshot"

# A second start for the same folder shows the running window and ends at once.
(cd "$folder" && "$wine" ternak.exe) || fail "the second start ended with status $?"
"$wine" "$probe" shown || fail "the second start did not show the running window"

# From the keyboard: Down below the last row appends one; its name is typed first, then Left back to
# its lead, month and day, each ended with Return. Its next date is worked out from the day and
# month: a yearly 8 March.
read -r left top _ _ < <("$wine" "$probe" window | tr -d '\r')
# A click on the first row's day cell gives the grid the keys.
xdotool mousemove $((left + 30)) $((top + 75)) click 1
xdotool key --delay 50 Down Down Right Right Right Right
xdotool type --delay 50 Fourth
xdotool key --delay 50 Return Left 7 Return Left Left 3 Return Left 8 Return
march=$(date +%Y)
[[ $(date +%m%d) > 0308 ]] && march=$((march + 1))

# The grid's menu from the keyboard, Up from its top going round to the items above the sync's:
# the import of a calendar (a new event, a weekly one no row holds, one already there) while the
# row typed above is still unsaved, whose new event joins it in the grid; then the export of what
# the grid shows, to a name typed without its extension. Each ends in a message box.
crlf BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//RU \
    BEGIN:VEVENT UID:1 'DTSTART;VALUE=DATE:20330704' SUMMARY:Imported END:VEVENT \
    BEGIN:VEVENT UID:2 'DTSTART;VALUE=DATE:20300105' RRULE:FREQ=WEEKLY SUMMARY:Weekly END:VEVENT \
    BEGIN:VEVENT UID:3 'DTSTART;VALUE=DATE:20300101' SUMMARY:Юбилей END:VEVENT \
    END:VCALENDAR >"$folder/import.ics"
xdotool key --delay 50 Menu Up Up Up Up Return
[[ $("$wine" "$probe" dialog | tr -d '\r') == 'Импорт событий' ]] ||
    fail "the import's file dialog did not open"
xdotool type --delay 50 'C:\e2e\import.ics'
xdotool key Return
mapfile -t report < <("$wine" "$probe" message | tr -d '\r')
[[ ${report[1]} == 'Импортировано: 1, пропущено: 1, уже были в таблице: 1.' &&
    ${report[4]} == '«Weekly» — еженедельное повторение' &&
    ${report[6]} == 'В окне есть несохранённые изменения: новые события будут записаны вместе с ними.' ]] ||
    fail "the import reported: $(printf '%s|' "${report[@]}")"
xdotool key Return
xdotool key --delay 50 Menu Up Up Up Return
[[ $("$wine" "$probe" dialog | tr -d '\r') == 'Экспорт событий' ]] ||
    fail "the export's file dialog did not open"
# The name the dialog offers is replaced.
xdotool key ctrl+a
xdotool type --delay 50 'C:\e2e\exported'
xdotool key Return
mapfile -t report < <("$wine" "$probe" message | tr -d '\r')
[[ ${report[1]} == 'В файл «C:\e2e\exported.ics» записано событий: 4.' ]] ||
    fail "the export reported: $(printf '%s|' "${report[@]}")"
xdotool key Return
for name in Fourth Imported Юбилей Закрытое; do
    grep -q "^SUMMARY:$name"$'\r$' "$folder/exported.ics" || fail "$name was not exported"
done
crlf "$header" "8;3;;7;Fourth;08.03.$march;Да" "$open" "4;7;2033;0;Imported;04.07.2033;Да" \
    "$closed" >"$folder/ternak.dat.expected"

# Right click on the icon at the notification area's right end, then "Выход", the menu's lower
# item.
read -r _ top right bottom < <("$wine" "$probe" tray | tr -d '\r')
xdotool mousemove $((right - 11)) $(((top + bottom) / 2)) click 3
read -r left top right bottom < <("$wine" "$probe" menu | tr -d '\r')
xdotool mousemove $(((left + right) / 2)) $((top + (bottom - top) * 3 / 4)) click 1

deadline=$((SECONDS + 60))
while kill -0 "$program" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "ternak.exe did not end"
    sleep 0.1
done
wait "$program" || fail "ternak.exe ended with status $?"
cmp "$folder/ternak.ini" "$folder/ternak.ini.expected" || fail "ternak.ini changed"
cmp "$folder/ternak.dat" "$folder/ternak.dat.expected" || fail "ternak.dat changed"
echo "end_to_end: passed"
