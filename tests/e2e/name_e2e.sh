#!/usr/bin/env bash
# The child's name through the real program: the name ball of the function panel opens the
# name window over the board with the stored name (宝宝) selected; a name typed with Latin
# letters, a digit and a space among six Chinese characters keeps the first five Chinese
# ones; Enter stores them in USERdat.ini (GBK) and closes the window. The board's title then
# shows the name and 快乐识字: see the picture name_e2e-title.png.
set -u
. "$(dirname "$0")/lib.sh"

readonly TYPED="乐a乐 小1朋友们"
readonly STORED="乐乐小朋友"

name() {
    e2e_start
    e2e_wait_board
    e2e_function_button 1
    e2e_wait_window "^请您登记$"
    local window=$E2E_WIN
    [ "$(e2e_size "$window")" = "411 200" ] || e2e_fail "the name window is $(e2e_size "$window")"
    e2e_focus "$window"
    xdotool type --delay 200 "$TYPED"
    sleep 0.3
    e2e_keep typed "$window"
    xdotool key Return
    e2e_wait_closed "$window"
    sleep 0.3
    # The title label: 136,25 (528x48) on the board.
    xdotool mousemove 0 0
    e2e_shot "$E2E_WORK/board.png"
    convert "$E2E_WORK/board.png" -crop "528x48+$((E2E_LEFT + 136))+$((E2E_TOP + 25))" +repage \
        "$KIVOLA_E2E_OUT/$E2E_NAME-title.png"
    e2e_say "picture: $KIVOLA_E2E_OUT/$E2E_NAME-title.png"
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare
e2e_under_x name || exit 1
e2e_expect_settings "[用户信息]\r\n用户姓名=$STORED\r\n" || exit 1
echo "the name $STORED is stored in GBK"
