#!/usr/bin/env bash
# Start-up as the user sees it: the real program started STARTS times (10 unless given) on a
# virtual 1024x768 X screen by the window watcher, which notes when each window is mapped.
# For each start: launch -> splash mapped, launch -> board (the full-screen window) mapped for
# good, the time in between with neither on the screen, how often the full-screen window was
# mapped (the watcher stays 2 s after the first, to see it unmapped and mapped again), and the
# program's resident memory then; then the median, least and most.
# The rounds: the program with everything it has beside it when installed (the recorded
# voice's Opus pack, the stroke and book files); with the raw pack of plain samples instead
# when RAW_PACK names one; and without the recorded voice's pack.
#   [RAW_PACK=voice-raw/voice.pack] startup_bench.sh PROGRAM WATCHER [STARTS]
set -u
E2E_NAME=startup_bench
. "$(dirname "$0")/../tests/e2e/lib.sh"

# starts ROUND: STARTS starts, their figures in E2E_WORK/results-ROUND.
starts() {
    local i round=$1
    read -r w h < <(xdotool getdisplaygeometry)
    cd "$E2E_DIR" || exit 1
    for ((i = 1; i <= STARTS; i++)); do
        "$WATCHER" 20 2000 ./kivola >"$E2E_WORK/start$i.log" 2>/dev/null
        awk -v W="$w" -v H="$h" -v n="$i" '
            $2 == "map" && $4 == "400x300" && splash == "" { splash = $1 }
            $2 == "unmap" && $4 == "400x300" && gone == "" { gone = $1 }
            $2 == "map" && $4 == W "x" H { board = $1; maps++ }
            $2 == "rss" { rss = $3 / 1024 }
            END {
                bare = (gone != "" && board != "" && gone + 0 < board + 0) ? board - gone : 0
                printf "%d %s %s %.1f %d %.1f\n", n, splash, board, bare, maps, rss
            }' "$E2E_WORK/start$i.log" >>"$E2E_WORK/results-$round"
    done
}

rounds() {
    starts voice || return 1
    mv "$E2E_DIR/voice.pack" "$E2E_WORK/voice.pack.away" 2>/dev/null
    if [ -n "${RAW_PACK:-}" ] && [ -f "$RAW_PACK" ]; then
        cp "$RAW_PACK" "$E2E_DIR/voice.pack"
        starts raw || return 1
        rm -f "$E2E_DIR/voice.pack"
    fi
    starts novoice
}

e2e_dispatch "$@"

PROGRAM="${1:?usage: $0 PROGRAM WATCHER [STARTS]}"
WATCHER="$(realpath "${2:?usage: $0 PROGRAM WATCHER [STARTS]}")"
STARTS="${3:-10}"
# The rounds run in the program's folder: the raw pack is named from anywhere.
if [ -n "${RAW_PACK:-}" ]; then
    RAW_PACK="$(realpath "$RAW_PACK")"
fi
export WATCHER STARTS RAW_PACK
e2e_need_tools
e2e_prepare "$PROGRAM"
for companion in voice.pack 笔顺.dat 课本.dat; do
    [ -f "$(dirname "$PROGRAM")/$companion" ] && cp "$(dirname "$PROGRAM")/$companion" "$E2E_DIR/"
done
if [ ! -f "$E2E_DIR/voice.pack" ]; then
    echo "no voice.pack beside $PROGRAM: both rounds are without the recorded voice"
fi
E2E_TIMEOUT=$((STARTS * 75)) e2e_under_x rounds || { echo "the starts failed"; exit 1; }

summary() {
    sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "-"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %.1f, least %.1f, most %.1f\n", m, v[1], v[NR] }'
}
for round in voice raw novoice; do
    results="$E2E_WORK/results-$round"
    [ -f "$results" ] || continue
    if [ "$round" = voice ]; then
        echo "start-up of the real program with the recorded voice, $STARTS starts (milliseconds after launch):"
    elif [ "$round" = raw ]; then
        echo "the same with the raw pack of plain samples:"
    else
        echo "the same without the recorded voice's pack:"
    fi
    printf '%6s %14s %14s %14s %12s %14s\n' start "splash mapped" "board mapped" "nothing shown" "board maps" "memory (MiB)"
    while read -r n splash board bare maps rss; do
        printf '%6s %14s %14s %14s %12s %14s\n' "$n" "$splash" "$board" "$bare" "$maps" "$rss"
    done <"$results"
    echo "splash mapped:  $(awk '{ print $2 }' "$results" | summary)"
    echo "board mapped:   $(awk '{ print $3 }' "$results" | summary)"
    echo "nothing shown:  $(awk '{ print $4 }' "$results" | summary)"
    echo "memory (MiB):   $(awk '{ print $6 }' "$results" | summary)"
done
echo "(load average while measured: $(cut -d' ' -f1-3 /proc/loadavg))"
