#!/usr/bin/env bash
# The start-up notice through the program's test build (kivola_notice_e2e, which asks the
# notice server that KIVOLA_E2E_NOTICE_HOST names), each case on a fresh screen:
#   served  a server on 127.0.0.1 answers tz.txt ("tcck" and a line, in GBK) and tz.htm:
#           the notice line shows in red at the top of the board, the window "通知："
#           (337x240) comes up some seconds later, and the page was asked for;
#   closed  nothing listens on the port: the board comes, the notice line is empty (its
#           red default text gone) and no notice window opens.
# Pictures to look at: notice_e2e-served.png, notice_e2e-closed.png.
#   notice_e2e.sh PROGRAM
set -u
. "$(dirname "$0")/lib.sh"

readonly LINE="小朋友们好，第十课学完了吗？"

# Pixels of the notice line's red (255,0,0) in its place on the board, 128,16 (448x16).
red_in_notice_line() {
    e2e_shot "$E2E_WORK/screen.png"
    # One pixel a line: "x,y: (r,g,b) ...".
    convert "$E2E_WORK/screen.png" -crop "448x16+$((E2E_LEFT + 128))+$((E2E_TOP + 16))" \
        +repage txt:- |
        awk -F'[(),]' 'NR > 1 && $3 > 200 && $4 < 80 && $5 < 80 { n++ } END { print n + 0 }'
}

# run_case NAME WINDOW: the program asking KIVOLA_E2E_NOTICE_HOST; WINDOW: yes or no.
run_case() {
    local name=$1 window=$2
    e2e_start
    e2e_wait_board
    xdotool mousemove 0 0
    if [ "$window" = yes ]; then
        e2e_wait_window "^通知：$" 15
        [ "$(e2e_size "$E2E_WIN")" = "337 240" ] || e2e_fail "the notice window is $(e2e_size "$E2E_WIN")"
        # Its page is loaded by now or about to be.
        sleep 0.5
    else
        # The window would come 3 s after the notice; give it twice that.
        local i
        for ((i = 0; i < 60; i++)); do
            [ -n "$(e2e_window "^通知：$")" ] && e2e_fail "a notice window opened"
            e2e_gone && e2e_fail "the program ended"
            sleep 0.1
        done
    fi
    local red
    red=$(red_in_notice_line)
    e2e_keep "$name"
    if [ "$window" = yes ] && [ "$red" -lt 20 ]; then
        e2e_fail "the notice line shows nothing ($red red pixels)"
    fi
    if [ "$window" = no ] && [ "$red" -ne 0 ]; then
        e2e_fail "the notice line still shows something ($red red pixels)"
    fi
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
e2e_prepare "${1:?usage: $0 PROGRAM}"
command -v python3 >/dev/null 2>&1 || { echo "python3 is missing"; exit 1; }

# The notice server's files, in GBK as the maker's server keeps them.
site="$E2E_WORK/site"
mkdir "$site"
printf 'tcck%s' "$LINE" | iconv -f UTF-8 -t GBK >"$site/tz.txt"
printf '%s\n' '<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">' \
    '</head><body><h3>通知</h3><p>周末来学第十课：人口手足眼耳鼻舌脑心。</p></body></html>' |
    iconv -f UTF-8 -t GBK >"$site/tz.htm"

# The server on a free port of 127.0.0.1, which it names when it is ready.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$E2E_WORK/server.log" 2>&1 &
server=$!
e2e_on_exit "kill $server"
port=""
for _ in $(seq 1 100); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$E2E_WORK/server.log")
    [ -n "$port" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
[ -n "$port" ] || { echo "the notice server did not start:"; cat "$E2E_WORK/server.log"; exit 1; }
# A port nobody listens on: taken from the system, then given back.
closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

failed=0
#        case    notice server        window
while read -r name host window; do
    if ! KIVOLA_E2E_NOTICE_HOST="$host" e2e_under_x run_case "$name" "$window"; then
        echo "case $name failed"
        failed=1
    fi
done <<EOF
served   127.0.0.1:$port      yes
closed   127.0.0.1:$closed    no
EOF

for path in /tz.txt /tz.htm; do
    if ! grep -q "\"GET $path HTTP" "$E2E_WORK/server.log"; then
        echo "the server was not asked for $path:"
        cat "$E2E_WORK/server.log"
        failed=1
    fi
done
[ "$failed" = 0 ] && echo "the notice line and window came from the server; a closed port shows neither"
exit $failed
