#!/usr/bin/env bash
# The real program end to end, under run_with_xvfb.sh with trayer as the notification area:
# the window shows and hides, the icon is embedded, the root shows the reminders, and "Выход"
# from the icon's menu saves both files and ends the program with status 0.
set -uo pipefail

ternak=$1
root_shows=$2
cli=unused
source "$(dirname "$0")/../cli/test_lib.sh"
source "$(dirname "$0")/tray_lib.sh"

title="Напоминания на обоях"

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

finish
