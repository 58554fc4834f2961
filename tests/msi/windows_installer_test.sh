#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own: installed, the installed ternak-cli.exe
# keeps its files in %APPDATA%\ternak, start at login only when asked for, and uninstalling takes
# away all it put there but the user's files.
set -uo pipefail

wine=$1
window_program=$2
cli_program=$3
msi=${4:-}
[[ -n $msi ]] || { echo "wixl was not found: the build made no installer"; exit 77; }

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No menu entries for the desktop this runs on, no offers of Gecko and Mono.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
wineserver=$(dirname "$wine")/wineserver
trap '"$wineserver" -k >/dev/null 2>&1; rm -rf "$work"' EXIT
cd "$work" || exit 1
"$wine" wineboot -i >/dev/null 2>&1 || { echo "FAIL: the Wine prefix could not be made" >&2; exit 1; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

package=$(windows_path "$msi")
program_files="$WINEPREFIX/drive_c/Program Files/ternak"
installed_cli='C:\Program Files\ternak\ternak-cli.exe'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
user_files=$(unix_path "$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\ternak")
[[ $user_files == "$WINEPREFIX"/* ]] || { echo "FAIL: %APPDATA% is $user_files" >&2; exit 1; }
# The Start menu of all users, or, where Wine's installer puts it, the user's own.
shortcuts=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ternak.lnk"
    "$(dirname "$user_files")/Microsoft/Windows/Start Menu/Programs/ternak.lnk")

autostart_value() { "$wine" reg query "$run_key" /v ternak 2>/dev/null | tr -d '\r' | grep ternak; }

check_installed() {
    cmp -s "$program_files/ternak.exe" "$window_program" || fail "ternak.exe is not the built one"
    cmp -s "$program_files/ternak-cli.exe" "$cli_program" || fail "ternak-cli.exe is not the built one"
    # One shortcut, which leads to the window program.
    local found=()
    for shortcut in "${shortcuts[@]}"; do
        [[ -f $shortcut ]] && found+=("$shortcut")
    done
    ((${#found[@]} == 1)) || fail "Start menu shortcuts: ${found[*]}"
    grep -aqF 'C:\Program Files\ternak\ternak.exe' "${found[@]}" /dev/null ||
        fail "the shortcut does not lead to ternak.exe"
}

check_uninstalled() {
    [[ ! -e $program_files ]] || fail "left under Program Files: $(ls -A "$program_files")"
    for shortcut in "${shortcuts[@]}"; do
        [[ ! -e $shortcut ]] || fail "the Start menu shortcut is left: $shortcut"
    done
    [[ -z $(autostart_value) ]] || fail "the start at login is left: $(autostart_value)"
}

# Installed plainly: the programs, the shortcut, no start at login.
"$wine" msiexec /i "$package" /qn || fail "msiexec /i ended $?"
check_installed
[[ -z $(autostart_value) ]] || fail "start at login without AUTOSTART: $(autostart_value)"

# The installed ternak-cli.exe, started from elsewhere, writes into %APPDATA%\ternak only, the
# composed picture too.
"$wine" "$installed_cli" save || fail "save ended $?"
for file in ternak.ini ternak.dat; do
    [[ -s $user_files/$file ]] || fail "save wrote no $file in %APPDATA%\\ternak"
done
"$(dirname "$0")/../../scripts/solid_bmp.sh" wall.bmp 300 200
printf '%s\r\n' "[Настройки]" "Имя файла=$(windows_path "$work/wall.bmp")" >"$user_files/ternak.ini"
"$wine" "$installed_cli" add --day 1 --month 1 Anniversary >/dev/null || fail "add ended $?"
"$wine" "$installed_cli" update --no-install >/dev/null || fail "update ended $?"
[[ -s $user_files/rs.bmp ]] || fail "update wrote no rs.bmp in %APPDATA%\\ternak"
[[ $(ls -A "$program_files") == $'ternak-cli.exe\nternak.exe\nzoneinfo' ]] ||
    fail "written beside the programs: $(ls -A "$program_files")"
# The zone files came along: a time Outlook gives in Moscow's Windows zone name lands on the
# local day (UTC here), 01:30 on the 15th being the 14th.
printf '%s\r\n' 'BEGIN:VCALENDAR' 'VERSION:2.0' 'PRODID:-//test//test//EN' 'BEGIN:VEVENT' \
    'UID:1@test' 'DTSTART;TZID=Russian Standard Time:20270315T013000' 'SUMMARY:Meeting' \
    'END:VEVENT' 'END:VCALENDAR' >"$user_files/meeting.ics"
TZ=UTC "$wine" "$installed_cli" import "$(windows_path "$user_files/meeting.ics")" >/dev/null ||
    fail "import ended $?"
rm "$user_files/meeting.ics"
"$wine" "$installed_cli" list | grep -qE '^[0-9]+ +14 +3 +2027 .*Meeting' ||
    fail "the installed copy read the zone wrongly: $("$wine" "$installed_cli" list)"
[[ $(ls -A "$work") == $'prefix\nwall.bmp' ]] || fail "written in the working folder: $(ls -A "$work")"
saved=$(cd "$user_files" && md5sum ternak.ini ternak.dat rs.bmp)

"$wine" msiexec /x "$package" /qn || fail "msiexec /x ended $?"
check_uninstalled
[[ $(cd "$user_files" && md5sum ternak.ini ternak.dat rs.bmp) == "$saved" ]] ||
    fail "the user's files changed on uninstalling"

# With AUTOSTART=1: the same entry ternak-cli.exe reads, naming the installed window program; the
# reinstalled programs find the user's events again.
"$wine" msiexec /i "$package" /qn AUTOSTART=1 || fail "msiexec /i AUTOSTART=1 ended $?"
check_installed
[[ $(autostart_value) == *'"C:\Program Files\ternak\ternak.exe"' ]] ||
    fail "start at login: $(autostart_value)"
[[ $("$wine" "$installed_cli" autostart status | tr -d '\r') == on ]] ||
    fail "ternak-cli.exe does not see the start at login"
"$wine" "$installed_cli" list | grep -q Anniversary || fail "the reinstalled program lost the events"

"$wine" msiexec /x "$package" /qn || fail "msiexec /x after AUTOSTART=1 ended $?"
check_uninstalled
[[ $(cd "$user_files" && md5sum ternak.ini ternak.dat rs.bmp) == "$saved" ]] ||
    fail "the user's files changed on the second uninstall"

exit $((failures > 0))
