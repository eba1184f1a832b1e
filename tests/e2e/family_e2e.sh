#!/usr/bin/env bash
# A family of two children through the real program (a test build whose day's active time
# is the number in a file the test writes, looked at twice a second):
#  - the picker comes after the splash; each child's board has their own lesson, and a click
#    lands in their own record; the small animal button on the board goes back to the picker;
#  - with the parent's lock on, 退出系统, the lesson editor's ball and kivola-parents ask the
#    question (its text is the lock window's title): a wrong answer keeps them shut, the
#    right one opens them; the parents' centre takes the PIN when one is set;
#  - at the day's limit the rest screen covers the board; a parent's answer gives 15 minutes;
#  - the eyes' rest comes after 20 active minutes and goes after 20 seconds;
#  - the real program rests the board on the active minutes its record holds for today.
# Pictures kept: family_e2e-picker.png, -board-1.png, -board-2.png, -lock.png, -rest.png,
# -eyes.png.
set -u
. "$(dirname "$0")/lib.sh"


readonly LESSON1="天地人你我他上下大小*^*tiān&*&dì&*&rén&*&nǐ&*&wǒ&*&tā&*&shàng&*&xià&*&dà&*&xiǎo&*&"
readonly LESSON2="山水日月木火土金一二*^*shān&*&shuǐ&*&rì&*&yuè&*&mù&*&huǒ&*&tǔ&*&jīn&*&yī&*&èr&*&"

q() { sqlite3 -batch "$1" "$2"; }

gbk() { printf "$1" | iconv -f UTF-8 -t GBK >"$2"; }

# Where child I (0, 1) of two lies on the picker: the centre of their animal.
pick_child() {
    local top=$(((E2E_H - 244) / 2 + 40))
    [ "$top" -lt 150 ] && top=150
    local left=$(((E2E_W - 428) / 2))
    xdotool mousemove $((left + $1 * 214 + 12 + 95)) $((top + 12 + 85)) click 1
    sleep 0.6
}

# A click on character cell 1 of the board, once the lesson panel has slid back in.
click_first_character() {
    e2e_move 400 300
    sleep 1.5
    e2e_click 115 227
    xdotool mousemove 0 0
    sleep 0.4
}

# The colour of the screen's pixel X,Y as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" +repage -depth 8 rgb:- | od -An -tu1 | awk '{print $1","$2","$3}'
}

# The rest screen's night sky is dark blue at the screen's top left; the tiles are orange.
is_night() {
    local r g b
    IFS=, read -r r g b <<<"$(pixel 20 20)"
    [ "$b" -gt 80 ] && [ "$r" -lt 90 ]
}
is_sky() {
    local r g b
    IFS=, read -r r g b <<<"$(pixel 20 20)"
    [ "$b" -gt 200 ] && [ "$r" -gt 120 ] && [ "$r" -lt 200 ]
}

# wait_until COMMAND SECONDS MESSAGE
wait_until() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        eval "$1" && return 0
        sleep 0.1
    done
    e2e_fail "$3"
}

# The answer to the question in the lock window's title.
answer_of() {
    python3 - "$1" <<'PY'
import re, sys
digits = dict(zip("零一二三四五六七八九", range(10)))
def number(text):
    total, section = 0, 0
    for ch in text:
        if ch in digits:
            section = digits[ch]
        else:
            unit = {"十": 10, "百": 100, "千": 1000}[ch]
            total += (section or 1) * unit
            section = 0
    return total + section
m = re.search(r"请算一算：(.+?)(加|乘)(.+?)等于几？", sys.argv[1])
a, b = number(m.group(1)), number(m.group(3))
print(a + b if m.group(2) == "加" else a * b)
PY
}

# The lock's question: waits for it and answers ANSWER (a number, or "right").
answer_lock() {
    e2e_wait_window "^请" 10
    local window=$E2E_WIN
    [ "$(e2e_size "$window")" = "460 440" ] || e2e_fail "the lock window is $(e2e_size "$window")"
    local answer=$1
    if [ "$answer" = right ]; then
        answer=$(answer_of "$(xdotool getwindowname "$window")")
    fi
    e2e_focus "$window"
    xdotool type --delay 80 "$answer"
    xdotool key Return
    sleep 0.4
    LOCK_WINDOW=$window
}

