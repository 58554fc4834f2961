#!/usr/bin/env bash
# The event file keeps next dates as day.month.four-digit-year whatever the locale of the command
# that writes it: a date chosen under one locale survives saves under another, and a year far
# from today keeps its century under the C locale's two-digit years.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"

header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'

# in_locale LOCALE ARGS...: ternak-cli under LOCALE alone, today 15 March 2026; sets status, out
# and err. Without ru_RU.UTF-8 its date format stands in for it.
in_locale() {
    local locale=$1
    shift
    local format=()
    if [[ $locale == ru_RU.UTF-8 ]] && ! locale -a | grep -qix 'ru_RU\.utf-\?8'; then
        [[ -z ${TERNAK_REQUIRE_LOCALES:-} ]] || fail "ru_RU.UTF-8 is not installed"
        format=(--date-format dd.MM.yyyy)
    fi
    env -u LANG -u LC_TIME LC_ALL="$locale" "$cli" --today 2026-03-15 "${format[@]}" \
        --dir "$folder" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
    [[ $status == 0 ]] || fail "$locale: $*: status $status ($err)"
}

# A date set under the Russian locale, the file then saved under the C locale (month first, a
# two-digit year) and under a month-first format with four digits, and read back in Russian.
folder=$scratch/set-date
mkdir -p "$folder"
crlf "$header" '1;4;;0;Апрель;01.04.2026;Да' '31;12;;0;Декабрь;31.12.2026;Да' \
    >"$folder/ternak.dat"
in_locale ru_RU.UTF-8 set-date 2 05.02.2027
expected=$(crlf "$header" '1;4;;0;Апрель;01.04.2026;Да' '31;12;;0;Декабрь;05.02.2027;Да' | od -c)
[[ $(od -c <"$folder/ternak.dat") == "$expected" ]] ||
    fail "set-date: $(cat -A "$folder/ternak.dat")"
in_locale C.UTF-8 list
[[ $out =~ Декабрь\ +02/05/2027\ +Да ]] || fail "C: list: $out"
in_locale C.UTF-8 save
in_locale C.UTF-8 --date-format M/d/yyyy save
[[ $(od -c <"$folder/ternak.dat") == "$expected" ]] ||
    fail "saved under C: $(cat -A "$folder/ternak.dat")"
in_locale ru_RU.UTF-8 list
[[ $out =~ Декабрь\ +05\.02\.2027\ +Да ]] || fail "ru_RU: list: $out"

# Under the C locale a year far from today keeps its century: it is not due today, neither
# added nor imported, and the file holds all four digits.
folder=$scratch/far-years
mkdir -p "$folder"
crlf 'BEGIN:VCALENDAR' 'VERSION:2.0' 'BEGIN:VEVENT' 'UID:last@example.org' \
    'DTSTART;VALUE=DATE:99991231' 'SUMMARY:Last' 'END:VEVENT' 'END:VCALENDAR' \
    >"$scratch/last.ics"
for locale in C C.UTF-8; do
    rm -f "$folder"/*
    in_locale "$locale" add --day 1 --month 6 --year 2090 Far
    in_locale "$locale" import "$scratch/last.ics"
    in_locale "$locale" save
    in_locale "$locale" lines
    [[ -z $out ]] || fail "$locale: due today: $out"
    in_locale "$locale" list
    [[ $out =~ Far\ +06/01/2090\ +Да && $out =~ Last\ +12/31/9999\ +Да ]] ||
        fail "$locale: list: $out"
    expected=$(crlf "$header" ';;;;;01.01.1900;Да' '1;6;2090;0;Far;01.06.2090;Да' \
        '31;12;9999;0;Last;31.12.9999;Да' | od -c)
    [[ $(od -c <"$folder/ternak.dat") == "$expected" ]] ||
        fail "$locale: the event file: $(cat -A "$folder/ternak.dat")"
done

finish
