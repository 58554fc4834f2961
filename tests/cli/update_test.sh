#!/usr/bin/env bash
# ternak-cli lines and update end to end: real settings, events and pictures; with a display
# (under run_with_xvfb.sh) the update is installed on the X root window and read back.
set -uo pipefail

cli=$1
root_shows=$2
source "$(dirname "$0")/test_lib.sh"

folder=$scratch/folder
mkdir -p "$folder"
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$folder/wall.bmp" 320 200
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'
write_settings() { # WALLPAPER [AUTO] [LINE_LENGTH]
    crlf "[Настройки]" "Имя файла=$1" "Размер шрифта=10" "Текст отступ справа=20" \
        "Текст отступ сверху=20" "Имя исправленной картинки=$folder/out.bmp" \
        "Максимальная длинна строки=${3:-20}" "Автоматичекое выполнение=${2:-0}" >"$folder/ternak.ini"
}
write_settings "$folder/wall.bmp"
crlf "$header" ';;;0;"День рождения мамы и папы";15.03.2025;Да' ';;;2;Поздравление;10.03.2025;Да' \
    ';;;0;Потом;20.03.2025;Да' >"$folder/ternak.dat"
expected_lines=$'● \n  Поздравле\n  ние\n● День \n  рождения \n  мамы и \n  папы'

run --dir "$folder" lines
[[ $status == 0 && $out == "$expected_lines" ]] || fail "lines: status $status, out: $out $err"
[[ ! -e $folder/out.bmp ]] || fail "lines wrote a picture"

events_before=$(od -c <"$folder/ternak.dat")
run --dir "$folder" update --no-install
[[ $status == 0 ]] || fail "update: status $status: $err"
[[ $out == "$expected_lines" ]] || fail "update printed: $out"
[[ $(head -c 2 "$folder/out.bmp") == BM ]] || fail "update wrote no BMP"
[[ $(od -c <"$folder/ternak.dat") == "$events_before" ]] || fail "ternak.dat written without a moved date"

# With auto-advance the overdue event moves on, and only then is ternak.dat written.
write_settings "$folder/wall.bmp" 1
crlf "$header" '10;;;0;Прошедшее;10.03.2025;Да' >"$folder/ternak.dat"
run --dir "$folder" update --no-install
[[ $status == 0 && $out == $'● \n  Прошедшее' ]] || fail "auto-advance update: $status $out $err"
grep -q '10.04.2025' "$folder/ternak.dat" || fail "the moved date was not saved"

# What the window asks the user to mend in a message box fails the command: a script or cron
# must not take an update that drew nothing for one that did. The message on stderr, status 1,
# nothing written.
rm -f "$folder/out.bmp"
events_before=$(od -c <"$folder/ternak.dat")
for unfit in "__________|0|20|Выберите файл с обоями рабочего стола" \
    "$folder/wall.bmp|1|0|Исправьте максимальную длинну символов в строке"; do
    IFS='|' read -r wallpaper auto length message <<<"$unfit"
    write_settings "$wallpaper" "$auto" "$length"
    run --dir "$folder" update --no-install
    [[ $status == 1 && -z $out && $err == "$message" ]] ||
        fail "$message: $status '$out' '$err'"
    [[ ! -e $folder/out.bmp ]] || fail "$message: a picture was written"
    [[ $(od -c <"$folder/ternak.dat") == "$events_before" ]] || fail "$message: ternak.dat written"
done

# Pictures that do not read: the message, status 1, nothing written.
printf 'BM broken' >"$folder/broken.bmp"
printf 'not a picture' >"$folder/notes.txt"
for wallpaper in "$folder/broken.bmp" "$folder/notes.txt" "$folder" "" "$folder/missing.bmp"; do
    write_settings "$wallpaper"
    run --dir "$folder" update --no-install
    [[ $status == 1 && -z $out && -n $err ]] || fail "wallpaper '$wallpaper': $status '$out' '$err'"
    [[ ! -e $folder/out.bmp ]] || fail "wallpaper '$wallpaper': a picture was written"
done

run --dir "$folder" update --backend nosuch
[[ $status == 2 ]] || fail "unknown backend: status $status"

# A picture written but not installed is a success, said on stderr. Here the desktop of pcmanfm
# is missing, which is found out without running pcmanfm (a stand-in that would record it).
write_settings "$folder/wall.bmp"
rm -f "$folder/out.bmp"
mkdir -p "$scratch/bin"
printf '#!/bin/sh\ntouch "%s"\n' "$scratch/pcmanfm-ran" >"$scratch/bin/pcmanfm"
chmod +x "$scratch/bin/pcmanfm"
PATH=$scratch/bin:$PATH run --dir "$folder" update --backend lxde
[[ $status == 0 ]] || fail "lxde update: status $status: $err"
[[ $err == 'wallpaper not installed (lxde): No desktop of pcmanfm is running to show the wallpaper ("pcmanfm --desktop")' ]] ||
    fail "lxde update said: $err"
[[ $(head -c 2 "$folder/out.bmp") == BM ]] || fail "lxde update wrote no BMP"
[[ ! -e $scratch/pcmanfm-ran ]] || fail "pcmanfm was run without its desktop"

# With a display: installed on the root window, twice (the second replaces the first).
if [[ -n ${DISPLAY:-} ]]; then
    write_settings "$folder/wall.bmp"
    for round in 1 2; do
        run --dir "$folder" update --backend x11
        [[ $status == 0 ]] || fail "x11 update $round: $err"
        "$root_shows" "$folder/out.bmp" || fail "x11 update $round: the root does not show the picture"
    done
elif [[ -n ${TERNAK_REQUIRE_DISPLAY:-} ]]; then
    fail "no display"
fi

finish
