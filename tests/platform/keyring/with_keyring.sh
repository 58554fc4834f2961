#!/usr/bin/env bash
# with_keyring.sh COMMAND [ARGS]: runs the command on a session bus of its own, with GNOME's
# keyring as the Secret Service and its default keyring made and unlocked in a scratch home.
set -euo pipefail

if [[ -z ${TERNAK_KEYRING_BUS:-} ]]; then
    exec env TERNAK_KEYRING_BUS=1 dbus-run-session -- "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'unlock' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$@"
