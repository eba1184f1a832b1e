#!/usr/bin/env bash
# The parents' centre after a scripted week: a record whose rounds the test writes at chosen
# times (local noon of the last six days, and a minute ago), read by the real kivola-parents.
# Its states (in the exported table), 大约认识 N 个字, active time and abandoned rounds (in the
# exported report) are those the memory gives:
#   一 found by ear six, four and one days ago: 认识了
#   二 found six days ago only (its two days are up): 要复习
#   三 found yesterday: 在学;  四 missed a minute ago, 土 picked in its place: 在学
#   五 heard only, 六 found in card rounds only, 七 in a round left unfinished: 新字
# 大约认识 = recall today of 一 (0.99), 二 (0.82), 三 (0.95) and 四 (1) = 3.8, shown as 4; card
# rounds or the unfinished round counted as reviews would make it 5 or more.
# Pictures of the pages are kept as memory-<page>.png.
set -u
. "$(dirname "$0")/lib.sh"

tab_x() { echo $((14 + 46 + 98 * $1)); }
readonly TAB_Y=121
readonly PAGES=(overview characters review books settings)

write_week() {
    python3 - "$1" "$2" <<'PY' || e2e_fail "cannot write the week's record"
import re, sqlite3, sys, time
header, path = sys.argv[1], sys.argv[2]
steps = re.findall(r'kRecordSchemaV\d+ = R"sql\((.*?)\)sql"', open(header, encoding="utf-8").read(), re.S)
db = sqlite3.connect(path)
for step in steps:
    db.executescript(step)
db.execute("PRAGMA user_version = %d" % len(steps))
now = int(time.time() * 1000)
def noon(days_ago):
    t = time.localtime(time.time() - days_ago * 86400)
    return int(time.mktime((t.tm_year, t.tm_mon, t.tm_mday, 12, 0, 0, 0, 0, -1)) * 1000)
def round_(at, target, wrong, won, kind="ear", abandoned=0, picks=()):
    db.execute("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, time_limit,"
               " kind, abandoned) VALUES (?, ?, '', ?, 4.0, ?, 10, ?, ?)",
               (at, target, wrong, won, kind, abandoned))
    rid = db.execute("SELECT max(id) FROM rounds").fetchone()[0]
    for p in picks:
        db.execute("INSERT INTO wrong_picks (round, picked) VALUES (?, ?)", (rid, p))
for d in (6, 4, 1):
    round_(noon(d), "一", 0, 1)
round_(noon(6), "二", 0, 1)
round_(noon(1), "三", 0, 1)
round_(now - 60000, "四", 1, 1, picks=("土",))
db.execute("INSERT INTO heard (at, character, reading) VALUES (?, '五', 'wǔ')", (noon(3),))
round_(noon(5), "六", 0, 1, kind="cards")
round_(noon(2), "六", 0, 1, kind="cards")
round_(noon(2) + 60000, "七", 0, 0, abandoned=1)
# A run of an hour today with twelve minutes of input.
db.execute("INSERT INTO sessions (started, ended) VALUES (?, ?)", (now - 3600000, now - 60000))
db.execute("INSERT INTO active (started, ended) VALUES (?, ?)", (now - 3000000, now - 2400000))
db.execute("INSERT INTO active (started, ended) VALUES (?, ?)", (now - 600000, now - 480000))
db.commit()
PY
}

week() {
    write_week "$E2E_SOURCE/src/progress/RecordSchema.h" "$E2E_DIR/学习记录.db"
    e2e_start_in "$E2E_DIR" ./kivola-parents
    e2e_wait_window "家长中心" 20
    sleep 1
    local window=$E2E_WIN page w h
    read -r w h <<<"$(e2e_size "$window")"
    for page in 0 1 2 4; do
        e2e_click_in "$window" "$(tab_x $page)" $TAB_Y
        sleep 0.8
        e2e_keep "${PAGES[$page]}" "$window"
    done
    e2e_save_through_dialog "$window" $((w - 218)) $TAB_Y "导出字表" "$E2E_WORK/table.csv"
    e2e_save_through_dialog "$window" $((w - 80)) $TAB_Y "导出报告" "$E2E_WORK/report.pdf"
    e2e_stop
    local c expected
    for expected in 一,认识了 二,要复习 三,在学 四,在学 五,新字 六,新字 七,新字; do
        c=${expected%%,*}
        grep -q "^$c,[^,]*,${expected#*,}," "$E2E_WORK/table.csv" ||
            e2e_fail "$c is not ${expected#*,}: $(grep "^$c," "$E2E_WORK/table.csv")"
    done
    pdftotext "$E2E_WORK/report.pdf" "$E2E_WORK/report.txt"
    local text
    text=$(tr -d '\n' <"$E2E_WORK/report.txt")
    for expected in "大约认识 4 个字" "一共 12 分钟" "找字测试玩了 8 次" "没玩完 1 次"; do
        grep -qF "$expected" <<<"$text" || e2e_fail "the report lacks '$expected': $text"
    done
    e2e_say "states, 大约认识 4 个字, 12 minutes active and one round left unfinished, as scripted"
}

e2e_dispatch "$@"

e2e_need_tools
command -v pdftotext >/dev/null || { echo "pdftotext is missing: skipped"; exit $E2E_SKIP; }
e2e_prepare
E2E_SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
export E2E_SOURCE
cp "$KIVOLA_BIN_DIR/kivola-parents" "$E2E_DIR/" || exit 1
export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data"
e2e_under_x week
