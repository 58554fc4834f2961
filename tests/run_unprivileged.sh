#!/usr/bin/env bash
# run_unprivileged.sh PROGRAM ARGS...: runs a GoogleTest program where file permissions bind:
# under root as the unprivileged user 65534, with a scratch folder of its own under /tmp; under
# any other user as that user. Its tests fail rather than skip where permissions do not bind, and
# a filter that selects no test fails too.
set -euo pipefail
export TERNAK_REQUIRE_PERMISSIONS=1

program=$1
if ! "$@" --gtest_list_tests | grep -q '^  '; then
    echo "no test of $program selected by: ${*:2}" >&2
    exit 1
fi
if [[ $(id -u) -ne 0 ]]; then
    exec "$@"
fi

nobody=65534
as_nobody=(setpriv --reuid=$nobody --regid=$nobody --clear-groups)
# The program runs as a copy in a scratch folder of that user's: the build tree may lie where
# the user cannot reach it (a checkout under /root, a umask of 077).
scratch=$(mktemp -d -p /tmp ternak-unprivileged.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
install -m 0755 "$program" "$scratch/$(basename "$program")"
chown -R "$nobody:$nobody" "$scratch"
chmod 0755 "$scratch"
TMPDIR=$scratch/tmp "${as_nobody[@]}" "$scratch/$(basename "$program")" "${@:2}"
