#!/usr/bin/env bash
# Takes the pictures in docs/ of the built program on a 1024x768 virtual screen, started from
# a copy of its directory without a settings file (so every picture shows the defaults), with
# the recorded voice, the stroke file and the books beside it as when installed:
#   scripts/screenshot.sh         docs/screenshot.png, the board once the splash has gone
#   scripts/screenshot.sh test    docs/screenshot-test.png, a test with cards and a time limit
#   scripts/screenshot.sh name    docs/screenshot-name.png, the child's-name window over the board
#   scripts/screenshot.sh speech  docs/screenshot-speech.png, the speech settings over the board
#   scripts/screenshot.sh tip     docs/screenshot-tip.png, the tip of the test button
#   scripts/screenshot.sh editor  docs/screenshot-editor.png, the lesson editor, row 3 typed into
#   scripts/screenshot.sh word    docs/screenshot-word.png, the word card of 学 on the greeting board
#   scripts/screenshot.sh word-picture  docs/screenshot-word-picture.png, the word card of 心,
#                                 with its picture
# Builds nothing: run `make build` first (BUILD=dir picks another build directory).
set -u

root="$(cd "$(dirname "$0")/.." && pwd)"
export KIVOLA_BIN_DIR="$root/${BUILD:-build}/bin"
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.multimedia*=false}"
E2E_NAME=screenshot
. "$root/tests/e2e/lib.sh"

# shoot MODE OUT: on the virtual screen.
shoot() {
    local mode=$1 out=$2 window=""
    e2e_start
    e2e_wait_board
    case "$mode" in
    test)
        # Choose "10秒钟" in the time-limit box (625,490), start the test with the test
        # button (720,488) and let four seconds of ten run.
        e2e_click 670 496
        sleep 0.5
        xdotool key Down key Return
        sleep 0.5
        e2e_click 760 544
        sleep 0.3
        e2e_move 400 116
        sleep 4.2
        ;;
    name)
        e2e_function_button 1
        e2e_wait_window "^请您登记$"
        # The pointer off the board and the window, where it calls up no tip.
        xdotool mousemove 0 $((E2E_H - 1))
        sleep 0.5
        ;;
    speech)
        e2e_function_button 2
        e2e_wait_window "^语音设置$"
        xdotool mousemove 0 $((E2E_H - 1))
        sleep 0.5
        ;;
    tip)
        # The pointer comes to rest on the test button (720,488, 80x112); its tip shows
        # 100 ms later for 3 s.
        e2e_move 700 560
        sleep 0.2
        e2e_move 760 560
        sleep 0.8
        ;;
    word | word-picture)
        # A click on 学 (cell 4) or 心 (cell 10); the card comes after the syllable and stays
        # six seconds, long enough for the character to have written itself.
        if [ "$mode" = word ]; then e2e_click 535 227; else e2e_click 675 397; fi
        xdotool mousemove 0 $((E2E_H - 1))
        sleep 5
        ;;
    editor)
        e2e_open_editor
        window=$E2E_WIN
        e2e_type_row "$window" 3 "宝宝爱学习爸妈好开心"
        ;;
    esac
    e2e_shot "$out" "$window"
    e2e_stop
}

e2e_dispatch "$@"

mode="${1:-board}"
case "$mode" in
board) out="$root/docs/screenshot.png" ;;
test | name | speech | tip | editor | word | word-picture) out="$root/docs/screenshot-$mode.png" ;;
*)
    echo "usage: $0 [board|test|name|speech|tip|editor|word|word-picture]" >&2
    exit 2
    ;;
esac

e2e_need_tools
e2e_prepare
for companion in voice.pack 笔顺.dat 课本.dat 词语.dat 图画; do
    [ -e "$KIVOLA_BIN_DIR/$companion" ] && cp -r "$KIVOLA_BIN_DIR/$companion" "$E2E_DIR/"
done
if [ "$mode" = test ]; then
    # The test with cards, as a parent chooses it.
    printf '[家长设置]\r\n测试方式=翻牌找字\r\n' | iconv -f UTF-8 -t GBK >"$E2E_DIR/USERdat.ini"
fi
mkdir -p "$root/docs"
e2e_under_x shoot "$mode" "$out" || exit 1
echo "saved $out"
