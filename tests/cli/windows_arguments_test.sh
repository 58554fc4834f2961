#!/usr/bin/env bash
# ternak-cli.exe under Wine takes an argument as typed, also what the ANSI code page (1251 here)
# lacks, such as Ω.
set -uo pipefail

wine=$1
cli=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
"$wine" "$cli" --dir . --today 2025-03-15 --date-format dd.MM.yyyy add --day 5 "Тест Ω ё" || exit 1
grep -q '"Тест Ω ё"' ternak.dat || { echo "FAIL: ternak.dat holds: $(cat ternak.dat)" >&2; exit 1; }
