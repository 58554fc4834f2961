#!/usr/bin/env bash
# ternak-cli import and export end to end: the summary line, the skipped events with their
# reasons, the status, the folder's lock, a second import that changes nothing, failures that
# leave the files alone, and an exported calendar that a reader of its own (Debian's
# python3-icalendar) and import both read back.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"

header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'

expect() {
    [[ $status == "$1" ]] || fail "$3: status $status, expected $1 (stderr: $err)"
    [[ $out == "$2" ]] || fail "$3: printed '$out', expected '$2'"
}

# The event lines of a folder's event file, without the header.
events() {
    tail -n +2 "$1/ternak.dat" | tr -d '\r'
}

calendar=$scratch/calendar.ics
crlf 'BEGIN:VCALENDAR' 'VERSION:2.0' 'PRODID:-//test//test//EN' \
    'BEGIN:VEVENT' 'UID:1@test' 'DTSTAMP:20250101T000000Z' 'DTSTART;VALUE=DATE:20250105' \
    'RRULE:FREQ=MONTHLY' 'SUMMARY:Интернет\; связь' \
    'BEGIN:VALARM' 'ACTION:DISPLAY' 'TRIGGER:-P3D' 'END:VALARM' 'END:VEVENT' \
    'BEGIN:VEVENT' 'UID:2@test' 'DTSTAMP:20250101T000000Z' 'DTSTART;VALUE=DATE:19900308' \
    'RRULE:FREQ=YEARLY' 'SUMMARY:8 марта' 'END:VEVENT' \
    'BEGIN:VEVENT' 'UID:3@test' 'DTSTAMP:20250101T000000Z' 'DTSTART:20250401T100000' \
    'SUMMARY:Налог' 'END:VEVENT' \
    'BEGIN:VEVENT' 'UID:4@test' 'DTSTAMP:20250101T000000Z' 'DTSTART;VALUE=DATE:20250101' \
    'RRULE:FREQ=WEEKLY' 'SUMMARY:Каждую неделю' 'END:VEVENT' \
    'BEGIN:VEVENT' 'UID:5@test' 'DTSTAMP:20250101T000000Z' 'DTSTART;VALUE=DATE:20250201' \
    'SUMMARY:Прошло' 'END:VEVENT' \
    'BEGIN:VEVENT' 'UID:6@test' 'DTSTAMP:20250101T000000Z' 'DTSTART;VALUE=DATE:20250401' \
    'STATUS:CANCELLED' 'SUMMARY:Отменено' 'END:VEVENT' \
    'END:VCALENDAR' >"$calendar"

# Import appends what a row can hold, as add does, and says what it did.
folder=$scratch/import
mkdir -p "$folder"
crlf "$header" '20;;;0;Старое;20.03.2025;Да' >"$folder/ternak.dat"
run --dir "$folder" import "$calendar"
expect 0 "imported 3, skipped 3, already there 0" "import"
expected=$(printf '%s\n' '20;;;0;Старое;20.03.2025;Да' '1;4;2025;0;Налог;01.04.2025;Да' \
    '5;;;3;"Интернет; связь";05.04.2025;Да' '8;3;;0;"8 марта";08.03.2026;Да')
[[ $(events "$folder") == "$expected" ]] || fail "import wrote: $(events "$folder")"
# Each skipped event is told on standard error, with its reason.
expected=$(printf '%s\n' 'skipped "Каждую неделю": weekly rule' \
    'skipped "Прошло": one-time event in the past: 01.02.2025' 'skipped "Отменено": cancelled')
[[ $err == "$expected" ]] || fail "import told: $err"

# Again: nothing is new and nothing is written.
before=$(fingerprint "$folder")
run --dir "$folder" import "$calendar"
expect 0 "imported 0, skipped 3, already there 3" "import again"
[[ $(fingerprint "$folder") == "$before" ]] || fail "import again: the files changed"

