#!/usr/bin/env bash
# man_page.sh TERNAK_CLI OUTPUT: the manual page of ternak-cli, written from its own usage text
# and version, gzipped as Debian keeps manual pages.
set -euo pipefail

cli=$1
output=$2
version=$("$cli" --version | awk '{ print $2 }')

# roff takes a leading dot or quote as a request and a backslash as an escape.
escape() {
    sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/" -e 's/-/\\-/g'
}

{
    printf '.TH TERNAK-CLI 1 "" "ternak %s" "User Commands"\n' "$version"
    printf '.SH NAME\nternak\\-cli \\- the reminder table and settings of ternak from the command line\n'
    printf '.SH SYNOPSIS\n.nf\n'
    "$cli" --help | sed -n '/^usage:/,/^$/p' | sed -e 's/^usage: //' -e 's/^ *//' -e '/^$/d' | escape
    printf '.fi\n.SH DESCRIPTION\n'
    printf 'ternak draws the reminders that are due onto the desktop wallpaper. ternak\\-cli works on\n'
    printf 'the same settings (ternak.ini) and events (ternak.dat) as the window program: it lists and\n'
    printf 'changes the events, prints the settings and draws the wallpaper. Commands that change the\n'
    printf 'files hold the folder'"'"'s lock (ternak.lock), so that commands run at once lose nothing.\n'
    printf '.SH COMMANDS\n'
    "$cli" --help | sed -n '/^commands:/,/^$/p' | sed -e '1d' -e '/^$/d' | while IFS= read -r line; do
        line=${line#  }
        printf '.TP\n.B %s\n%s\n' "$(escape <<<"${line%%  *}")" \
            "$(sed -e 's/^ *//' <<<"${line#*  }" | escape)"
    done
    printf '.SH BACKENDS\n'
    "$cli" --help | sed -n '/^backends/,/^$/p' | sed -e '/^$/d' -e 's/^ *//' | escape
    printf '.SH EXIT STATUS\n'
    # "  N  text" starts the entry of status N; a line indented further goes on with it.
    "$cli" --help | sed -n '/^exit status:/,$p' | sed -e '1d' -e '/^$/d' | while IFS= read -r line; do
        if [[ $line =~ ^\ \ ([0-9])\ \ (.*)$ ]]; then
            printf '.TP\n.B %s\n' "${BASH_REMATCH[1]}"
            line=${BASH_REMATCH[2]}
        fi
        sed -e 's/^ *//' <<<"$line" | escape
    done
} | gzip -9n >"$output"
