#!/usr/bin/env bash
# The learning record through the real program. The greeting lesson is on the board (宝宝爱
# 学习爸妈好开心). Clicks on three characters, a test won by turning cards one after the other
# and a test lost to a ten-second limit must land in 学习记录.db beside the program as rows
# with the right fields, and the leave button ends the session's row. Then the faults: a
# damaged file is moved aside whole and a new one begun; a file another program has locked
# takes the events once the lock goes; a read-only file and a full disk leave the board
# working and, once there is room again, lose nothing; a program killed with SIGKILL leaves
# a file that opens with every click older than a second. Through all of them the board
# works: a test is still won by turning cards.
set -u
. "$(dirname "$0")/lib.sh"

readonly CHARS=(宝 宝 爱 学 习 爸 妈 好 开 心)
readonly READINGS=(bǎo bǎo ài xué xí bà mā hǎo kāi xīn)
# The pairs a row may hold, as "character|reading".
PAIRS=""
for i in 0 1 2 3 4 5 6 7 8 9; do PAIRS+="${CHARS[$i]}|${READINGS[$i]} "; done
readonly PAIRS

q() { sqlite3 -batch "$1" "$2"; }

# The centre of character cell (and card) N on the board.
cell_x() { echo $((115 + 140 * (($1 - 1) % 5))); }
cell_y() { echo $((227 + 170 * (($1 - 1) / 5))); }

click_character() {
    e2e_click "$(cell_x "$1")" "$(cell_y "$1")"
    xdotool mousemove 0 0
    sleep 0.4
}

# A picture of card N's place.
card_print() {
    import -window root -crop "100x100+$((E2E_LEFT + $(cell_x "$1") - 50))+$((E2E_TOP + $(cell_y "$1") - 50))" \
        +repage rgb:- | md5sum
}

# Starts a test and turns cards 1, 2, ... until the target is found: the cards all go, so
# the last card's place changes. Sets WON_AT to the card that found it.
win_test() {
    e2e_click 760 544
    xdotool mousemove 0 0
    sleep 0.6
    local k last
    last=$(card_print 10)
    for ((k = 1; k <= 10; k++)); do
        click_character "$k"
        if [ "$k" = 10 ] || [ "$(card_print 10)" != "$last" ]; then
            WON_AT=$k
            sleep 0.3
            return 0
        fi
    done
}

# The time-limit box one step down (10秒钟), a test, and the loss message closed.
lose_test() {
    e2e_move 670 500
    xdotool click 5
    sleep 0.3
    e2e_click 760 544
    xdotool mousemove 0 0
    e2e_wait_window "^努力！别灰心。$" 16
    local box=$E2E_WIN
    sleep 0.3
    e2e_focus "$box"
    xdotool key Return
    e2e_wait_closed "$box"
}

leave() {
    e2e_click 48 544
    local i
    for ((i = 0; i < 100; i++)); do
        grep -qx "400 300" <<<"$(e2e_sizes)" && break
        sleep 0.1
    done
    sleep 0.3
    xdotool mousemove $(((E2E_W - 400) / 2 + 110)) $(((E2E_H - 300) / 2 + 190)) click 1
    for ((i = 0; i < 100; i++)); do
        e2e_gone && return 0
        sleep 0.1
    done
    e2e_fail "still running 10 s after yes"
}

# ---- the scenes, each on the virtual screen ----

# Three clicks, a won and a lost test, the leave button.
scene_use() {
    e2e_start
    e2e_wait_board
    click_character 3
    click_character 4
    click_character 5
    win_test
    echo "$WON_AT" >"$E2E_WORK/won-at"
    lose_test
    e2e_keep board
    leave
}

# The program on a record in trouble: a click and a won test; the program must still run.
scene_trouble() {
    e2e_start
    e2e_wait_board
    click_character 4
    win_test
    echo "$WON_AT" >"$E2E_WORK/won-at"
    e2e_gone && e2e_fail "the program ended"
    if [ -n "${RELIEVE:-}" ]; then
        eval "$RELIEVE"
        # The record tries again after three seconds.
        sleep 4
    fi
    e2e_gone && e2e_fail "the program ended"
    e2e_stop
}

