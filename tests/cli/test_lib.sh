# Shared by the ternak-cli end-to-end scripts: a scratch folder, failure counting, running the
# tool. Source it after setting `cli`; run `finish` last.

scratch=$(mktemp -d)
cleanup_steps=('rm -rf "$scratch"')
trap 'for step in "${cleanup_steps[@]}"; do eval "$step"; done' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run ARGS...: ternak-cli with the reference date and format; sets status, out and err.
run() {
    "$cli" --today 2025-03-15 --date-format dd.MM.yyyy "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

# Lines ended by CR LF, as the program's files have them.
crlf() {
    printf '%s\r\n' "$@"
}

finish() {
    exit $((failures > 0))
}
