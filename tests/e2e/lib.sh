# shellcheck shell=bash
# Shared pieces of the whole-program tests and of scripts/screenshot.sh: the real program
# (or a test build of it) runs from a copy of its directory on a virtual 1024x768 X screen
# and is driven with xdotool.
#
# A script sources this file, defines the functions that run on the virtual screen, then
# calls e2e_dispatch "$@". Its first run (outside X) checks the tools, copies the program
# with e2e_prepare and calls e2e_under_x FUNCTION ARGS...; that starts the script once more
# under xvfb-run, where e2e_dispatch calls FUNCTION ARGS... and exits with its code.
#
# Environment: KIVOLA_BIN_DIR, the program's directory (build/bin); KIVOLA_E2E_OUT, where
# pictures are kept (a failure screenshot NAME-failure.png and whatever a test keeps for a
# look), by default ${TMPDIR:-/tmp}/kivola-e2e.

E2E_SCRIPT="$(realpath "$0")"
E2E_NAME="${E2E_NAME:-$(basename "$0" .sh)}"
E2E_SCREEN="${E2E_SCREEN:-1024x768}"
KIVOLA_E2E_OUT="${KIVOLA_E2E_OUT:-${TMPDIR:-/tmp}/kivola-e2e}"
export E2E_NAME E2E_SCREEN KIVOLA_E2E_OUT

readonly E2E_SKIP=77

e2e_say() { echo "$E2E_NAME: $*" >&2; }

# ---------------------------------------------------------------------------------------
# Outside X

# Skips the test (77) when the virtual screen or the pointer tool is missing.
e2e_need_tools() {
    local tool
    for tool in xvfb-run xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is missing: skipped"
            exit $E2E_SKIP
        fi
    done
}

# Commands run when the script ends, last added first.
E2E_CLEANUP=()
e2e_on_exit() { E2E_CLEANUP=("$1" "${E2E_CLEANUP[@]}"); }
e2e_cleanup() {
    local command
    for command in "${E2E_CLEANUP[@]}"; do
        eval "$command" 2>/dev/null || true
    done
}
trap e2e_cleanup EXIT

# e2e_prepare [PROGRAM]: a temporary E2E_WORK, removed at the end, with the program copied
# as E2E_DIR/kivola (PROGRAM, by default KIVOLA_BIN_DIR/kivola) beside a copy of the
# character database. No settings file is there unless the test writes one.
e2e_prepare() {
    local program="${1:-${KIVOLA_BIN_DIR:-}/kivola}"
    if [ ! -x "$program" ]; then
        echo "no program at $program"
        exit 1
    fi
    E2E_WORK="$(mktemp -d)"
    e2e_on_exit 'rm -rf "$E2E_WORK"'
    E2E_DIR="$E2E_WORK/program"
    mkdir "$E2E_DIR"
    cp "$program" "$E2E_DIR/kivola"
    local database
    database="$(dirname "$program")/汉字库.db"
    [ -f "$database" ] || database="${KIVOLA_BIN_DIR:-}/汉字库.db"
    if [ -f "$database" ]; then
        cp "$database" "$E2E_DIR/"
    fi
    mkdir -p "$KIVOLA_E2E_OUT"
    rm -f "$KIVOLA_E2E_OUT/$E2E_NAME"-*.png
    export E2E_WORK E2E_DIR
}

# e2e_under_x FUNCTION ARGS...: FUNCTION of this script on a fresh virtual screen; returns
# its code (124 when it ran out of time). The search for a free display starts at a random
# number: xvfb-run does not wait for the server it stops, so the display a test has just
# left, or one that a test running beside this one takes, may not be free yet. E2E_XVFB_ARGS
# adds to the server's arguments. -noreset:
# the server would otherwise reset whenever its last client leaves (an xdotool call before
# the program has connected), and refuse the program's connection meanwhile.
e2e_under_x() {
    timeout "${E2E_TIMEOUT:-60}" xvfb-run -a -n $((100 + RANDOM % 800)) \
        -e "$E2E_WORK/xvfb.log" -s "-screen 0 ${E2E_SCREEN}x24 -noreset ${E2E_XVFB_ARGS:-}" \
        bash "$E2E_SCRIPT" --inside "$@"
}

e2e_dispatch() {
    if [ "${1:-}" = "--inside" ]; then
        shift
        "$@"
        exit $?
    fi
}

# e2e_gbk_hex TEXT: the bytes of TEXT (UTF-8, printf escapes allowed) in GBK, as hex.
# shellcheck disable=SC2059 # the text is the format, for its escapes
e2e_gbk_hex() { printf "$1" | iconv -f UTF-8 -t GBK | od -An -tx1 | tr -d ' \n'; }

