#!/usr/bin/env bash
# The test by ear through the real program, as a child meets it: no settings file (the test
# by ear is the default), the greeting lesson (宝宝爱学习爸妈好开心), the recorded voice beside
# the program, sound to a private PulseAudio server whose null sink is recorded. 水平测试 must
# be heard reading one of the board's characters: which one is found by the recording alone
# (kivola_voice_check which, the first argument, correlates what was heard with each of the
# lesson's syllables). A wrong pick is dimmed and the target is heard again; the heard target
# wins. A second round with a ten-second limit, not the same target, runs out: the target
# lights up in its cell and is heard once more, then the board is back in learning. A third
# round is left with 重新学习. After each the record beside the program holds the round, its
# kind, the character picked wrongly and whether it was left unfinished. Then
# 今日复习 on a record with nothing due shows its picture. Pictures to look at:
# ear_e2e-round.png, -wrong.png, -answer.png, -review.png.
set -u
. "$(dirname "$0")/lib.sh"

readonly CHARS=(宝 宝 爱 学 习 爸 妈 好 开 心)
readonly READINGS=(bǎo bǎo ài xué xí bà mā hǎo kāi xīn)

cell_x() { echo $((115 + 140 * (($1 - 1) % 5))); }
cell_y() { echo $((227 + 170 * (($1 - 1) / 5))); }

q() { sqlite3 -batch "$RECORD" "$1"; }

# The recording's length now.
mark() { stat -c %s "$RECORDING"; }

# heard FROM: the cells of the syllables heard since byte FROM, one a line (0: another sound).
heard() { "$VOICE_CHECK" which "$RECORDING" "$1" "$E2E_DIR/voice.pack" "$E2E_DIR/USERdat.ini" greeting; }

# The cell (1..10) read in the first syllable heard since FROM; fails when none is a syllable.
target_heard() {
    local cells
    cells=$(heard "$1")
    echo "$cells" >>"$E2E_WORK/heard.log"
    awk '$1 != 0 { print $1; exit }' <<<"$cells" | grep . || e2e_fail "no syllable of the board heard: $cells"
}

# A picture of the screen, and the crop of cell N from it.
shot() { import -window root "$E2E_WORK/screen.png"; }
cell_crop() {
    convert "$E2E_WORK/screen.png" -crop "110x110+$((E2E_LEFT + $(cell_x "$1") - 55))+$((E2E_TOP + $(cell_y "$1") - 55))" +repage "$2"
}
# The brightest grey (0..1) of cell N's crop: how light its ink is.
ink() {
    cell_crop "$1" "$E2E_WORK/cell.png"
    convert "$E2E_WORK/cell.png" -colorspace Gray -format "%[fx:maxima]" info:
}
# The mean red and blue (0..1) of cell N's crop.
mean_rb() {
    cell_crop "$1" "$E2E_WORK/cell.png"
    convert "$E2E_WORK/cell.png" -format "%[fx:mean.r] %[fx:mean.b]" info:
}

wait_sound() { "$VOICE_CHECK" wait "$RECORDING" "$1" || e2e_fail "$2: nothing heard"; }

# The last round's row: target|reading|wrong cards|won|time limit|kind|abandoned|the
# characters picked in the target's place.
last_round() {
    q "SELECT target || '|' || reading || '|' || wrong_cards || '|' || won || '|' || time_limit
              || '|' || kind || '|' || abandoned || '|' || (SELECT ifnull(group_concat(picked, ''), '')
              FROM wrong_picks WHERE round = rounds.id)
       FROM rounds ORDER BY id DESC LIMIT 1"
}
# expect_round TARGET_CELL WRONG WON LIMIT ABANDONED [PICKED]
expect_round() {
    local want="${CHARS[$(($1 - 1))]}|${READINGS[$(($1 - 1))]}|$2|$3|$4|ear|$5|${6:-}" got i
    for ((i = 0; i < 30; i++)); do
        got=$(last_round 2>/dev/null)
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    e2e_fail "round row '$got', expected '$want'"
}

