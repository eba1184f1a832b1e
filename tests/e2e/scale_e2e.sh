#!/usr/bin/env bash
# The board on a screen of a given size and desktop display scale, as a child sees it:
#   scale_e2e.sh SCREEN DESKTOP_SCALE FACTOR [sharpness]
# runs the program on a virtual SCREEN (e.g. 1920x1080) with QT_SCALE_FACTOR=DESKTOP_SCALE
# (1: none) and expects it drawn at FACTOR device pixels per board pixel. In the screenshot
# the blackboard's edges and every cell's ink must lie where the board's coordinates put
# them; a click on the first character is heard at a private sound server's null sink; the
# lesson panel at the board's right edge takes a click on lesson 3, which changes the board.
# With "sharpness", the program runs once more with the parent's switch 大屏幕上放大画面 off
# and no display scale, where it must stay at scale 1, and the help button drawn at FACTOR
# must have stronger edges than the same button drawn at scale 1 and enlarged afterwards.
# Pictures to look at: scale_e2e-SCREEN-board.png (the board), -lesson.png (lesson 3).
set -u
if [ "${1:-}" != "--inside" ]; then
    export E2E_SCREEN="$1" E2E_NAME="scale_e2e-$1" SCALE_DESKTOP="$2" SCALE_FACTOR="$3"
    export SCALE_SHARPNESS="${4:-}"
    export E2E_TIMEOUT=240
fi
. "$(dirname "$0")/lib.sh"

PICTURE="$(dirname "$E2E_SCRIPT")/board_picture.py"

# scale_start DESKTOP_SCALE FACTOR: starts the program and waits until the full-screen board
# is the only window; sets SCALE_F, the device pixels per board pixel.
scale_start() {
    if [ "$1" = 1 ]; then
        unset QT_SCALE_FACTOR
    else
        export QT_SCALE_FACTOR="$1"
    fi
    SCALE_F="$2"
    e2e_start
    local i box
    for ((i = 0; i < 250; i++)); do
        e2e_gone && e2e_fail "the program ended during start-up"
        box=$(e2e_window "^系统提示$")
        if [ -n "$box" ]; then
            xdotool windowfocus --sync "$box" key Escape 2>/dev/null || true
        fi
        # One window that covers the screen: at a fractional scale its logical size may
        # come to a pixel more than the screen.
        if e2e_sizes | awk -v w="$E2E_W" -v h="$E2E_H" '
            { n++; d = ($1 - w) ^ 2 + ($2 - h) ^ 2 } END { exit !(n == 1 && d <= 2) }'; then
            xdotool mousemove 0 0
            sleep 0.5
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no board alone on the screen after 25 s: $(e2e_sizes | tr '\n' ' ')"
}

# scale_point X Y: the screen point of the board's X,Y, as "SX SY".
scale_point() {
    python3 -c "
w, h, f = $E2E_W, $E2E_H, $SCALE_F
left, top = (round(w / f) - 800) // 2, (round(h / f) - 600) // 2
print(round((left + $1 + 0.5) * f), round((top + $2 + 0.5) * f))"
}

scale_click() {
    # shellcheck disable=SC2046 # two numbers
    xdotool mousemove $(scale_point "$1" "$2") click 1
}

# scale_check_board SHOT: the blackboard and its cells where they must be.
scale_check_board() {
    local report
    report=$(python3 "$PICTURE" board "$1" "$E2E_W" "$E2E_H" "$SCALE_F") ||
        e2e_fail "$(basename "$1"): $report"
    e2e_say "$report"
}

