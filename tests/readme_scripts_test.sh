#!/usr/bin/env bash
# readme_scripts_test.sh SOURCE_DIR: every script the README or a script's usage line tells the
# user to run can be run as written: it exists, is executable and names its interpreter.
set -uo pipefail
source_dir=$1
cd "$source_dir" || exit 1

named=$(
    {
        grep -oE '(\./)?(scripts|bench|tests)/[A-Za-z0-9_./-]+\.sh' README.md
        grep -hE '^#' scripts/*.sh bench/*.sh | grep -oE '\./(scripts|bench|tests)/[A-Za-z0-9_./-]+\.sh'
    } | sed 's|^\./||' | sort -u
)
if [[ -z $named ]]; then
    echo "no script named in README.md" >&2
    exit 1
fi

status=0
while read -r script; do
    if [[ ! -f $script ]]; then
        echo "$script: named but missing" >&2
        status=1
    elif [[ ! -x $script ]]; then
        echo "$script: not executable" >&2
        status=1
    elif [[ $(head -c 2 "$script") != '#!' ]]; then
        echo "$script: no #! line" >&2
        status=1
    fi
done <<<"$named"
exit $status
