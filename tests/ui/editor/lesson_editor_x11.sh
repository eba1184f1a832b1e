#!/usr/bin/env bash
# The lesson editor on a virtual 1024x768 X screen, driven as a parent would: double-click
# row 3, type ten characters with Latin letters and a space among them (xdotool delivers
# each as a key with its text), press Enter, close the success message, leave with the exit
# button. Lesson 3 must then be stored in USERdat.ini as GBK bytes with its pinyin.
#   lesson_editor_x11.sh CHILD [SHOT.png]   SHOT: a picture of the editor before Enter
# Skips (77) only without xvfb-run or xdotool.
set -u

readonly SKIP=77

if [ "${1:-}" = "--inside" ]; then
    child="$2"
    shot="${3:-}"
    say() { echo "x11: $*" >&2; }
    "$child" >child.out 2>child.err &
    pid=$!
    gone() { ! kill -0 "$pid" 2>/dev/null; }
    find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

    editor=""
    for _ in $(seq 1 200); do
        gone && { say "the child ended early"; cat child.err >&2; exit 91; }
        editor=$(find_window "^修改练习$")
        [ -n "$editor" ] && break
        sleep 0.1
    done
    [ -n "$editor" ] || { say "no editor after 20 s"; kill "$pid"; exit 92; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$editor")"
    [ "$WIDTH" = 359 ] && [ "$HEIGHT" = 500 ] || { say "editor is ${WIDTH}x$HEIGHT"; exit 93; }

    xdotool windowfocus --sync "$editor" 2>/dev/null || true
    # Row 3's edit box: 85,144 (210x30) inside the window.
    xdotool mousemove $((X + 180)) $((Y + 159)) click --repeat 2 --delay 80 1
    sleep 0.3
    xdotool type --delay 400 "宝宝a爱学习 爸妈好1开心"
    sleep 0.3
    if [ -n "$shot" ]; then
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
    fi
    xdotool key Return

    box=""
    for _ in $(seq 1 200); do
        box=$(find_window "^保存成功$")
        [ -n "$box" ] && break
        sleep 0.1
    done
    if [ -z "$box" ]; then
        say "no success message after 20 s; windows:"
        for w in $(xdotool search --onlyvisible --name "" 2>/dev/null); do
            say "  $(xdotool getwindowname "$w" 2>/dev/null)"
        done
        [ -n "${KIVOLA_FAILURE_SHOT:-}" ] && import -window root "$KIVOLA_FAILURE_SHOT"
        kill "$pid"
        exit 94
    fi
    sleep 0.3
    xdotool windowfocus --sync "$box" key Return
    sleep 0.5

    # The exit button: 265,445 (70x30).
    xdotool mousemove $((X + 300)) $((Y + 460)) click 1
    for _ in $(seq 1 100); do
        gone && break
        sleep 0.1
    done
    gone || { say "still running after the exit button"; kill "$pid"; exit 95; }
    wait "$pid"
    code=$?
    grep -qx closed child.out || { say "the editor did not return"; exit 96; }
    exit $code
fi

command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing: skipped"; exit $SKIP; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is missing: skipped"; exit $SKIP; }
self="$(realpath "$0")"
child="$(realpath "${1:?usage: $0 CHILD [SHOT.png]}")"
shot="${2:-}"
[ -n "$shot" ] && shot="$(realpath -m "$shot")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "${KIVOLA_BIN_DIR:?}/汉字库.db" "$work/"
cd "$work" || exit 1

timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash "$self" --inside "$child" "$shot"
code=$?
if [ "$code" -ne 0 ]; then
    echo "failed with code $code"
    exit 1
fi
expected=$(printf '[学习数据]\r\n第三课=宝宝爱学习爸妈好开心*^*bǎo&*&bǎo&*&ài&*&xué&*&xí&*&bà&*&mā&*&hǎo&*&kāi&*&xīn&*&\r\n' |
    iconv -f UTF-8 -t GBK | od -An -tx1 | tr -d ' \n')
actual=$(od -An -tx1 USERdat.ini | tr -d ' \n')
if [ "$actual" != "$expected" ]; then
    echo "USERdat.ini holds:"
    iconv -f GBK -t UTF-8 USERdat.ini
    exit 1
fi
echo "lesson 3 stored with its pinyin, as GBK"