board() {
    e2e_sound_server || e2e_fail "the sound server did not start"
    scale_start "$SCALE_DESKTOP" "$SCALE_FACTOR"
    local shot="$E2E_WORK/board.png"
    e2e_shot "$shot"
    cp "$shot" "$KIVOLA_E2E_OUT/$E2E_NAME-board.png"
    scale_check_board "$shot"

    # The first character cell (the blackboard at 30,122; the cell at 25,45, 120x120).
    # A short latency: parec hands over what it recorded every few milliseconds, so nothing of
    # the sound is still inside it when it is stopped.
    parec -d k.monitor --raw --format=s16le --rate=22050 --channels=1 --latency-msec=5 \
        >"$E2E_WORK/heard.raw" &
    local recorder=$!
    sleep 0.3
    scale_click 115 227
    sleep 3
    kill "$recorder"
    wait "$recorder" 2>/dev/null
    local loud
    loud=$(python3 "$PICTURE" loud "$E2E_WORK/heard.raw")
    e2e_say "the first character: $loud loud samples"
    [ "$loud" -gt 2000 ] || e2e_fail "the click on the first character was not heard ($loud loud samples)"

    # The board's right edge brings the lesson panel out; its third plaque (11,20 + 57 per
    # row, 90x40) takes the click. The panel stops where it reaches the screen's right edge.
    xdotool mousemove 0 0
    sleep 0.5
    # shellcheck disable=SC2046 # two numbers
    xdotool mousemove $(scale_point 795 300)
    sleep 1.5
    local panel_x
    panel_x=$(python3 -c "print(min(800, round($E2E_W / $SCALE_F) - 112 - (round($E2E_W / $SCALE_F) - 800) // 2))")
    scale_click $((panel_x + 56)) $((20 + 57 * 2 + 20))
    sleep 0.5
    xdotool mousemove 0 0
    sleep 1.5
    local lesson="$E2E_WORK/lesson.png"
    e2e_shot "$lesson"
    cp "$lesson" "$KIVOLA_E2E_OUT/$E2E_NAME-lesson.png"
    local changed
    changed=$(python3 "$PICTURE" changed "$shot" "$lesson" "$E2E_W" "$E2E_H" "$SCALE_F")
    e2e_say "lesson 3 changed $changed of the blackboard"
    python3 -c "import sys; sys.exit(0 if $changed > 0.02 else 1)" ||
        e2e_fail "lesson 3 did not change the board ($changed of it differs)"
    scale_check_board "$lesson"
    e2e_gone && e2e_fail "the program ended"
    e2e_stop

    if [ "$SCALE_SHARPNESS" = sharpness ]; then
        sharpness "$shot"
    fi
}

# sharpness SHOT: the help button (0,0, 136x96 on the board) of SHOT against the same button
# drawn at scale 1 and enlarged to the same size.
sharpness() {
    local f=$SCALE_F
    # shellcheck disable=SC2046
    set -- "$1" $(scale_point 0 0) $(scale_point 136 96)
    local drawn="$KIVOLA_E2E_OUT/$E2E_NAME-button-drawn.png"
    convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage "$drawn"

    # The parent's switch off: on this screen the board stays at scale 1.
    printf '[家长设置]\r\n大屏幕上放大画面=NO\r\n' | iconv -f UTF-8 -t GBK >"$E2E_DIR/USERdat.ini"
    scale_start 1 1
    local plain="$E2E_WORK/plain.png"
    e2e_shot "$plain"
    cp "$plain" "$KIVOLA_E2E_OUT/$E2E_NAME-switch-off.png"
    scale_check_board "$plain"
    e2e_stop
    local enlarged="$KIVOLA_E2E_OUT/$E2E_NAME-button-enlarged.png"
    # shellcheck disable=SC2046
    set -- "$drawn" $(scale_point 0 0) $(scale_point 136 96)
    convert "$plain" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage \
        -resize "$(identify -format '%wx%h!' "$drawn")" "$enlarged"
    local sharp blurred
    sharp=$(python3 "$PICTURE" sharpness "$drawn")
    blurred=$(python3 "$PICTURE" sharpness "$enlarged")
    e2e_say "help button: edges $sharp drawn at $f, $blurred drawn at 1 and enlarged"
    python3 -c "import sys; sys.exit(0 if $sharp > 1.2 * $blurred else 1)" ||
        e2e_fail "the button drawn at $f is not sharper ($sharp) than enlarged ($blurred)"
}

e2e_dispatch "$@"

e2e_need_tools
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    echo "pulseaudio is missing: skipped"
    exit "$E2E_SKIP"
fi
e2e_prepare
e2e_under_x board || exit 1
echo "the board at $SCALE_FACTOR on $E2E_SCREEN: in place, heard, and its lessons change"