# An address book: birthdays.
book=$scratch/book.vcf
crlf 'BEGIN:VCARD' 'VERSION:3.0' 'FN:Иван Петров' 'BDAY:1985-07-08' 'END:VCARD' \
    'BEGIN:VCARD' 'VERSION:4.0' 'FN:Анна' 'BDAY:--1224' 'END:VCARD' \
    'BEGIN:VCARD' 'VERSION:4.0' 'FN:Без даты' 'TEL:123' 'END:VCARD' >"$book"
folder=$scratch/book
mkdir -p "$folder"
crlf "$header" >"$folder/ternak.dat"
run --dir "$folder" import "$book"
expect 0 "imported 2, skipped 0, already there 0" "import of an address book"
expected=$(printf '%s\n' '8;7;;0;"День рождения: Иван Петров";08.07.2025;Да' \
    '24;12;;0;"День рождения: Анна";24.12.2025;Да')
[[ $(events "$folder") == "$expected" ]] || fail "address book: $(events "$folder")"

# Neither a calendar nor an address book, or no file at all: status 1, nothing written.
folder=$scratch/import
before=$(fingerprint "$folder")
crlf "$header" '1;;;0;x;;' >"$scratch/other.ics"
run --dir "$folder" import "$scratch/other.ics"
expect_clean_failure "a file of another kind" \
    "\"$scratch/other.ics\" is neither a calendar nor an address book" "$folder" "$before"
run --dir "$folder" import "$scratch/missing.ics"
expect_clean_failure "a missing file" "Unable to open file \"$scratch/missing.ics\"" "$folder" "$before"
# An event file that cannot be put in order fails the import before anything is written.
folder=$scratch/broken
mkdir -p "$folder"
crlf "$header" '29;2;;0;Високосный;;' >"$folder/ternak.dat"
before=$(fingerprint "$folder")
run --dir "$folder" import "$calendar"
expect_clean_failure "a table that cannot be put in order" \
    "2025-2-29 is not a valid date specification" "$folder" "$before"

# Import waits for the holder of the folder's lock, as add does; export only reads and runs
# beside another reader.
folder=$scratch/locked
mkdir -p "$folder"
crlf "$header" >"$folder/ternak.dat"
fifo=$scratch/release
mkfifo "$fifo"
# hold MODE: holds the folder's lock until a line reaches the fifo; returns once it is held.
hold() {
    rm -f "$scratch/held"
    flock "$1" "$folder/ternak.lock" bash -c 'touch "$1"; read -r <"$2"' _ "$scratch/held" "$fifo" &
    holder=$!
    while [[ ! -e $scratch/held ]]; do sleep 0.05; done
}
hold -x
"$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir "$folder" import "$calendar" \
    >"$scratch/locked.out" 2>&1 &
importer=$!
sleep 0.5
kill -0 "$importer" 2>/dev/null || fail "import did not wait for the lock"
[[ $(events "$folder") == "" ]] || fail "import wrote while the lock was held"
echo >"$fifo"
wait "$holder"
wait "$importer" || fail "import after the lock: $(cat "$scratch/locked.out")"
[[ $(events "$folder" | wc -l) == 3 ]] || fail "import after the lock: $(events "$folder")"

hold -s
run --dir "$folder" export "$scratch/beside-reader.ics"
expect 0 "" "export beside a reader"
echo >"$fifo"
wait "$holder"

# Export: every named row, closed ones cancelled; read by python3-icalendar.
folder=$scratch/export
mkdir -p "$folder"
crlf "$header" ';;;;;01.01.1900;Да' '1;4;2025;2;Налог;01.04.2025;Да' \
    '5;;;3;"Интернет; связь";05.04.2025;Да' '8;3;;0;"8 марта";08.03.2026;Да' \
    '10;;;1;Закрыто;12.03.2025;Нет' >"$folder/ternak.dat"
