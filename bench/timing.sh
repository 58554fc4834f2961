# Shared by the benchmark scripts that time whole commands, each once per round.

# Microseconds one run of a command takes.
run_us() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

# Milliseconds of the median of the times given in microseconds.
median_ms() {
    median "$@" | awk '{printf "%.1f", $1 / 1000}'
}

# Kilobytes of the most memory one run of a command held resident (GNU time's maximum resident
# set size).
peak_kb() {
    /usr/bin/time -f %M -o /dev/stdout "$@" 2>/dev/null | tail -n 1
}

# The median of the numbers given.
median() {
    printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"
}
