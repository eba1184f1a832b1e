#!/usr/bin/env bash
# The parents' centre as a parent meets it: installed, started as its menu entry says (in
# its Path, by its Exec), first before the child has used the program (a friendly line, no
# message box), then with a record beside the program: every page, 刷新 and a switch of the
# 设置 page written to the settings file. Pictures of each page are kept as
# parents-<page>.png (scripts/screenshot-parents.sh copies them into docs/).
#   parents_e2e.sh BUILD_DIR
set -u
. "$(dirname "$0")/lib.sh"

# The tabs lie in a row under the 96-pixel meadow, 92 pixels wide and 6 apart, from x 14.
tab_x() { echo $((14 + 46 + 98 * $1)); }
readonly TAB_Y=121
readonly PAGES=(overview characters review books settings)

# Starts the menu entry's command in its Path and waits for the window (E2E_WIN).
start_from_menu_entry() {
    local entry="$E2E_PREFIX/share/applications/org.kivola.Kivola.Parents.desktop"
    local path exec
    path=$(sed -n 's/^Path=//p' "$entry")
    exec=$(sed -n 's/^Exec=//p' "$entry")
    e2e_start_in "$path" env PATH="$E2E_PREFIX/bin:$PATH" "$exec"
    e2e_wait_window "家长中心" 20
    sleep 1
}

# Only the centre's own window is showing: no message box came up.
expect_one_window() {
    local count
    count=$(xdotool search --onlyvisible --class kivola-parents 2>/dev/null | wc -l)
    [ "$count" -eq 1 ] || e2e_fail "$count windows of the parents' centre are showing"
}

centre() {
    # Before the child has used the program.
    start_from_menu_entry
    expect_one_window
    local size
    size=$(e2e_size "$E2E_WIN")
    read -r w h <<<"$size"
    [ "$w" -le 1024 ] && [ "$h" -le 768 ] || e2e_fail "the window is $size, larger than the screen"
    e2e_keep empty "$E2E_WIN"
    e2e_stop

    # With a record beside the program.
    python3 "$E2E_SOURCE/tools/make_sample_record.py" "$E2E_SOURCE/src/progress/RecordSchema.h" \
        "$E2E_PROGRAM_DIR/学习记录.db" || e2e_fail "no sample record"
    start_from_menu_entry
    local window=$E2E_WIN page
    for page in 0 1 2 3 4; do
        e2e_click_in "$window" "$(tab_x $page)" $TAB_Y
        sleep 0.8
        expect_one_window
        e2e_keep "${PAGES[$page]}" "$window"
    done
    # The 设置 page: the first switch, under the page's heading, turned off.
    e2e_click_in "$window" 55 242
    sleep 0.5
    grep -q "$(printf '点字时演示笔顺=NO' | iconv -f UTF-8 -t GBK)" "$E2E_PROGRAM_DIR/USERdat.ini" 2>/dev/null ||
        e2e_fail "the switch did not reach the settings file"
    # 刷新 (F5) after the child has heard one more character.
    python3 - "$E2E_PROGRAM_DIR/学习记录.db" <<'PY' || e2e_fail "cannot add to the record"
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO heard (at, character, reading) VALUES (?, '新', 'xīn')", (int(time.time() * 1000),))
db.commit()
PY
    e2e_click_in "$window" "$(tab_x 1)" $TAB_Y
    e2e_focus "$window"
    xdotool key F5
    sleep 0.8
    expect_one_window
    e2e_keep refreshed "$window"
    # The exports through their save dialogs, the file's name typed in: 导出表格 and 导出报告
    # are the two plaques at the right.
    e2e_save_through_dialog "$window" $((w - 218)) $TAB_Y "导出字表" "$E2E_WORK/table.csv"
    e2e_save_through_dialog "$window" $((w - 80)) $TAB_Y "导出报告" "$E2E_WORK/report.pdf"
    head -c 40 "$E2E_WORK/table.csv" | grep -q "字,拼音,状态" || e2e_fail "the CSV has no header"
    grep -q "^新,xīn,新字,1," "$E2E_WORK/table.csv" || e2e_fail "the CSV lacks the new character"
    cp "$E2E_WORK/report.pdf" "$KIVOLA_E2E_OUT/$E2E_NAME-report.pdf"
    if command -v pdfinfo >/dev/null 2>&1; then
        pdfinfo "$E2E_WORK/report.pdf" | grep -Eq '^Pages: +1$' || e2e_fail "the report is not one page"
    fi
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
build="${1:?usage: $0 BUILD_DIR}"
E2E_WORK="$(mktemp -d)"
e2e_on_exit 'rm -rf "$E2E_WORK"'
E2E_SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
E2E_PREFIX="$E2E_WORK/root/usr"
E2E_PROGRAM_DIR="$E2E_PREFIX/lib/kivola"
mkdir -p "$KIVOLA_E2E_OUT"
rm -f "$KIVOLA_E2E_OUT/$E2E_NAME"-*.png
export E2E_WORK E2E_SOURCE E2E_PREFIX E2E_PROGRAM_DIR
cmake --install "$build" --prefix "$E2E_PREFIX" >"$E2E_WORK/install.log" 2>&1 || {
    cat "$E2E_WORK/install.log"
    exit 1
}
e2e_under_x centre
