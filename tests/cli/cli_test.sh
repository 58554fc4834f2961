#!/usr/bin/env bash
# ternak-cli end to end: real files in a scratch folder, exit statuses, stdout and stderr.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"

expect_status() {
    [[ $status == "$1" ]] || fail "$2: status $status, expected $1 (stderr: $err)"
}

header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'

# normalize writes the normalised table back byte for byte.
folder=$scratch/normalize
mkdir -p "$folder"
crlf "$header" '15;;;3;Интернет;;' ';;;;;;' '1;1;2020;0;"Старое событие";;Нет' >"$folder/ternak.dat"
run --dir "$folder" normalize
expect_status 0 "normalize"
[[ -z $out ]] || fail "normalize printed: $out"
expected=$(crlf "$header" ';;;;;01.01.1900;Да' '15;;;3;Интернет;15.04.2025;Да' \
    '1;1;2020;0;"Старое событие";01.01.2020;Нет' | od -c)
[[ $(od -c <"$folder/ternak.dat") == "$expected" ]] || fail "normalize wrote: $(cat -A "$folder/ternak.dat")"

# list shows numbered rows with aligned columns.
run --dir "$folder" list
expect_status 0 "list"
[[ $(sed -n 1p <<<"$out") == "#  День  Месяц  Год   за ...(дн)  Название        Следующая дата  Активно" ]] ||
    fail "list header: $(sed -n 1p <<<"$out")"
[[ $(sed -n 3p <<<"$out") == "2  15                 3           Интернет        15.04.2025      Да" ]] ||
    fail "list row 2: $(sed -n 3p <<<"$out")"

# Without either file a first start shows the header and one empty row; a folder named
# ternak.dat is no file.
for setup in "" "mkdir" ; do
    folder=$scratch/empty-$setup
    mkdir -p "$folder"
    [[ -z $setup ]] || mkdir "$folder/ternak.dat"
    run --dir "$folder" list
    expect_status 0 "list of an empty folder ($setup)"
    [[ $(wc -l <<<"$out") == 2 ]] || fail "first-run table expected, got: $out"
done

# A conversion error: the message alone on stderr, status 1, nothing printed, no file written.
folder=$scratch/error
mkdir -p "$folder"
crlf "$header" '29;2;;0;Високосный;;' >"$folder/ternak.dat"
before=$(od -c <"$folder/ternak.dat")
run --dir "$folder" normalize
expect_status 1 "conversion error"
[[ $err == "2025-2-29 is not a valid date specification" ]] || fail "message: $err"
[[ -z $out ]] || fail "stdout on failure: $out"
[[ $(od -c <"$folder/ternak.dat") == "$before" ]] || fail "file changed after a failed normalize"

# A folder that cannot be written: no lock can be had there, so nothing is written; the old file
# stays whole.
folder=$scratch/unwritable
mkdir -p "$folder"
crlf "$header" '15;;;3;Интернет;;' >"$folder/ternak.dat"
before=$(od -c <"$folder/ternak.dat")
run --dir "$folder/ternak.dat/" normalize
expect_status 1 "event file inside a file"
[[ $err == "Unable to lock file \"$folder/ternak.dat/ternak.lock\"" ]] || fail "message: $err"
[[ $(od -c <"$folder/ternak.dat") == "$before" ]] || fail "file changed after a failed save"

# Usage errors: status 2, a usage text on stderr, nothing on stdout.
for args in "" "frobnicate" "list extra" "--today 2025-02-30 list" "--today 15.03.2025 list" \
    "--date-separator ab list" "--bogus list" "--dir"; do
    # shellcheck disable=SC2086
    "$cli" $args >"$scratch/out" 2>"$scratch/err"
    status=$?
    [[ $status == 2 ]] || fail "'$args': status $status, expected 2"
    [[ -s $scratch/out ]] && fail "'$args': printed on stdout"
    grep -q '^usage: ternak-cli' "$scratch/err" || fail "'$args': no usage text"
done

# --help and --version answer on stdout without a folder or a command.
"$cli" --help >"$scratch/out" 2>"$scratch/err" && grep -q '^usage: ternak-cli' "$scratch/out" &&
    [[ ! -s $scratch/err ]] || fail "--help"
# --help names every backend of update, and the status of a picture written but not installed.
backends=$(sed -n '/^backends/{n;p}' "$scratch/out")
for backend in gnome cinnamon mate kde xfce sway lxqt lxde x11 none; do
    [[ " $backends " == *" $backend "* ]] || fail "--help names no backend $backend: $backends"
done
sed -n '/^exit status:/,$p' "$scratch/out" | grep -q 'wallpaper not installed (NAME)' ||
    fail "--help says no exit status of a picture not installed"
