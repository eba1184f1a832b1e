#!/usr/bin/env bash
# Start-up as the user sees it: the real program started STARTS times (10 unless given) on a
# virtual 1024x768 X screen by the window watcher, which notes when each window is mapped.
# For each start: launch -> splash mapped, launch -> board (the full-screen window) mapped for
# good, the time in between with neither on the screen, and how often the full-screen window
# was mapped (the watcher stays 2 s after the first, to see it unmapped and mapped again);
# then the median, least and most.
#   startup_bench.sh PROGRAM WATCHER [STARTS]
set -u
E2E_NAME=startup_bench
. "$(dirname "$0")/../tests/e2e/lib.sh"

starts() {
    local i
    read -r w h < <(xdotool getdisplaygeometry)
    cd "$E2E_DIR" || exit 1
    for ((i = 1; i <= STARTS; i++)); do
        "$WATCHER" 20 2000 ./kivola >"$E2E_WORK/start$i.log" 2>/dev/null
        awk -v W="$w" -v H="$h" -v n="$i" '
            $2 == "map" && $4 == "400x300" && splash == "" { splash = $1 }
            $2 == "unmap" && $4 == "400x300" && gone == "" { gone = $1 }
            $2 == "map" && $4 == W "x" H { board = $1; maps++ }
            END {
                bare = (gone != "" && board != "" && gone + 0 < board + 0) ? board - gone : 0
                printf "%d %s %s %.1f %d\n", n, splash, board, bare, maps
            }' "$E2E_WORK/start$i.log" >>"$E2E_WORK/results"
    done
}

e2e_dispatch "$@"

PROGRAM="${1:?usage: $0 PROGRAM WATCHER [STARTS]}"
WATCHER="$(realpath "${2:?usage: $0 PROGRAM WATCHER [STARTS]}")"
STARTS="${3:-10}"
export WATCHER STARTS
e2e_need_tools
e2e_prepare "$PROGRAM"
E2E_TIMEOUT=$((STARTS * 25)) e2e_under_x starts || { echo "the starts failed"; exit 1; }

echo "start-up of the real program, $STARTS starts (milliseconds after launch):"
printf '%6s %14s %14s %14s %12s\n' start "splash mapped" "board mapped" "nothing shown" "board maps"
while read -r n splash board bare maps; do
    printf '%6s %14s %14s %14s %12s\n' "$n" "$splash" "$board" "$bare" "$maps"
done <"$E2E_WORK/results"
summary() {
    sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "-"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %.1f, least %.1f, most %.1f\n", m, v[1], v[NR] }'
}
echo "splash mapped:  $(awk '{ print $2 }' "$E2E_WORK/results" | summary)"
echo "board mapped:   $(awk '{ print $3 }' "$E2E_WORK/results" | summary)"
echo "nothing shown:  $(awk '{ print $4 }' "$E2E_WORK/results" | summary)"
echo "(load average while measured: $(cut -d' ' -f1-3 /proc/loadavg))"