# e2e_expect_settings TEXT: the settings file holds exactly TEXT, written in GBK.
e2e_expect_settings() {
    local file="$E2E_DIR/USERdat.ini"
    if [ ! -f "$file" ]; then
        echo "no settings file was written"
        return 1
    fi
    if [ "$(od -An -tx1 "$file" | tr -d ' \n')" != "$(e2e_gbk_hex "$1")" ]; then
        echo "USERdat.ini holds (CR shown as \\r):"
        iconv -f GBK -t UTF-8 "$file" | sed 's/\r/\\r/g'
        echo "expected:"
        # shellcheck disable=SC2059
        printf "$1" | sed 's/\r/\\r/g'
        return 1
    fi
}

# e2e_sound_server: a private PulseAudio server in E2E_WORK with a null sink k at the
# recordings' rate (22050 Hz, mono), so the program speaks to no real device and its sound can
# be recorded at k.monitor; PULSE_SERVER names it. 1 when its socket did not appear in 10 s.
e2e_sound_server() {
    E2E_PULSE="$E2E_WORK/pulse"
    mkdir -p "$E2E_PULSE"
    XDG_RUNTIME_DIR="$E2E_PULSE" HOME="$E2E_PULSE" pulseaudio -n --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes --log-level=error \
        -L "module-null-sink sink_name=k rate=22050 channels=1" \
        -L "module-native-protocol-unix socket=$E2E_PULSE/pa.sock auth-anonymous=1" \
        >"$E2E_WORK/pulse.log" 2>&1 &
    e2e_on_exit "kill $!"
    export PULSE_SERVER="unix:$E2E_PULSE/pa.sock"
    local i
    for ((i = 0; i < 100; i++)); do
        [ -S "$E2E_PULSE/pa.sock" ] && return 0
        sleep 0.1
    done
    return 1
}

# e2e_record_sound: the sound server started and its sink recorded, from now to the script's
# end, into RECORDING ($E2E_WORK/heard.raw, 16-bit mono at 22050 Hz). The monitor delivers
# silence from the start: a growing recording means the server answers. Exits when it never
# does.
e2e_record_sound() {
    RECORDING="$E2E_WORK/heard.raw"
    export RECORDING
    local i recorder=""
    if e2e_sound_server; then
        for ((i = 0; i < 20; i++)); do
            # A short latency: parec hands over what it recorded every few milliseconds.
            parec -d k.monitor --raw --format=s16le --rate=22050 --channels=1 \
                --latency-msec=5 >"$RECORDING" 2>>"$E2E_WORK/pulse.log" &
            recorder=$!
            sleep 0.5
            [ -s "$RECORDING" ] && break
            kill "$recorder" 2>/dev/null
            wait "$recorder" 2>/dev/null
            recorder=""
            sleep 0.2
        done
    fi
    if [ -z "$recorder" ]; then
        cat "$E2E_WORK/pulse.log"
        echo "the sound server did not answer"
        exit 1
    fi
    e2e_on_exit "kill $recorder"
    rm -f "$KIVOLA_E2E_OUT/$E2E_NAME-heard.raw"
}

# e2e_prepare_listening VOICE_CHECK [TOOL...]: the set-up of a test that listens to the
# program, skipped without pulseaudio, parec or a TOOL: VOICE_CHECK names the comparison tool;
# the program is copied with voice.pack beside it, keeps its settings and record in E2E_WORK,
# and its sound is recorded into RECORDING from now on.
e2e_prepare_listening() {
    local tool
    for tool in pulseaudio parec "${@:2}"; do
        command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit "$E2E_SKIP"; }
    done
    VOICE_CHECK="$1"
    export VOICE_CHECK
    [ -x "$VOICE_CHECK" ] || { echo "no comparison tool at $VOICE_CHECK"; exit 1; }
    e2e_prepare
    [ -f "$KIVOLA_BIN_DIR/voice.pack" ] || { echo "no voice.pack in $KIVOLA_BIN_DIR"; exit 1; }
    cp "$KIVOLA_BIN_DIR/voice.pack" "$E2E_DIR/"
    export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data"
    e2e_record_sound
}

# e2e_keep_recording: after a failure, the recording kept to be listened to (play -t raw
# -r 22050 -e signed -b 16 -c 1 FILE), and the test failed.
e2e_keep_recording() {
    cp "$RECORDING" "$KIVOLA_E2E_OUT/$E2E_NAME-heard.raw"
    e2e_say "recording: $KIVOLA_E2E_OUT/$E2E_NAME-heard.raw"
    exit 1
}