board() {
    e2e_start
    e2e_wait_board
    sleep 0.5
    e2e_keep picker
    pick_child 1
    e2e_keep board-2
    e2e_lesson_button 1
    sleep 0.5
    click_first_character
    # Back to the picker through the small animal beside the title, then the first child.
    e2e_click 636 48
    sleep 0.6
    pick_child 0
    e2e_keep board-1
    e2e_lesson_button 1
    sleep 0.5
    click_first_character
    sleep 0.5
    e2e_stop
}

lock() {
    e2e_start
    e2e_wait_board
    sleep 0.5
    pick_child 0
    # 退出系统: a wrong answer, then 取消 (Escape): the program goes on, no confirmation.
    e2e_click 48 544
    answer_lock 1
    e2e_keep lock "$LOCK_WINDOW"
    xdotool search --onlyvisible --name "" | grep -qx "$LOCK_WINDOW" ||
        e2e_fail "a wrong answer closed the lock"
    xdotool key Escape
    e2e_wait_closed "$LOCK_WINDOW"
    sleep 0.5
    grep -qx "400 300" <<<"$(e2e_sizes)" && e2e_fail "the exit confirmation opened without the answer"
    e2e_gone && e2e_fail "the program ended without the answer"
    # The lesson editor's ball: wrong, then right.
    e2e_function_button 5
    answer_lock 1
    xdotool key Escape
    e2e_wait_closed "$LOCK_WINDOW"
    sleep 0.5
    [ -n "$(e2e_window "^修改练习$")" ] && e2e_fail "the editor opened without the answer"
    e2e_function_button 5
    answer_lock right
    e2e_wait_window "^修改练习$"
    e2e_stop
    # 退出系统 with the right answer: the confirmation, then 是 ends the program with 0.
    e2e_start
    e2e_wait_board
    sleep 0.5
    pick_child 1
    e2e_click 48 544
    answer_lock right
    wait_until 'grep -qx "400 300" <<<"$(e2e_sizes)"' 10 "no exit confirmation after the answer"
    sleep 0.3
    xdotool mousemove $(((E2E_W - 400) / 2 + 110)) $(((E2E_H - 300) / 2 + 190)) click 1
    wait_until e2e_gone 10 "still running after yes"
    wait "$E2E_PID" || e2e_fail "the program ended with $?"
    E2E_PID=""
}

parents() {
    # The centre with a PIN: a wrong one and 取消 leave it shut, the right one opens it.
    e2e_start_in "$E2E_DIR" ./kivola-parents
    answer_lock 1111
    xdotool key Escape
    wait_until e2e_gone 10 "the parents' centre still runs after 取消"
    [ -z "$(e2e_window "家长中心")" ] || e2e_fail "the parents' centre opened without the PIN"
    e2e_start_in "$E2E_DIR" ./kivola-parents
    answer_lock 2580
    e2e_wait_window "家长中心" 20
    e2e_stop
}

rest() {
    echo 0 >"$MINUTES"
    e2e_start
    e2e_wait_board
    sleep 0.5
    pick_child 0
    is_night && e2e_fail "the rest screen came before the limit"
    echo 16 >"$MINUTES"
    wait_until is_night 5 "no rest screen at 16 minutes of a 15-minute day"
    e2e_keep rest
    # 家长：再学15分钟 at the bottom right, through the lock's question.
    xdotool mousemove $((E2E_W - 24 - 115)) $((E2E_H - 24 - 23)) click 1
    answer_lock right
    wait_until '! is_night' 5 "the rest screen stayed after the parent's answer"
    # The eyes' rest: 20 minutes more of active time.
    echo 30 >"$MINUTES"
    wait_until is_sky 5 "no rest for the eyes after 20 active minutes"
    sleep 1
    e2e_keep eyes
    wait_until '! is_sky' 25 "the rest for the eyes did not end after 20 seconds"
    e2e_stop
}

