#!/usr/bin/env bash
# ternak-cli.exe under Wine imports a calendar and exports the folder's events, which import
# reads back the same: Russian names and file names, and a time in a zone Windows names its own
# way, which counts on the local day (UTC here) through the zone files shipped beside the program.
set -uo pipefail

wine=$1
cli=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
export TZ=UTC
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
ternak() {
    "$wine" "$cli" --today 2025-03-15 --date-format dd.MM.yyyy "$@" 2>err | tr -d '\r'
}
events() {
    tail -n +2 "$1/ternak.dat" | tr -d '\r'
}

printf '%s\r\n' 'BEGIN:VCALENDAR' 'VERSION:2.0' 'PRODID:-//test//test//EN' \
    'BEGIN:VEVENT' 'UID:1@test' 'DTSTAMP:20250101T000000Z' 'DTSTART;VALUE=DATE:19900308' \
    'RRULE:FREQ=YEARLY' 'SUMMARY:8 марта' 'END:VEVENT' \
    'BEGIN:VEVENT' 'UID:2@test' 'DTSTAMP:20250101T000000Z' \
    'DTSTART;TZID=Russian Standard Time:20270315T013000' 'SUMMARY:Встреча в Москве' 'END:VEVENT' \
    'END:VCALENDAR' >календарь.ics
# Folders whose event tables have no rows yet.
for table in первая вторая; do
    mkdir "$table"
    printf '%s\r\n' 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' >"$table/ternak.dat"
done
summary=$(ternak --dir первая import календарь.ics)
[[ $summary == "imported 2, skipped 0, already there 0" ]] || fail "import said: $summary $(cat err)"
expected=$(printf '%s\n' '8;3;;0;"8 марта";08.03.2026;Да' \
    '14;3;2027;0;"Встреча в Москве";14.03.2027;Да')
[[ $(events первая) == "$expected" ]] || fail "import wrote: $(events первая)"

ternak --dir первая export экспорт.ics >/dev/null || fail "export failed: $(cat err)"
grep -q 'SUMMARY:Встреча в Москве' экспорт.ics || fail "the export holds: $(cat экспорт.ics)"
summary=$(ternak --dir вторая import экспорт.ics)
[[ $summary == "imported 2, skipped 0, already there 0" ]] || fail "import of the export said: $summary"
[[ $(events вторая) == "$(events первая)" ]] || fail "the export read back: $(events вторая)"
exit $((failures > 0))