# ---------------------------------------------------------------------------------------
# On the virtual screen

E2E_PID=""

e2e_gone() { [ -z "$E2E_PID" ] || ! kill -0 "$E2E_PID" 2>/dev/null; }

# e2e_start [ARGS]: the program in E2E_DIR, its output in E2E_WORK/program.log.
e2e_start() { e2e_start_in "$E2E_DIR" ./kivola "$@"; }

# e2e_start_in DIR COMMAND [ARGS]: COMMAND started in DIR as the program.
e2e_start_in() {
    cd "$1" || exit 1
    shift
    "$@" >>"$E2E_WORK/program.log" 2>&1 &
    E2E_PID=$!
    local w h
    read -r w h < <(xdotool getdisplaygeometry)
    # Where the 800x600 board lies on the screen.
    E2E_LEFT=$(((w - 800) / 2))
    E2E_TOP=$(((h - 600) / 2))
    E2E_W=$w
    E2E_H=$h
}

e2e_stop() {
    if ! e2e_gone; then
        kill "$E2E_PID" 2>/dev/null
        wait "$E2E_PID" 2>/dev/null
    fi
    E2E_PID=""
}

# e2e_shot FILE [WINDOW]: a picture of the screen, or of the window's rectangle.
e2e_shot() {
    if [ -n "${2:-}" ]; then
        # shellcheck disable=SC2034 # set by the eval below
        local X Y WIDTH HEIGHT SCREEN WINDOW
        eval "$(xdotool getwindowgeometry --shell "$2")"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
    else
        import -window root "$1"
    fi
}

# e2e_keep LABEL [WINDOW]: keeps a picture as KIVOLA_E2E_OUT/NAME-LABEL.png for a look.
e2e_keep() {
    e2e_shot "$KIVOLA_E2E_OUT/$E2E_NAME-$1.png" "${2:-}" &&
        e2e_say "picture: $KIVOLA_E2E_OUT/$E2E_NAME-$1.png"
}

# Ends the test: the message, the windows on the screen, a failure screenshot, the end of
# the program's output; stops the program.
e2e_fail() {
    e2e_say "$*"
    local w
    e2e_say "visible windows:"
    for w in $(xdotool search --onlyvisible --name "" 2>/dev/null); do
        e2e_say "  $w '$(xdotool getwindowname "$w" 2>/dev/null)' $(e2e_size "$w")"
    done
    e2e_keep failure
    local log
    for log in program xvfb; do
        if [ -s "$E2E_WORK/$log.log" ]; then
            e2e_say "$log output (last lines):"
            tail -n 20 "$E2E_WORK/$log.log" >&2
        fi
    done
    e2e_stop
    exit 1
}

# e2e_size WINDOW: "W H".
e2e_size() {
    xdotool getwindowgeometry --shell "$1" 2>/dev/null |
        awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}'
}

# "W H" of every visible window of the program, one a line.
e2e_sizes() {
    local w
    for w in $(xdotool search --onlyvisible --class kivola 2>/dev/null); do
        e2e_size "$w"
    done
}

# e2e_window PATTERN: the first visible window whose title matches PATTERN (a regular
# expression), or nothing.
e2e_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# e2e_wait_window PATTERN [SECONDS]: waits for the window and sets E2E_WIN to its id;
# fails the test when the program ends or the time (10 s) passes.
E2E_WIN=""
e2e_wait_window() {
    local i
    for ((i = 0; i < ${2:-10} * 10; i++)); do
        e2e_gone && e2e_fail "the program ended while waiting for '$1'"
        E2E_WIN=$(e2e_window "$1")
        [ -n "$E2E_WIN" ] && return 0
        sleep 0.1
    done
    e2e_fail "no window '$1' after ${2:-10} s"
}

# e2e_wait_closed WINDOW [SECONDS]: waits until the window is no longer visible.
e2e_wait_closed() {
    local i
    for ((i = 0; i < ${2:-10} * 10; i++)); do
        e2e_gone && e2e_fail "the program ended while waiting for window $1 to close"
        xdotool search --onlyvisible --name "" 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    e2e_fail "window $1 still open after ${2:-10} s"
}

# Waits for the board: answers the voice question with Escape (No) should it come, and
# returns once the full-screen window shows and the splash (400x300) has gone.
e2e_wait_board() {
    local i box now
    for ((i = 0; i < 250; i++)); do
        e2e_gone && e2e_fail "the program ended during start-up"
        box=$(e2e_window "^系统提示$")
        if [ -n "$box" ]; then
            xdotool windowfocus --sync "$box" key Escape 2>/dev/null || true
        fi
        now=$(e2e_sizes)
        if grep -qx "$E2E_W $E2E_H" <<<"$now" && ! grep -qx "400 300" <<<"$now"; then
            # The first paint of the board.
            sleep 0.3
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no board after 25 s"
}