# Three clicks, then SIGKILL a second and a half later.
scene_kill() {
    e2e_start
    e2e_wait_board
    click_character 6
    click_character 7
    click_character 8
    sleep 1.5
    kill -9 "$E2E_PID"
    wait "$E2E_PID" 2>/dev/null
    E2E_PID=""
}

e2e_dispatch "$@"

fail() {
    echo "record_e2e: $*"
    exit 1
}

# The heard rows of FILE, "character|reading" one a line.
heard() { q "$1" "SELECT character || '|' || reading FROM heard ORDER BY id"; }

# A won round's row in FILE for the card WON_AT (the last round row unless told).
expect_won_round() {
    local file=$1 k
    k=$(cat "$E2E_WORK/won-at")
    local row
    row=$(q "$file" "SELECT target || '|' || reading, wrong_cards, won, time_limit, seconds < 60
                     FROM rounds WHERE won = 1 ORDER BY id DESC LIMIT 1")
    # Card k found it: the target is character k, the cards before it were wrong.
    local target="${CHARS[$((k - 1))]}|${READINGS[$((k - 1))]}"
    local wrong=$((k - 1))
    [ "$row" = "$target|$wrong|1|0|1" ] || fail "won round: '$row', expected '$target|$wrong|1|0|1'"
}

e2e_need_tools
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing: skipped"; exit $E2E_SKIP; }
export E2E_TIMEOUT=120
e2e_prepare
# The test with cards, as a parent chooses it.
printf '[家长设置]\r\n测试方式=翻牌找字\r\n' | iconv -f UTF-8 -t GBK >"$E2E_DIR/USERdat.ini"

# A private sound server with a null sink, so the program speaks to no real device.
if command -v pulseaudio >/dev/null; then
    e2e_sound_server || e2e_say "the sound server did not start: the program speaks to no device"
fi
export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data"
RECORD="$E2E_DIR/学习记录.db"

# ---- use ----
e2e_under_x scene_use || exit 1
[ -f "$RECORD" ] || fail "no record beside the program"
got=$(heard "$RECORD" | tr '\n' ' ')
[ "$got" = "爱|ài 学|xué 习|xí " ] || fail "heard rows: $got"
expect_won_round "$RECORD"
lost=$(q "$RECORD" "SELECT target || '|' || reading, won, time_limit, seconds >= 9.5 AND seconds < 15
                    FROM rounds WHERE won = 0")
grep -q -- "|0|10|1$" <<<"$lost" || fail "lost round: '$lost'"
grep -qF " ${lost%%|0|10|1} " <<<" $PAIRS" || fail "lost round's target and reading: '$lost'"
[ "$(q "$RECORD" "SELECT count(*) FROM rounds")" = 2 ] || fail "not two rounds"
session=$(q "$RECORD" "SELECT count(*), min(ended >= (SELECT max(at) FROM rounds)),
                              min(started <= (SELECT min(at) FROM heard)) FROM sessions")
[ "$session" = "1|1|1" ] || fail "session row: $session"
[ "$(q "$RECORD" "PRAGMA journal_mode")" = wal ] || fail "not in WAL mode"
# The clicks are the child's input: its active time begins at the first.
[ "$(q "$RECORD" "SELECT count(*) > 0 FROM active WHERE started <= (SELECT min(at) FROM heard)")" = 1 ] ||
    fail "no active time for the clicks"
echo "use: three clicks, a round won at card $(cat "$E2E_WORK/won-at"), a round lost to 10 s; one session"

# ---- kill -9 ----
e2e_under_x scene_kill || exit 1
[ "$(q "$RECORD" "PRAGMA quick_check")" = ok ] || fail "the killed program's record is damaged"
got=$(q "$RECORD" "SELECT character || '|' || reading FROM heard ORDER BY id DESC LIMIT 3" | tac | tr '\n' ' ')
[ "$got" = "爸|bà 妈|mā 好|hǎo " ] || fail "after SIGKILL the last clicks are: $got"
echo "kill -9: the three clicks of 1.5 s before are kept"

# ---- damaged ----
head -c 20000 /dev/urandom >"$RECORD"
rm -f "$RECORD-wal" "$RECORD-shm"
damaged=$(md5sum <"$RECORD")
e2e_under_x scene_trouble || exit 1
aside=$(find "$E2E_DIR" -name '学习记录-损坏-*.db')
[ "$(echo "$aside" | grep -c .)" = 1 ] || fail "files aside: '$aside'"
[ "$(md5sum <"$aside")" = "$damaged" ] || fail "the damaged file was changed"
[ "$(heard "$RECORD" | tr '\n' ' ')" = "学|xué " ] || fail "new record's clicks: $(heard "$RECORD")"
expect_won_round "$RECORD"
echo "damaged: moved aside as $(basename "$aside"), a new record holds the click and the round"

# ---- locked ----
# Another program holds the write lock for six seconds from before the board is up.
rm -f "$E2E_WORK/locked"
python3 - "$RECORD" "$E2E_WORK/locked" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
db.execute("INSERT INTO heard(at, character) VALUES(1, 'other')")
open(sys.argv[2], "w").close()
time.sleep(12)
db.execute("COMMIT")
PY
LOCKER=$!
e2e_on_exit "kill $LOCKER"
for ((i = 0; i < 50; i++)); do [ -f "$E2E_WORK/locked" ] && break; sleep 0.1; done
before=$(q "$RECORD" "SELECT count(*) FROM heard")
export RELIEVE="while kill -0 $LOCKER 2>/dev/null; do sleep 0.2; done"
e2e_under_x scene_trouble || exit 1
unset RELIEVE
got=$(q "$RECORD" "SELECT character FROM heard ORDER BY id" | tail -n 2 | tr '\n' ' ')
[ "$got" = "other 学 " ] || fail "after the lock the last clicks are: $got (before: $before)"
expect_won_round "$RECORD"
echo "locked: the click and the round waited for the other program and were written after it"

# ---- read-only, full disk: on file systems of their own ----
MOUNTS="$E2E_WORK/mounts"
mkdir -p "$MOUNTS/ro" "$MOUNTS/full"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64m tmpfs "$MOUNTS/ro" 2>/dev/null; then
    e2e_on_exit "umount '$MOUNTS/ro'"
    # The program on a read-only file system: its record goes to the user's data folder.
    mkdir -p "$MOUNTS/ro/program" "$MOUNTS/ro/data/kivola"
    cp "$E2E_DIR/kivola" "$E2E_DIR/汉字库.db" "$E2E_DIR/USERdat.ini" "$MOUNTS/ro/program/"
    cp "$RECORD" "$MOUNTS/ro/data/kivola/学习记录.db"
    mount -o remount,ro "$MOUNTS/ro" || fail "cannot make the file system read-only"
    E2E_DIR="$MOUNTS/ro/program"
    export XDG_DATA_HOME="$MOUNTS/ro/data"
    ro_before=$(md5sum <"$MOUNTS/ro/data/kivola/学习记录.db")
    e2e_under_x scene_trouble || exit 1
    [ "$(md5sum <"$MOUNTS/ro/data/kivola/学习记录.db")" = "$ro_before" ] || fail "read-only record changed"
    echo "read-only: the board worked (a round won at card $(cat "$E2E_WORK/won-at")), the file is unchanged"

    # A full disk: the user's data folder on a small tmpfs, filled up.
    mount -t tmpfs -o size=512k tmpfs "$MOUNTS/full" || fail "cannot mount the small file system"
    e2e_on_exit "umount '$MOUNTS/full'"
    export XDG_DATA_HOME="$MOUNTS/full"
    mkdir -p "$MOUNTS/full/kivola"
    dd if=/dev/zero of="$MOUNTS/full/filler" bs=4k 2>/dev/null
    export RELIEVE="rm -f '$MOUNTS/full/filler'"
    e2e_under_x scene_trouble || exit 1
    unset RELIEVE
    FULL_RECORD="$MOUNTS/full/kivola/学习记录.db"
    [ "$(heard "$FULL_RECORD" | tr '\n' ' ')" = "学|xué " ] ||
        fail "after the full disk the clicks are: $(heard "$FULL_RECORD" 2>&1)"
    expect_won_round "$FULL_RECORD"
    echo "full disk: the board worked; once there was room the click and the round were written"
else
    echo "read-only and full disk: no tmpfs can be mounted here (covered by progress_fault_test)"
fi
