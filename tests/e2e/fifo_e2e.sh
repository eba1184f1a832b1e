#!/usr/bin/env bash
# The real program with FIFOs in the places of its data files (the voice's pack, the stroke
# file, the book library): the board must come up (a FIFO pack held the program in open()
# before any window), a click on a character must not freeze it (the stroke file is opened at
# the first click), and the program must then still leave through its exit confirmation.
set -u
. "$(dirname "$0")/lib.sh"

run() {
    e2e_start
    e2e_wait_board
    # Character cells 1 and 7: the blackboard lies at 30,122, cell i at 25 + 140c, 45 + 170r.
    e2e_click 115 227
    sleep 0.5
    e2e_click 335 397
    sleep 0.5
    e2e_keep after-clicks
    e2e_leave_by_exit_button "10 s after a click on a character: frozen"
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare
for file in voice.pack 笔顺.dat 课本.dat; do
    mkfifo "$E2E_DIR/$file" || exit 1
done

E2E_TIMEOUT=75 e2e_under_x run
code=$?
echo "exit code $code"
[ "$code" -eq 0 ] || exit 1
echo "with FIFOs for its data files the board came up, took two clicks and ended with code 0"
