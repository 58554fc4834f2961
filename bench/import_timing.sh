#!/usr/bin/env bash
# import_timing.sh TERNAK_CLI [EVENTS]: how long ternak-cli import takes on large generated files,
# each into a folder of its own (default 100,000 events). "reading" imports a calendar of past
# one-time events, which are read and skipped; "import" the same count of future ones, which are
# read, checked against the table, appended, put in order and saved; "again" imports that
# calendar a second time, every event already there. Import should cost at most three readings.
set -euo pipefail

cli=$1
count=${2:-100000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'

# calendar YEAR: COUNT one-time events on 1 April of YEAR, each with an alarm.
calendar() {
    awk -v n="$count" -v year="$1" 'BEGIN {
        printf "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n"
        for (i = 0; i < n; i++)
            printf "BEGIN:VEVENT\r\nUID:%d@bench\r\nDTSTAMP:20250101T000000Z\r\n" \
                "DTSTART;VALUE=DATE:%d0401\r\nSUMMARY:Event %d\r\nBEGIN:VALARM\r\n" \
                "ACTION:DISPLAY\r\nTRIGGER:-P2D\r\nEND:VALARM\r\nEND:VEVENT\r\n", i, year, i
        printf "END:VCALENDAR\r\n"
    }'
}

cards() {
    awk -v n="$count" 'BEGIN {
        for (i = 0; i < n; i++)
            printf "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person %d\r\nBDAY:1985-%02d-%02d\r\nEND:VCARD\r\n",
                i, i % 12 + 1, i % 28 + 1
    }'
}

# A vCard 2.1 line whose quoted-printable soft breaks run on for 1,400,000 lines (2.8 MB).
soft_breaks() {
    printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;QUOTED-PRINTABLE=\r\n'
    awk 'BEGIN { for (i = 0; i < 1400000; i++) printf "=\r\n" }'
    printf 'FN:Ann\r\nBDAY:19850308\r\nEND:VCARD\r\n'
}

calendar 2020 >"$scratch/past.ics"
calendar 2030 >"$scratch/future.ics"
cards >"$scratch/cards.vcf"
soft_breaks >"$scratch/soft.vcf"

# timed NAME FOLDER FILE: one import, its seconds and its summary line; the skipped events it
# tells, one a line, are kept out of the table.
timed() {
    mkdir -p "$scratch/$2"
    [[ -e $scratch/$2/ternak.dat ]] || printf '%s\r\n' "$header" >"$scratch/$2/ternak.dat"
    local start end line
    start=$(date +%s.%N)
    line=$("$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir "$scratch/$2" import "$3" 2>"$scratch/$2.skipped")
    end=$(date +%s.%N)
    printf '%-22s %8.2f s  %s\n' "$1" "$(echo "$end - $start" | bc)" "$line"
}

timed "reading ($count)" past "$scratch/past.ics"
timed "import ($count)" future "$scratch/future.ics"
timed "again ($count)" future "$scratch/future.ics"
timed "vCards ($count)" cards "$scratch/cards.vcf"
timed "soft breaks (2.8 MB)" soft "$scratch/soft.vcf"
