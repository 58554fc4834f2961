#!/usr/bin/env bash
# Runs a command against a private Xvfb server: DISPLAY names the server, which is gone again
# when the command ends. Exits with the command's status.
set -uo pipefail

if ! command -v Xvfb >/dev/null; then
    echo "run_with_xvfb.sh: Xvfb is not installed" >&2
    exit 1
fi

scratch=$(mktemp -d)
server=
cleanup() {
    if [[ -n $server ]]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap "exit 143" INT TERM HUP

# Xvfb writes the display number to -displayfd once it accepts connections, and exits at once
# when the number is taken, which ends the read with nothing. -noreset: by default the server
# resets when its last client leaves and refuses whoever connects meanwhile, such as a window
# manager started just after a test ended the notification area.
mkfifo "$scratch/ready"
for ((number = 90; number < 190; number++)); do
    [[ -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -maxclients 512 -noreset -displayfd 3 \
        3>"$scratch/ready" 2>"$scratch/log" &
    server=$!
    if read -r -t 30 started <"$scratch/ready" && [[ $started == "$number" ]]; then
        break
    fi
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
done
if [[ -z $server ]]; then
    echo "run_with_xvfb.sh: Xvfb did not start" >&2
    cat "$scratch/log" >&2
    exit 1
fi

DISPLAY=":$number" "$@"
