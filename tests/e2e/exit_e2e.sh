#!/usr/bin/env bash
# The real program: wait for the board, click the leave button and then yes. The program
# must end with code 0 and leave its settings file as it was; beside it only the learning
# record appears, closed (its write-ahead log played in and gone).
set -u
. "$(dirname "$0")/lib.sh"

leave() {
    e2e_start
    e2e_wait_board
    e2e_leave_by_exit_button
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