before=$(fingerprint "$folder")
exported=$scratch/exports/exported.ics
mkdir -p "$scratch/exports"
echo "an older export" >"$exported"
run --dir "$folder" export "$exported"
expect 0 "" "export"
[[ $(fingerprint "$folder") == "$before" ]] || fail "export changed the folder's files"
[[ $(ls -A "$scratch/exports") == exported.ics ]] || fail "export left: $(ls -A "$scratch/exports")"
read_back=$(/usr/bin/python3 - "$exported" <<'PYTHON'
import sys
from icalendar import Calendar
with open(sys.argv[1], 'rb') as f:
    calendar = Calendar.from_ical(f.read())
for event in calendar.walk('VEVENT'):
    rule = event.get('RRULE')
    alarms = [str(a.decoded('TRIGGER')) for a in event.walk('VALARM')]
    print('|'.join([str(event.get('SUMMARY')), event.decoded('DTSTART').isoformat(),
                    rule.to_ical().decode() if rule else '', ','.join(alarms),
                    str(event.get('STATUS', '')), str(event.get('UID'))]))
PYTHON
)
uid='[0-9a-f]{16}@ternak'
expected_lines=(
    "^Налог\|2025-04-01\|\|-2 days, 0:00:00\|\|$uid$"
    "^Интернет; связь\|2025-04-05\|FREQ=MONTHLY\|-3 days, 0:00:00\|\|$uid$"
    "^8 марта\|2026-03-08\|FREQ=YEARLY\|0:00:00\|\|$uid$"
    "^Закрыто\|2025-04-10\|FREQ=MONTHLY\|-1 day, 0:00:00\|CANCELLED\|$uid$")
