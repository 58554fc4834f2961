#!/usr/bin/env bash
# ternak-cli.exe has no calendars: import and export say so, fail, and write nothing.
set -uo pipefail

wine=$1
cli=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
printf 'BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n' >in.ics
failures=0
for command in import export; do
    "$wine" "$cli" --dir . "$command" in.ics >out 2>err
    status=$?
    message="import and export are not available in this build of ternak-cli"
    if [[ $status != 1 || -s out || $(tr -d '\r' <err) != "$message" ]]; then
        echo "FAIL: $command ended $status, said: $(cat err)" >&2
        failures=$((failures + 1))
    fi
done
[[ $(ls) == $'err\nin.ics\nout' ]] || { echo "FAIL: the folder holds: $(ls)" >&2; failures=$((failures + 1)); }
exit $((failures > 0))
