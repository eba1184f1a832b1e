#!/usr/bin/env bash
# The listening tests on a busy machine: two busy loops (one per core of a small machine)
# run beside each command given, and every command must pass as it does on an idle one.
# The loops are started here and killed when the script ends, however it ends.
#   voice_loaded.sh COMMAND [ARGS...] [-- COMMAND [ARGS...]]...
# A command that skips (exit code 77) does not fail the run; when all skip, the run skips.
set -u

HOG_PIDS=()
stop_hogs() {
    local pid
    for pid in "${HOG_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${HOG_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    HOG_PIDS=()
}
trap stop_hogs EXIT

start_hogs() {
    local i
    for ((i = 0; i < 2; i++)); do
        bash -c 'while :; do :; done' &
        HOG_PIDS+=("$!")
    done
}

ran=0
skipped=0
failed=0
run() {
    [ "$#" -gt 0 ] || return 0
    echo "=== with two busy loops beside it: $*"
    start_hogs
    "$@"
    local code=$?
    stop_hogs
    if [ "$code" -eq 77 ]; then
        skipped=$((skipped + 1))
    elif [ "$code" -ne 0 ]; then
        echo "=== failed (exit code $code): $*"
        failed=$((failed + 1))
    fi
    ran=$((ran + 1))
}

command=()
for arg in "$@"; do
    if [ "$arg" = "--" ]; then
        run "${command[@]}"
        command=()
    else
        command+=("$arg")
    fi
done
run "${command[@]}"

[ "$failed" -eq 0 ] || exit 1
[ "$ran" -gt 0 ] && [ "$skipped" -eq "$ran" ] && exit 77
exit 0
