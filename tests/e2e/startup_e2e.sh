#!/usr/bin/env bash
# Start-up as the X server sees it: the real program is started by a window watcher
# (kivola_startwatch), which notes every window mapped and unmapped. Whatever the notice
# check does, the screen is never bare: the splash (400x300) is mapped first and stays mapped
# until the full-screen main window has been mapped, and the main window is mapped once and
# never unmapped on the way. Each case on a fresh screen:
#   nonotice  the built program, whose notice server cannot be reached here: the check ends
#             at once, long before the splash's time is up;
#   slow      the notice test build against a server that answers after 2 s, when the board
#             is already shown.
#   startup_e2e.sh WATCHER NOTICE_PROGRAM
set -u
. "$(dirname "$0")/lib.sh"

# check_log LOG: the order of the windows in the watcher's log.
check_log() {
    awk -v W="$E2E_W" -v H="$E2E_H" '
        $2 == "map" || $2 == "unmap" {
            if ($4 == "400x300") { kind = "splash" } else if ($4 == W "x" H) { kind = "board" } else { next }
            events[++n] = $2 " " kind
        }
        END {
            state = "none"; boardMaps = 0
            for (i = 1; i <= n; i++) {
                e = events[i]
                if (e == "map splash") {
                    if (state != "none") { print "the splash was mapped again (" state ")"; exit 1 }
                    state = "splash"
                } else if (e == "map board") {
                    if (state != "splash") { print "the board was mapped without the splash up (" state ")"; exit 1 }
                    boardMaps++; state = "both"
                } else if (e == "unmap splash") {
                    if (state == "board") { continue } # the same unmap, once more as sent to the root
                    if (state != "both") { print "the splash went before the board was mapped"; exit 1 }
                    state = "board"
                } else if (e == "unmap board") {
                    print "the main window was unmapped"; exit 1
                }
            }
            if (boardMaps != 1) { print "the main window was mapped " boardMaps " times"; exit 1 }
            if (state != "board") { print "start-up ended with " state " shown"; exit 1 }
        }' "$1"
}

# run_case NAME COMMAND...: the program under the watcher, the log checked.
run_case() {
    local name=$1
    shift
    cd "$E2E_DIR" || exit 1
    read -r E2E_W E2E_H < <(xdotool getdisplaygeometry)
    "$WATCHER" 20 1500 "$@" >"$E2E_WORK/$name.log" 2>>"$E2E_WORK/program.log"
    local code=$?
    e2e_say "$name: $(tr '\n' ';' <"$E2E_WORK/$name.log")"
    [ "$code" -eq 0 ] || { echo "$name: no full-screen window was mapped"; return 1; }
    check_log "$E2E_WORK/$name.log" || { echo "$name: see the log above"; return 1; }
}

e2e_dispatch "$@"

e2e_need_tools
WATCHER="${1:?usage: $0 WATCHER NOTICE_PROGRAM}"
e2e_prepare
cp "${2:?usage: $0 WATCHER NOTICE_PROGRAM}" "$E2E_DIR/kivola_notice"
export WATCHER

# A notice server on 127.0.0.1 that holds its answer for 2 s.
site="$E2E_WORK/site"
mkdir "$site"
cat >"$E2E_WORK/slow_server.py" <<'EOF'
import http.server, sys, time
class Slow(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(2)
        body = b"abcdline"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Slow)
print(server.server_address[1], flush=True)
server.serve_forever()
EOF
python3 -u "$E2E_WORK/slow_server.py" >"$E2E_WORK/server.port" 2>"$E2E_WORK/server.log" &
server=$!
e2e_on_exit "kill $server"
port=""
for _ in $(seq 1 100); do
    port=$(head -n 1 "$E2E_WORK/server.port")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the notice server did not start"; exit 1; }

failed=0
e2e_under_x run_case nonotice ./kivola || failed=1
KIVOLA_E2E_NOTICE_HOST="127.0.0.1:$port" e2e_under_x run_case slow ./kivola_notice || failed=1
[ "$failed" = 0 ] && echo "the splash stayed mapped until the main window was, which was mapped once"
exit $failed
