#!/usr/bin/env bash
# The real program with its recorded voice beside it, heard at a private PulseAudio server as
# a new user would hear it: a click on each character of the greeting and of lesson 3 plays
# the recording of the syllable shown above it, whole. Prints the program's resident memory.
set -u
. "$(dirname "$0")/lib.sh"

GREETING="bao3 bao3 ai4 xue2 xi2 ba4 ma1 hao3 kai1 xin1"
LESSON3="ye2 nai3 ba4 ma1 er2 nv3 shu1 bo2 gu1 yi2"

# The ten character cells of the board: 120x120 from 55,167, 140 apart, two rows 170 apart.
click_cells() {
    local i
    for ((i = 0; i < 10; i++)); do
        e2e_click $((115 + 140 * (i % 5))) $((227 + 170 * (i / 5)))
        sleep 1.2
    done
}

listen() {
    e2e_start
    e2e_wait_board
    sleep 1
    echo "resident memory after start-up: $(awk '/VmRSS/ { print $2, $3 }' "/proc/$E2E_PID/status")" >&2
    click_cells
    e2e_lesson_button 3
    sleep 1
    e2e_move 400 580
    sleep 1
    click_cells
    echo "resident memory after 20 clicks: $(awk '/VmRSS/ { print $2, $3 }' "/proc/$E2E_PID/status")" >&2
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
for tool in pulseaudio parec python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing: skipped"; exit $E2E_SKIP; }
done
pack="${KIVOLA_BIN_DIR:-}/voice.pack"
[ -f "$pack" ] || { echo "no voice.pack at $pack"; exit 1; }
e2e_prepare
cp "$pack" "$E2E_DIR/"
# The normal rate: what is heard is the recording itself.
printf '[语音设置]\r\n朗读语速=0\r\n' | iconv -f UTF-8 -t GBK >"$E2E_DIR/USERdat.ini"

pulse="$E2E_WORK/pulse"
mkdir -p "$pulse"
XDG_RUNTIME_DIR="$pulse" HOME="$pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disable-shm=yes -L "module-null-sink sink_name=k rate=22050 channels=1" \
    -L "module-native-protocol-unix socket=$pulse/pa.sock auth-anonymous=1" >"$pulse/log" 2>&1 &
pulse_pid=$!
e2e_on_exit "kill $pulse_pid"
for ((i = 0; i < 100; i++)); do
    [ -S "$pulse/pa.sock" ] && break
    sleep 0.1
done
export PULSE_SERVER="unix:$pulse/pa.sock"
parec -d k.monitor --raw --format=s16le --rate=22050 --channels=1 >"$E2E_WORK/heard.raw" &
recorder=$!
e2e_on_exit "kill $recorder"
sleep 0.5

E2E_TIMEOUT=120 e2e_under_x listen || exit 1
sleep 0.5
kill "$recorder"

python3 - "$E2E_WORK/heard.raw" "$E2E_DIR/voice.pack" $GREETING $LESSON3 <<'PYEOF'
import array, math, struct, sys

heard = array.array("h", open(sys.argv[1], "rb").read())
data = open(sys.argv[2], "rb").read()
count = struct.unpack_from("<I", data, 8)[0]
pack = {}
for k in range(count):
    name, offset, n, _ = struct.unpack_from("<8sIII", data, 24 + 20 * k)
    pack[name.rstrip(b"\0").decode()] = array.array("h", data[offset:offset + 2 * n])
expected = sys.argv[3:]

LOUD, GAP = 800, 22050 // 4
sounds = []
for i, s in enumerate(heard):
    if abs(s) > LOUD:
        if not sounds or i - sounds[-1][1] > GAP:
            sounds.append([i, i])
        sounds[-1][1] = i

def first_loud(pcm):
    return next(i for i, s in enumerate(pcm) if abs(s) > LOUD)

def correlation(model, at):
    best = 0
    for lag in range(-8, 9):
        shift = at - first_loud(model) + lag
        total = a = b = 0.0
        for i in range(0, len(model), 2):
            j = i + shift
            y = heard[j] if 0 <= j < len(heard) else 0
            total += model[i] * y
            a += model[i] * model[i]
            b += y * y
        best = max(best, total / math.sqrt(a * b + 1))
    return best

print(f"{len(sounds)} sounds heard for {len(expected)} clicks")
failed = len(sounds) != len(expected)
for (start, end), syllable in zip(sounds, expected):
    model = pack[syllable]
    c = correlation(model, start)
    ratio = (end - start) / (len(model) - first_loud(model))
    ok = c > 0.9 and 0.8 < ratio < 1.05
    failed |= not ok
    print(f"{syllable}: correlation {c:.3f}, length {ratio:.2f} of the recording {'' if ok else 'WRONG'}")
sys.exit(1 if failed else 0)
PYEOF