[[ $("$cli" --version) =~ ^ternak-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: $("$cli" --version)"

# The separator follows the pattern unless it is given; the file holds day.month.year.
folder=$scratch/format
mkdir -p "$folder"
crlf "$header" '15;;;3;Интернет;;' ';;;;;;' >"$folder/ternak.dat"
"$cli" --dir "$folder" --today 2025-03-15 --date-format yyyy-mm-dd normalize ||
    fail "dashed pattern"
grep -q ';15\.04\.2025;' "$folder/ternak.dat" || fail "date stored: $(cat "$folder/ternak.dat")"
[[ $("$cli" --dir "$folder" --today 2025-03-15 --date-format yyyy-mm-dd list) == *' 2025-04-15 '* ]] ||
    fail "date shown with the pattern's separator"
[[ $("$cli" --dir "$folder" --today 2025-03-15 --date-format dd/mm/yyyy --date-separator . list) == \
    *' 15.04.2025 '* ]] || fail "slash pattern with a dot separator"

# The row operations and the settings, on a fresh folder.
folder=$scratch/rows
mkdir -p "$folder"
run --dir "$folder" add --day 15 --lead 3 Интернет
expect_status 0 "add"
run --dir "$folder" add --day 8 --month 3 "8 марта"
run --dir "$folder" actions 2
[[ $out == "done=1 close=1 reopen=0" ]] || fail "actions: $out"
run --dir "$folder" close 2
expect_status 0 "close"
run --dir "$folder" actions 3
[[ $out == "done=0 close=0 reopen=1" ]] || fail "actions of a closed row: $out"
run --dir "$folder" set-date 2 1.5.2025
expect_status 0 "set-date"
expected=$(crlf "$header" ';;;;;01.01.1900;Да' '8;3;;0;"8 марта";01.05.2025;Да' \
    '15;;;3;Интернет;15.03.2025;Нет' | od -c)
[[ $(od -c <"$folder/ternak.dat") == "$expected" ]] ||
    fail "after the row operations: $(cat -A "$folder/ternak.dat")"
[[ ! -e $folder/ternak.ini ]] || fail "a row operation wrote the settings file"

before=$(od -c <"$folder/ternak.dat")
for args in "delete 4" "done 9" "reopen 4" "actions 4"; do
    # shellcheck disable=SC2086
    run --dir "$folder" $args
    expect_status 1 "$args"
    [[ $err == "Grid index out of range." ]] || fail "$args: $err"
    [[ -z $out ]] || fail "$args printed: $out"
done
run --dir "$folder" set-date 2 31.02.2025
expect_status 1 "set-date to no date"
[[ $err == "Invalid date" ]] || fail "set-date message: $err"
[[ $(od -c <"$folder/ternak.dat") == "$before" ]] || fail "a failed command wrote the event file"
run --dir "$folder" insert x
expect_status 2 "a row that is no number"

run --dir "$folder" settings
expect_status 0 "settings"
[[ $(sed -n 2p <<<"$out") == "fontName=Arial" && $(sed -n 12p <<<"$out") == "autoAdvance=0" &&
   $(wc -l <<<"$out") == 12 ]] || fail "settings: $out"
run --dir "$folder" save
expect_status 0 "save"
grep -q $'^Цвет шрифта=536870912\r$' "$folder/ternak.ini" || fail "save: $(cat -A "$folder/ternak.ini")"

# A settings value that does not convert stops every command before anything is written.
printf '[Настройки]\r\nЖирный=yes\r\n' >"$folder/ternak.ini"
before=$(od -c <"$folder/ternak.dat")
run --dir "$folder" save
expect_status 1 "save after a bad setting"
[[ $err == '"yes" is not a valid boolean.' ]] || fail "message: $err"
[[ $(od -c <"$folder/ternak.dat") == "$before" ]] || fail "the event file changed"

# add with an empty name ends as the edit of a row without a name ends: the row gets no flag
# and nothing is put in order.
folder=$scratch/add-nameless
mkdir -p "$folder"
crlf "$header" '20;;;0;Позже;20.03.2025;Да' '5;;;0;Раньше;;' >"$folder/ternak.dat"
run --dir "$folder" add --day 7 ""
expect_status 0 "add without a name"
expected=$(crlf "$header" '20;;;0;Позже;20.03.2025;Да' '5;;;0;Раньше;;' '7;;;0;;;' | od -c)
[[ $(od -c <"$folder/ternak.dat") == "$expected" ]] ||
    fail "add without a name wrote: $(cat -A "$folder/ternak.dat")"

finish
