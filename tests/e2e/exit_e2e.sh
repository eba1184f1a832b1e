#!/usr/bin/env bash
# The real program: wait for the board, click the leave button and then yes. The program
# must end with code 0 and leave its settings file as it was; beside it only the learning
# record appears, closed (its write-ahead log played in and gone).
set -u
. "$(dirname "$0")/lib.sh"

leave() {
    e2e_start
    e2e_wait_board
    # The leave button: 0,488 (96x112).
    e2e_click 48 544
    # The exit confirmation: 400x300, centred, its yes button at 80,160 (60x60).
    local i shown=0
    for ((i = 0; i < 100; i++)); do
        e2e_gone && e2e_fail "the program ended before the exit window showed"
        if grep -qx "400 300" <<<"$(e2e_sizes)"; then
            shown=1
            break
        fi
        sleep 0.1
    done
    [ "$shown" = 1 ] || e2e_fail "no exit window after 10 s"
    sleep 0.3
    xdotool mousemove $(((E2E_W - 400) / 2 + 110)) $(((E2E_H - 300) / 2 + 190)) click 1
    for ((i = 0; i < 100; i++)); do
        e2e_gone && break
        sleep 0.1
    done
    e2e_gone || e2e_fail "still running 10 s after yes"
    wait "$E2E_PID"
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare
# A settings file as the program stores it (GBK, CR LF), with a child's name in it.
printf '[用户信息]\r\n用户姓名=小明\r\n' | iconv -f UTF-8 -t GBK >"$E2E_DIR/USERdat.ini"
cp "$E2E_DIR/USERdat.ini" "$E2E_WORK/settings-before"
before=$(ls -A "$E2E_DIR" | sort)

e2e_under_x leave
code=$?
echo "exit code $code"
[ "$code" -eq 0 ] || exit 1
if ! cmp -s "$E2E_WORK/settings-before" "$E2E_DIR/USERdat.ini"; then
    echo "the settings file was changed"
    exit 1
fi
after=$(ls -A "$E2E_DIR" | grep -vx '学习记录.db' | sort)
if [ "$before" != "$after" ]; then
    echo "files appeared in the program's directory: $after"
    exit 1
fi
if [ ! -f "$E2E_DIR/学习记录.db" ] || [ -e "$E2E_DIR/学习记录.db-wal" ]; then
    echo "the learning record was not closed: $(ls -A "$E2E_DIR")"
    exit 1
fi
echo "ended with code 0, nothing written but the closed learning record"
