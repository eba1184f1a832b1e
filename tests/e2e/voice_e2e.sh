#!/usr/bin/env bash
# The recorded voice through the real program, as a listener hears it. The program runs
# with voice.pack beside it and no settings file, so the recorded voice is its standard
# voice, and plays to a private PulseAudio server whose null sink is recorded. Each of the
# ten characters of the greeting board is clicked, then each of lesson 3's; every click must
# be heard as the recording of the syllable shown above the character, played whole at the
# program's volume and rate. A click waits for the sound before it to have ended, so no
# click cuts another. The comparison (kivola_voice_check, the first argument) prints a
# table: the character, its pinyin and syllable, the correlation with that syllable's
# recording and the best with any other of the lessons' syllables, and the lengths heard
# and played. Picture to look at: the board showing lesson 3, voice_e2e-lesson3.png; on a
# failure the recording is kept as voice_e2e-heard.raw.
set -u
. "$(dirname "$0")/lib.sh"

# The centre of character cell N on the board.
cell_x() { echo $((115 + 140 * (($1 - 1) % 5))); }
cell_y() { echo $((227 + 170 * (($1 - 1) / 5))); }

# Clicks the ten characters in turn, each once the sound of the one before has ended, and
# notes the recording's length at each click in CLICKS (as at anything else done, a mark).
click_all() {
    local n from
    for ((n = 1; n <= 10; n++)); do
        from=$(stat -c %s "$RECORDING")
        echo "click $from" >>"$CLICKS"
        e2e_click "$(cell_x "$n")" "$(cell_y "$n")"
        xdotool mousemove 0 0
        "$VOICE_CHECK" wait "$RECORDING" "$from" || e2e_fail "click $n of $1 was not heard"
    done
}

listen() {
    e2e_start
    e2e_wait_board
    click_all "the greeting board"
    local from
    from=$(stat -c %s "$RECORDING")
    echo "mark $from" >>"$CLICKS"
    e2e_lesson_button 3
    # The pointer back over the board, where the lesson panel slides in and gives the
    # blackboard back (it takes no clicks while the panel is out), then away from it.
    e2e_move 400 300
    sleep 1
    xdotool mousemove 0 0
    # The plaque's click sound is heard before the lesson's characters are clicked.
    "$VOICE_CHECK" quiet "$RECORDING" "$from" || e2e_fail "no quiet after the lesson's click"
    e2e_keep lesson3
    click_all "lesson 3"
    e2e_gone && e2e_fail "the program ended"
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare_listening "$1"

CLICKS="$E2E_WORK/clicks"
export CLICKS

export E2E_TIMEOUT=300
e2e_under_x listen || e2e_keep_recording
"$VOICE_CHECK" compare "$RECORDING" "$CLICKS" "$E2E_DIR/voice.pack" "$E2E_DIR/USERdat.ini" \
    greeting 3 || e2e_keep_recording
echo "each of the 20 clicks was heard whole as the recording of the syllable shown"
