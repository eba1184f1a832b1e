#!/usr/bin/env bash
# The lesson editor through the real program, as a parent uses it: the fifth ball of the
# function panel opens the editor (359x500); a double-click opens row 1, ten characters are
# typed with Latin letters, a digit and a space among them (each arrives as a key with its
# text and must be dropped), Enter saves, the "保存成功" message is closed, "退出修改" leaves.
# The editor must have returned: the lesson panel's 第一课 then takes a click. Lesson 1 must
# be stored in USERdat.ini as GBK with its pinyin (written, like the built-in lessons, with ɡ
# for g). Pictures to look at: the board showing lesson 1, lesson_e2e-board.png, and the
# editor before Enter, lesson_e2e-editor.png.
set -u
. "$(dirname "$0")/lib.sh"

readonly TYPED="春a夏秋 冬花1草树木山水"
readonly STORED="第一课=春夏秋冬花草树木山水*^*chūn&*&xià&*&qiū&*&dōnɡ&*&huā&*&cǎo&*&shù&*&mù&*&shān&*&shuǐ&*&"

edit() {
    e2e_start
    e2e_wait_board
    e2e_open_editor
    local editor=$E2E_WIN
    [ "$(e2e_size "$editor")" = "359 500" ] || e2e_fail "the editor is $(e2e_size "$editor")"
    e2e_type_row "$editor" 1 "$TYPED"
    e2e_keep editor "$editor"
    xdotool key Return
    e2e_wait_window "^保存成功$"
    local message=$E2E_WIN
    e2e_focus "$message"
    xdotool key Return
    e2e_wait_closed "$message"
    # The exit button: 265,445 (70x30).
    e2e_click_in "$editor" 300 460
    e2e_wait_closed "$editor"
    e2e_lesson_button 1
    sleep 0.5
    # The pointer off the board, so that no tip covers it.
    xdotool mousemove 0 0
    sleep 0.3
    e2e_keep board
    e2e_gone && e2e_fail "the program ended"
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare
e2e_under_x edit || exit 1
e2e_expect_settings "[学习数据]\r\n$STORED\r\n" || exit 1
echo "lesson 1 stored with its pinyin, as GBK"