# e2e_move X Y / e2e_click X Y [COUNT]: the pointer at X,Y on the board (canvas coordinates).
e2e_move() { xdotool mousemove $((E2E_LEFT + $1)) $((E2E_TOP + $2)); }
e2e_click() {
    e2e_move "$1" "$2"
    xdotool click --repeat "${3:-1}" --delay 80 1
}

# e2e_click_in WINDOW X Y [COUNT]: a click at X,Y inside the window.
e2e_click_in() {
    # shellcheck disable=SC2034 # set by the eval below
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click --repeat "${4:-1}" --delay 80 1
}

# e2e_focus WINDOW: gives the window the keyboard (there is no window manager to do it).
e2e_focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; }

# e2e_function_button TAG: touches the board's left edge, where the function panel comes
# out (on a 1024x768 screen it already stands beside the board), and clicks its ball TAG
# (1 the child's name ... 5 the lesson editor, 6 leave). The balls lie 95 pixels apart.
e2e_function_button() {
    e2e_move 5 300
    sleep 0.2
    xdotool mousemove $((E2E_LEFT - 112 + 56)) $((E2E_TOP + 50 + 95 * ($1 - 1))) click 1
}

# e2e_lesson_button N: touches the board's right edge, where the lesson panel comes out,
# and clicks the plaque of lesson N (1..10, 57 pixels apart).
e2e_lesson_button() {
    e2e_move 795 300
    sleep 0.2
    xdotool mousemove $((E2E_LEFT + 800 + 56)) $((E2E_TOP + 40 + 57 * ($1 - 1))) click 1
}

# e2e_open_editor: opens the lesson editor from the function panel; E2E_WIN is its window.
e2e_open_editor() {
    e2e_function_button 5
    e2e_wait_window "^修改练习$"
    # Its rows are filled while it opens.
    sleep 0.3
}

# e2e_type_row EDITOR N TEXT: opens row N (1..10) of the editor with a double-click on its
# edit box (85,74 + 35 per row, 210x30) and types TEXT into it, each character as a key.
e2e_type_row() {
    e2e_focus "$1"
    e2e_click_in "$1" 190 $((89 + 35 * ($2 - 1))) 2
    sleep 0.3
    xdotool type --delay 150 "$3"
    sleep 0.3
}

# e2e_save_through_dialog WINDOW X Y TITLE FILE: clicks WINDOW at X,Y, where a button opens
# a save dialog titled TITLE, types FILE into it, and waits until the file is written whole
# (there, and its size no longer changing). FILE in Latin letters only: a typed Chinese
# character needs a key remapped on the fly, which a busy X server may apply too late and
# drop the key.
e2e_save_through_dialog() {
    e2e_click_in "$1" "$2" "$3"
    e2e_wait_window "^$4\$"
    local dialog=$E2E_WIN i size last=-1
    e2e_focus "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 60 "$5"
    xdotool key Return
    e2e_wait_closed "$dialog"
    for ((i = 0; i < 100; i++)); do
        size=$(stat -c %s "$5" 2>/dev/null || echo 0)
        [ "$size" -gt 0 ] && [ "$size" = "$last" ] && return 0
        last=$size
        sleep 0.2
    done
    e2e_fail "nothing was written to $5"
}

# e2e_leave_by_exit_button [WHAT]: clicks the board's leave button (0,488, 96x112), waits for
# the exit confirmation (400x300, centred), clicks its yes (80,160, 60x60) and waits for the
# program to end. WHAT adds to the failure when the confirmation does not come.
e2e_leave_by_exit_button() {
    e2e_click 48 544
    local i shown=0
    for ((i = 0; i < 100; i++)); do
        e2e_gone && e2e_fail "the program ended before the exit window showed"
        if grep -qx "400 300" <<<"$(e2e_sizes)"; then
            shown=1
            break
        fi
        sleep 0.1
    done
    [ "$shown" = 1 ] || e2e_fail "no exit window ${1:-after 10 s}"
    sleep 0.3
    xdotool mousemove $(((E2E_W - 400) / 2 + 110)) $(((E2E_H - 300) / 2 + 190)) click 1
    for ((i = 0; i < 100; i++)); do
        e2e_gone && break
        sleep 0.1
    done
    e2e_gone || e2e_fail "still running 10 s after yes"
    wait "$E2E_PID"
}
