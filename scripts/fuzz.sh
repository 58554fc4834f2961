#!/usr/bin/env bash
# fuzz.sh [SECONDS | --runs N] [TARGET...]: builds the libFuzzer targets of fuzz/ with Clang in
# build/fuzz and runs each (or each TARGET) from its seed corpus, for SECONDS each (default 20)
# or for N executions each. New inputs go to a scratch copy of the corpus, never to fuzz/corpus.
# Fails on the first target that finds anything; its input stays in build/fuzz/findings/TARGET/,
# the output of every run in build/fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=20)
case "${1:-}" in
--runs)
    limit=(-runs="${2:?--runs needs a count}")
    shift 2
    ;;
[0-9]*)
    limit=(-max_total_time="$1")
    shift
    ;;
esac
targets=("$@")
((${#targets[@]} > 0)) ||
    targets=(fuzz_date_text fuzz_integer fuzz_boolean fuzz_event_file fuzz_ini fuzz_picture
        fuzz_calendar_text fuzz_multistatus)

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTERNAK_BUILD_FUZZERS=ON -DTERNAK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A decoder sizes a picture by its header, so a few bytes may rightly ask for up to 3 GB. Beyond
# 256 MB malloc gives nothing, as on a machine short of memory, instead of filling the RSS limit.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=256

summary=()
for target in "${targets[@]}"; do
    corpus=$scratch/$target
    findings=$build/findings/$target
    log=$build/logs/$target.log
    mkdir -p "$corpus" "$findings" "$build/logs"
    cp fuzz/corpus/"$target"/* "$corpus"/
    echo "== $target (${limit[*]})"
    start=$(date +%s)
    status=0
    "$build/bin/$target" "${limit[@]}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || status=$?
    seconds=$(($(date +%s) - start))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
    summary+=("$(printf '%-16s %12s runs %6ss %8s exec/s  %s' \
        "$target" "${runs:-?}" "$seconds" "${rate:-?}" "${coverage:-no coverage line}")")
    if ((status != 0)); then
        tail -n 60 "$log"
        echo "$target found a fault (exit status $status): input in $findings/, output in $log" >&2
        printf '%s\n' "${summary[@]}"
        exit 1
    fi
done
printf '%s\n' "${summary[@]}"