mapfile -t lines <<<"$read_back"
[[ ${#lines[@]} == "${#expected_lines[@]}" ]] || fail "python3-icalendar read: $read_back"
for i in "${!expected_lines[@]}"; do
    [[ ${lines[i]:-} =~ ${expected_lines[i]} ]] || fail "python3-icalendar read '${lines[i]:-}'"
done
[[ $(cut -d'|' -f6 <<<"$read_back" | sort -u | wc -l) == 4 ]] || fail "UIDs not unique: $read_back"

# The same export again gives the same UIDs; import gives the open events back as they were.
run --dir "$folder" export "$scratch/again.ics"
[[ $(grep UID "$scratch/again.ics") == "$(grep UID "$exported")" ]] || fail "UIDs changed"
folder=$scratch/round-trip
mkdir -p "$folder"
crlf "$header" >"$folder/ternak.dat"
run --dir "$folder" import "$exported"
expect 0 "imported 3, skipped 1, already there 0" "import of the export"
[[ $(events "$folder") == "$(events "$scratch/export" | grep -v -e Нет -e '^;')" ]] ||
    fail "round trip: $(events "$folder")"

# An export that cannot be written: status 1, no file.
folder=$scratch/export
before=$(fingerprint "$folder")
run --dir "$folder" export "$scratch/no-such-folder/x.ics"
expect_clean_failure "an unwritable export" \
    "Unable to create file \"$scratch/no-such-folder/x.ics\"" "$folder" "$before"

# "-" is standard input for import and standard output for export; no file named "-" appears.
folder=$scratch/standard
mkdir -p "$folder"
crlf "$header" >"$folder/ternak.dat"
(cd "$folder" && "$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir . import - \
    <"$calendar" >"$scratch/out" 2>"$scratch/err")
status=$? out=$(cat "$scratch/out") err=$(cat "$scratch/err")
expect 0 "imported 3, skipped 3, already there 0" "import from standard input"
[[ $(events "$folder" | wc -l) == 3 ]] || fail "import -: $(events "$folder")"
(cd "$folder" && "$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir . export - \
    >"$scratch/standard.ics" 2>"$scratch/err")
status=$?
[[ $status == 0 && ! -s $scratch/err ]] || fail "export -: status $status, $(cat "$scratch/err")"
[[ $(grep -c '^SUMMARY' "$scratch/standard.ics") == 3 ]] || fail "export -: $(cat "$scratch/standard.ics")"
[[ ! -e $folder/- ]] || fail "export - wrote a file named -"
# A file named "-" is still reached as ./-.
cp "$calendar" "$folder/-"
(cd "$folder" && "$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir . import ./- \
    >"$scratch/out" 2>"$scratch/err")
status=$? out=$(cat "$scratch/out") err=$(cat "$scratch/err")
expect 0 "imported 0, skipped 3, already there 3" "import ./-"

# A file larger than 256 MB is refused before it is read, from a file or standard input.
folder=$scratch/import
before=$(fingerprint "$folder")
huge=$scratch/huge.ics
printf 'BEGIN:VCALENDAR\r\n' >"$huge"
truncate -s 300M "$huge"
run --dir "$folder" import "$huge"
expect_clean_failure "a file of 300 MB" "\"$huge\" is larger than 256 MB" "$folder" "$before"
"$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir "$folder" import - <"$huge" \
    >"$scratch/out" 2>"$scratch/err"
status=$? out=$(cat "$scratch/out") err=$(cat "$scratch/err")
expect_clean_failure "standard input of 300 MB" "\"-\" is larger than 256 MB" "$folder" "$before"
rm -f "$huge"

# Components nested without end are refused, not handed to libical.
deep=$scratch/deep.ics
{ printf 'BEGIN:VCALENDAR\r\n'; yes 'BEGIN:VEVENT' | head -n 300000; } >"$deep"
run --dir "$folder" import "$deep"
expect_clean_failure "300,000 nested events" \
    "\"$deep\" nests its components deeper than 64 levels" "$folder" "$before"

# Export never writes over the folder's own files, however the path is spelled.
folder=$scratch/export
ln -sf "$folder/ternak.dat" "$scratch/link.ics"
ln -f "$folder/ternak.dat" "$scratch/hard.ics"
touch "$folder/ternak.lock"
lock_before=$(stat -c '%i %s' "$folder/ternak.lock")
before=$(fingerprint "$folder")
for target in "$folder/ternak.dat" "$folder/./ternak.dat" "$scratch/link.ics" \
    "$folder/ternak.ini" "$folder/ternak.lock" "$folder/ternak.sync"; do
    run --dir "$folder" export "$target"
    expect_clean_failure "export onto $target" \
        "\"$target\" is one of the folder's own files" "$folder" "$before"
done
run --dir "$folder" export "$scratch/hard.ics"
expect_clean_failure "export onto a hard link" \
    "\"$scratch/hard.ics\" is one of the folder's own files" "$folder" "$before"
(cd "$folder" && "$cli" --today 2025-03-15 --date-format dd.MM.yyyy --dir . export ternak.dat \
    >"$scratch/out" 2>"$scratch/err")
status=$? out=$(cat "$scratch/out") err=$(cat "$scratch/err")
expect_clean_failure "export onto ternak.dat by its bare name" \
    "\"ternak.dat\" is one of the folder's own files" "$folder" "$before"
[[ $(stat -c '%i %s' "$folder/ternak.lock") == "$lock_before" ]] || fail "export replaced the lock file"

# A lead above 24,855 days: the alarm still rings that many days before, and reads back.
folder=$scratch/far-lead
mkdir -p "$folder"
crlf "$header" '1;4;2099;30000;Далеко;01.04.2099;Да' >"$folder/ternak.dat"
run --dir "$folder" export "$scratch/far.ics"
grep -q '^TRIGGER:-P30000D' "$scratch/far.ics" || fail "lead 30000: $(grep TRIGGER "$scratch/far.ics")"
crlf "$header" >"$folder/ternak.dat"
run --dir "$folder" import "$scratch/far.ics"
[[ $(events "$folder") == '1;4;2099;30000;Далеко;01.04.2099;Да' ]] || fail "lead 30000 read back: $(events "$folder")"

finish