play() {
    e2e_start
    e2e_wait_board
    RECORD="$E2E_DIR/学习记录.db"

    # ---- a round without a limit: a wrong pick, then the target ----
    local from target wrong cells
    from=$(mark)
    e2e_click 760 544
    xdotool mousemove 0 0
    wait_sound "$from" "the round's start"
    target=$(target_heard "$from") || exit 1
    e2e_say "round 1: heard cell $target (${CHARS[$((target - 1))]})"
    e2e_keep round
    # A character of another syllable.
    for wrong in 3 4 5 6 7 8 9 10 1; do
        [ "${READINGS[$((wrong - 1))]}" != "${READINGS[$((target - 1))]}" ] && break
    done
    from=$(mark)
    e2e_click "$(cell_x "$wrong")" "$(cell_y "$wrong")"
    xdotool mousemove 0 0
    wait_sound "$from" "the wrong pick"
    sleep 0.5
    cells=$(heard "$from")
    echo "$cells" >>"$E2E_WORK/heard.log"
    # The wrong-pick sound, then the target again.
    [ "$(awk '$1 != 0' <<<"$cells" | tail -n 1 | cut -d' ' -f1)" = "$target" ] ||
        e2e_fail "after the wrong pick the target was not heard again: $cells"
    shot
    e2e_keep wrong
    local dim light other
    for other in 1 2 3 4 5 6 7 8 9 10; do
        [ "$other" != "$wrong" ] && [ "$other" != "$target" ] && break
    done
    dim=$(ink "$wrong")
    light=$(ink "$other")
    awk -v d="$dim" -v l="$light" 'BEGIN { exit !(d < 0.5 * l) }' ||
        e2e_fail "the wrong pick (cell $wrong) is not dimmed: ink $dim against $light"
    # Picked again: nothing, not even a sound.
    from=$(mark)
    e2e_click "$(cell_x "$wrong")" "$(cell_y "$wrong")"
    xdotool mousemove 0 0
    "$VOICE_CHECK" quiet "$RECORDING" "$from" || e2e_fail "no quiet"
    [ -z "$(heard "$from")" ] || e2e_fail "a dimmed character was picked again: $(heard "$from")"
    e2e_click "$(cell_x "$target")" "$(cell_y "$target")"
    xdotool mousemove 0 0
    expect_round "$target" 1 1 0 0 "${CHARS[$((wrong - 1))]}"
    local first=$target
    "$VOICE_CHECK" quiet "$RECORDING" "$(mark)" || e2e_fail "no quiet after the round"

    # ---- a round of ten seconds that runs out ----
    e2e_move 670 500
    xdotool click 5
    sleep 0.3
    xdotool mousemove 0 0
    from=$(mark)
    e2e_click 760 544
    xdotool mousemove 0 0
    wait_sound "$from" "the second round's start"
    target=$(target_heard "$from") || exit 1
    e2e_say "round 2: heard cell $target (${CHARS[$((target - 1))]})"
    [ "${CHARS[$((target - 1))]}" != "${CHARS[$((first - 1))]}" ] || e2e_fail "the same target twice in a row"
    from=$(mark)
    sleep 9.3
    # The answer: lit, read once more, the picture beside it.
    shot
    local rb lit=""
    for ((i = 0; i < 20; i++)); do
        shot
        rb=$(mean_rb "$target")
        if awk -v r="${rb% *}" -v b="${rb#* }" 'BEGIN { exit !(r > 0.7 && b < 0.6) }'; then
            lit=yes
            break
        fi
        sleep 0.1
    done
    [ -n "$lit" ] || e2e_fail "the answer (cell $target) did not light up: mean red, blue $rb"
    e2e_keep answer
    wait_sound "$from" "the answer"
    [ "$(awk '$1 != 0' <<<"$(heard "$from")" | tail -n 1 | cut -d' ' -f1)" = "$target" ] ||
        e2e_fail "the answer was not read: $(heard "$from")"
    expect_round "$target" 0 0 10 0
    # Then back to learning: the cell in the board's colours again.
    sleep 4.5
    shot
    rb=$(mean_rb "$target")
    awk -v r="${rb% *}" 'BEGIN { exit !(r < 0.5) }' || e2e_fail "still lit after the answer: $rb"

    # ---- a round left with 重新学习 ----
    from=$(mark)
    e2e_click 760 544
    xdotool mousemove 0 0
    wait_sound "$from" "the third round's start"
    target=$(target_heard "$from") || exit 1
    e2e_click 268 548
    xdotool mousemove 0 0
    expect_round "$target" 0 0 10 1
    [ "$(q "SELECT count(*) FROM rounds")" = 3 ] || e2e_fail "not three rounds"

    # ---- 今日复习 with nothing due ----
    e2e_click 392 560
    xdotool mousemove 0 0
    sleep 0.5
    e2e_keep review
    e2e_stop
}

# 今日复习 on a record where 日, 月 and 水 were found at the first pick 30, 20 and 12 days ago:
# all three are due, 日 the least remembered. The clicks on the board's first four cells then
# tell which characters it shows, with which readings.
review_due() {
    e2e_start
    e2e_wait_board
    RECORD="$E2E_DIR/学习记录.db"
    e2e_click 392 560
    xdotool mousemove 0 0
    sleep 0.6
    e2e_keep review-due
    local n
    for n in 1 2 3 4; do
        e2e_click "$(cell_x "$n")" "$(cell_y "$n")"
        xdotool mousemove 0 0
        sleep 0.5
    done
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare_listening "$1" sqlite3 convert

keep_recording() {
    [ -f "$E2E_WORK/heard.log" ] && cat "$E2E_WORK/heard.log"
    e2e_keep_recording
}

export E2E_TIMEOUT=240
e2e_under_x play || keep_recording
cat "$E2E_WORK/heard.log"
echo "by ear: the target heard and found after a wrong pick (dimmed, target read again), a"
echo "round out of time with the answer lit and read, a round left; each in the record"

RECORD="$E2E_DIR/学习记录.db"
sqlite3 -batch "$RECORD" "
    INSERT INTO rounds(at, target, reading, wrong_cards, seconds, won, time_limit, kind, abandoned)
    SELECT CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) - days * 86400000,
           target, reading, 0, 3, 1, 0, 'ear', 0
    FROM (SELECT 30 AS days, '日' AS target, 'rì' AS reading
          UNION ALL SELECT 20, '月', 'yuè' UNION ALL SELECT 12, '水', 'shuǐ');
    DELETE FROM heard;" || { echo "cannot write the record"; exit 1; }
e2e_under_x review_due || exit 1
got=$(sqlite3 -batch "$RECORD" "SELECT character || '|' || reading FROM heard ORDER BY id" | tr '\n' ' ')
[ "$got" = "日|rì 月|yuè 水|shuǐ " ] || { echo "今日复习 put on the board: $got"; exit 1; }
echo "今日复习: 日, 月, 水, least remembered first, with their pinyin; the fourth place empty"
