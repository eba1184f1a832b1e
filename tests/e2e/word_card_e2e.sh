#!/usr/bin/env bash
# The word card through the real program, seen and heard. The program runs with voice.pack
# and a small word book of its own beside it (学 学习 with a picture, 宝 宝宝 without) and
# plays to a private PulseAudio server whose null sink is recorded. A click on 学 must be
# heard as its syllable, then the word card comes above the blackboard and the word is heard
# as its syllables' recordings joined in order; a click on the card reads the word again; a
# click on 宝 brings its card and 宝宝 said with its tone change (bao2 bao3); with the parent's
# switch 点字时显示词语 off a click gives the syllable alone and no card. Pictures to look at:
# word_card_e2e-picture.png (学's card), word_card_e2e-plain.png (宝's), and
# word_card_e2e-off.png; on a failure the recording is kept as word_card_e2e-heard.raw.
set -u
. "$(dirname "$0")/lib.sh"

cell_x() { echo $((115 + 140 * (($1 - 1) % 5))); }
cell_y() { echo $((227 + 170 * (($1 - 1) / 5))); }

# Where the card may lie on the board: over the title, above the blackboard.
CARD_AREA="520x118+140+2"

# The card's area of the screen as a picture.
card_area() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$CARD_AREA"
    import -window root -crop "${w}x${h}+$((E2E_LEFT + x))+$((E2E_TOP + y))" +repage "$1"
}

# The number of pixels of two pictures that differ clearly.
differing() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# mark LABEL: notes the recording's length under LABEL.
mark() { echo "$1 $(stat -c %s "$RECORDING")" >>"$MARKS"; }

# heard_after LABEL COUNT: waits for COUNT sounds after the mark LABEL.
heard_after() {
    "$VOICE_CHECK" sounds "$RECORDING" "$(awk -v l="$1" '$1 == l {print $2}' "$MARKS")" "$2" ||
        e2e_fail "not $2 sounds after $1"
}

card_shown() {
    card_area "$E2E_WORK/now.png"
    [ "$(differing "$E2E_WORK/bare.png" "$E2E_WORK/now.png")" -gt 3000 ]
}

look_and_listen() {
    e2e_start
    e2e_wait_board
    xdotool mousemove 0 0
    sleep 1
    card_area "$E2E_WORK/bare.png"

    # 学: the syllable, then the card and the word. The screen is looked at while nothing
    # plays: a screenshot takes the processor from the sound on a busy machine.
    mark click
    e2e_click "$(cell_x 4)" "$(cell_y 4)"
    xdotool mousemove 0 0
    sleep 0.2
    card_shown && e2e_fail "the card came before the syllable"
    heard_after click 2
    card_shown || e2e_fail "no card after a click on 学"
    e2e_keep picture

    # A click on the card reads the word again; the card stays.
    mark card
    e2e_click 490 60
    xdotool mousemove 0 0
    heard_after card 1
    card_shown || e2e_fail "the card went at a click on itself"

    # 宝: its own card.
    mark plain
    e2e_click "$(cell_x 1)" "$(cell_y 1)"
    xdotool mousemove 0 0
    heard_after plain 2
    card_shown || e2e_fail "no card after a click on 宝"
    e2e_keep plain

    # A click elsewhere on the board (the blackboard below the characters) takes the card away.
    e2e_click 185 464
    xdotool mousemove 0 0
    sleep 0.5
    card_shown && e2e_fail "the card stayed after a click beside it"

    # The parent's switch off: the syllable alone, no card.
    printf '[家长设置]\r\n点字时显示词语=NO\r\n' | iconv -f UTF-8 -t GBK >"$E2E_DIR/USERdat.ini"
    mark off
    e2e_click "$(cell_x 4)" "$(cell_y 4)"
    xdotool mousemove 0 0
    heard_after off 1
    sleep 1
    card_shown && e2e_fail "a card came with the switch off"
    e2e_keep off
    mark end
    e2e_gone && e2e_fail "the program ended"
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare_listening "$1" compare

# The word book and its one picture: a red book.
printf '# the word card test\n学\tbook.svg\t学习\txue2 xi2\txuéxí\n宝\t\t宝宝\tbao3 bao3\tbǎobǎo\n' \
    >"$E2E_DIR/词语.dat"
mkdir "$E2E_DIR/图画"
cat >"$E2E_DIR/图画/book.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 72 72">
  <path d="M12 16 L36 22 L60 16 L60 58 L36 64 L12 58 Z" fill="#d22f27" stroke="#000" stroke-width="2"/>
  <path d="M16 19 L34 24 L34 58 L16 54 Z M38 24 L56 19 L56 54 L38 58 Z" fill="#fff"/>
  <path d="M36 22 L36 64" stroke="#000" stroke-width="2"/>
</svg>
SVG

MARKS="$E2E_WORK/marks"
export MARKS

export E2E_TIMEOUT=150
e2e_under_x look_and_listen || e2e_keep_recording
at() { awk -v l="$1" '$1 == l {print $2}' "$MARKS"; }
# No settings file while the cards were on: the program's volume and rate are the defaults.
settings="$E2E_WORK/defaults.ini"
: >"$settings"
check() { "$VOICE_CHECK" heard "$RECORDING" "$(at "$1")" "$(at "$2")" "$E2E_DIR/voice.pack" "$settings" "${@:3}"; }
echo "学, then its card:" && check click card xue2 xue2+xi2 &&
    echo "a click on the card:" && check card plain xue2+xi2 &&
    echo "宝, then its card:" && check plain off bao3 bao2+bao3 &&
    echo "the switch off:" && check off end xue2 || e2e_keep_recording
echo "the syllable, then the word card and the word joined from its syllables; the switch turns it off"