# The real program on the time its record holds: a record with 16 active minutes today and
# a limit of 15 rest the board as soon as the child is there.
recorded() {
    e2e_start_in "$E2E_DIR" ./kivola-real
    e2e_wait_board
    wait_until is_night 5 "no rest screen with 16 recorded minutes of a 15-minute day"
    e2e_stop
}

e2e_dispatch "$@"

PROGRAM="${1:?the family test build}"
PARENTS="${2:?kivola-parents}"
REAL="${3:?kivola}"

e2e_need_tools
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing: skipped"; exit $E2E_SKIP; }
e2e_prepare "$PROGRAM"
cp "$PARENTS" "$E2E_DIR/kivola-parents"
cp "$REAL" "$E2E_DIR/kivola-real"
MINUTES="$E2E_WORK/minutes"
echo 0 >"$MINUTES"
export KIVOLA_E2E_ACTIVE_MINUTES="$MINUTES" MINUTES
mkdir "$E2E_DIR/孩子2"
gbk "[用户信息]\r\n用户姓名=小明\r\n[学习数据]\r\n第一课=$LESSON1\r\n" "$E2E_DIR/USERdat.ini"
gbk "[用户信息]\r\n用户姓名=小红\r\n[学习数据]\r\n第一课=$LESSON2\r\n" "$E2E_DIR/孩子2/USERdat.ini"
gbk "[家庭]\r\n孩子=1,2\r\n[孩子2]\r\n动物=小兔\r\n" "$E2E_DIR/家庭.ini"
cp "$E2E_DIR/USERdat.ini" "$E2E_WORK/first-before"

e2e_under_x board || exit 1
first=$(q "$E2E_DIR/学习记录.db" "SELECT group_concat(character) FROM heard")
second=$(q "$E2E_DIR/孩子2/学习记录.db" "SELECT group_concat(character) FROM heard")
[ "$first" = "天" ] && [ "$second" = "山" ] || {
    echo "the first child's record heard '$first', the second child's '$second'"
    exit 1
}
cmp -s "$E2E_WORK/first-before" "$E2E_DIR/USERdat.ini" || { echo "the first child's settings changed"; exit 1; }
echo "each child's click is in their own record: 天 and 山"

for file in "$E2E_DIR/USERdat.ini" "$E2E_DIR/孩子2/USERdat.ini"; do
    gbk "[家长设置]\r\n家长锁=YES\r\n每天最多学习=15\r\n" "$E2E_WORK/lock"
    cat "$E2E_WORK/lock" >>"$file"
done
e2e_under_x lock || exit 1
echo "the lock kept 退出系统 and the editor shut to a wrong answer and opened to the right one"

pin=$(openssl passwd -6 -salt e2esaltvalue 2580)
for file in "$E2E_DIR/USERdat.ini" "$E2E_DIR/孩子2/USERdat.ini"; do
    printf '家长密码=%s\r\n' "$pin" | iconv -f UTF-8 -t GBK >>"$file"
done
e2e_under_x parents || exit 1
echo "the parents' centre opened to its PIN only"

# The rest: without the PIN again, so the lock asks its sum; the eyes' rest on.
for file in "$E2E_DIR/USERdat.ini" "$E2E_DIR/孩子2/USERdat.ini"; do
    sed -i '/^\xbc\xd2\xb3\xa4\xc3\xdc\xc2\xeb=/d' "$file"
    printf '护眼提醒=YES\r\n' | iconv -f UTF-8 -t GBK >>"$file"
done
E2E_TIMEOUT=120 e2e_under_x rest || exit 1
echo "the day's rest came at the limit and went with the parent's answer; the eyes rested 20 s"

# One child again (the family file gone), the real program, a record of 16 minutes today.
rm "$E2E_DIR/家庭.ini"
now=$(($(date +%s) * 1000))
if [ "$(date -d "@$(((now - 17 * 60000) / 1000))" +%F)" = "$(date +%F)" ]; then
    q "$E2E_DIR/学习记录.db" "INSERT INTO active(started, ended) VALUES($((now - 17 * 60000)), $((now - 60000)))"
    e2e_under_x recorded || exit 1
    echo "the real program rested the board on the 16 minutes its record holds for today"
else
    echo "just after midnight: the recorded day is too short for 16 minutes, not tried"
fi
