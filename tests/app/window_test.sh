#!/usr/bin/env bash
# The real program end to end, under run_with_xvfb.sh with trayer as the notification area:
# the window shows and hides, the icon is embedded, the root shows the reminders, and "Выход"
# from the icon's menu saves both files and ends the program with status 0. Before that, a first
# start without a notification area: its request for a wallpaper comes before the window is
# shown, centred on the screen all the same, and the window asks the window manager for a fixed
# frame with a close box only.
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
    # Qt places a box by a guess of the frame, up to 40 pixels off.
    local off=$((X + WIDTH / 2 - centre_x)) off_y=$((Y + HEIGHT / 2 - centre_y))
    ((${off#-} + ${off_y#-} <= 60)) || fail "the request stands at $X,$Y, off the screen's centre"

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

finish
