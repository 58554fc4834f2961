#!/usr/bin/env bash
# Runs a GoogleTest program under Wine: run_gtest_under_wine.sh WINE64 PROGRAM [ARGS...]
#
# On a loaded machine wine64 has, rarely, ended with a failure status within some 10 ms, before the
# program's first line: no test had run. Such a start is reported with its status and made once
# more, with Wine's error messages on, so that a second failure shows its cause. GoogleTest writes
# its first lines and flushes them before any test starts, so a program that wrote anything has
# run tests, and its status stands as it is.
wine=$1
shift
if [[ " $* " == *" --gtest_list_tests "* ]]; then
    exec "$wine" "$@" # the list CTest reads must stay as the program writes it
fi

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$wine" "$@" > >(tee "$output") 2> >(tee -a "$output" >&2)
status=$?
wait # the two copies to the test's own output
if [[ $status -ne 0 && ! -s $output ]]; then
    echo "wine64 ended with status $status before the program wrote anything; starting it once more" >&2
    WINEDEBUG=err+all "$wine" "$@"
    status=$?
fi
exit "$status"
