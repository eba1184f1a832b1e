#!/usr/bin/env bash
# A book of the library through the page 课本 and the real program, as a parent uses them:
# the page (shown alone by kivola_book_page_demo, beside the program and its 课本.dat) gets a
# click on 第2册 and on 用这一册; USERdat.ini must then hold book 2's ten lessons, byte for byte
# as the library file has them. The child's program started afterwards shows, at a click on
# 第三课, a blackboard other than the built-in lesson's; after 恢复原来的课程 the same click
# shows the built-in lesson's blackboard again. Pictures to look at: library_e2e-page.png,
# library_e2e-builtin.png, library_e2e-book2.png, library_e2e-restored.png.
set -u
. "$(dirname "$0")/lib.sh"

# The blackboard on a 1024x768 screen (the 800x600 board at 112,84; the blackboard at 30,122).
readonly BLACKBOARD="740x350+142+206"

# page_click CONTROL...: starts the page, clicks each named control at its centre, stops it.
page_click() {
    e2e_start_in "$E2E_DIR" ./kivola_book_page_demo --places
    local geometry="$E2E_WORK/geometry.txt" i
    : >"$geometry"
    for ((i = 0; i < 100; i++)); do
        grep -q useBookButton "$E2E_WORK/program.log" 2>/dev/null && break
        sleep 0.1
    done
    grep -E '^[A-Za-z0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+$' "$E2E_WORK/program.log" >"$geometry"
    : >"$E2E_WORK/program.log"
    local control x y w h
    for control in "$@"; do
        read -r x y w h < <(awk -v n="$control" '$1 == n { print $2, $3, $4, $5 }' "$geometry" |
            tail -n 1)
        [ -n "${x:-}" ] || e2e_fail "the page shows no $control"
        xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
        sleep 0.5
    done
    e2e_keep page
    e2e_stop
}

# board_lesson LABEL: starts the program, clicks 第三课, keeps the blackboard as LABEL.
board_lesson() {
    e2e_start
    e2e_wait_board
    e2e_lesson_button 3
    sleep 0.5
    xdotool mousemove 0 0
    sleep 0.5
    import -window root -crop "$BLACKBOARD" +repage "$KIVOLA_E2E_OUT/$E2E_NAME-$1.png"
    e2e_gone && e2e_fail "the program ended"
    e2e_stop
}

same_picture() {
    [ "$(compare -metric AE "$KIVOLA_E2E_OUT/$E2E_NAME-$1.png" \
        "$KIVOLA_E2E_OUT/$E2E_NAME-$2.png" null: 2>&1)" = 0 ]
}

choose() {
    board_lesson builtin
    page_click bookTile2 useBookButton
    book_two_stored || e2e_fail "USERdat.ini does not hold book 2"
    board_lesson book2
    same_picture builtin book2 && e2e_fail "第三课 still shows the built-in lesson"
    page_click restoreButton
    grep -q = "$E2E_DIR/USERdat.ini" &&
        e2e_fail "lessons are still stored after 恢复原来的课程"
    board_lesson restored
    same_picture builtin restored || e2e_fail "第三课 does not show the built-in lesson again"
    return 0
}

# The settings file holds "[学习数据]" and 第一课 ... 第十课 = lines 11 to 20 of 课本.dat.
book_two_stored() {
    local expected="$E2E_WORK/expected.ini" n=0
    local titles=(一 二 三 四 五 六 七 八 九 十)
    {
        printf '[学习数据]\r\n' | iconv -f UTF-8 -t GBK
        sed -n '12,21p' "$E2E_DIR/课本.dat" | while IFS= read -r lesson; do
            printf '第%s课=' "${titles[n]}" | iconv -f UTF-8 -t GBK
            printf '%s\r\n' "$lesson"
            n=$((n + 1))
        done
    } >"$expected"
    cmp -s "$expected" "$E2E_DIR/USERdat.ini"
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare
cp "$KIVOLA_BIN_DIR/kivola_book_page_demo" "$KIVOLA_BIN_DIR/课本.dat" "$E2E_DIR/" || exit 1
E2E_TIMEOUT=120 e2e_under_x choose || exit 1
echo "book 2 stored and shown on the board; the built-in lessons back after restoring"
