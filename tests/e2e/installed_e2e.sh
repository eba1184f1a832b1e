#!/usr/bin/env bash
# The installed program, as a parent meets it: installed into a temporary DESTDIR, started
# through bin/kivola from the parent's home by a user who may not write to the program's
# directory (root runs it as nobody). The name typed in the name window must land in
# $HOME/.config/kivola/USERdat.ini as GBK, the learning record must begin in
# $HOME/.local/share/kivola/, and nothing may be written beside the program.
#   installed_e2e.sh BUILD_DIR
set -u
. "$(dirname "$0")/lib.sh"

readonly NAME="小明"

# On the virtual screen: start, open the name window, type, Enter.
installed() {
    local -a as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    e2e_start_in "$E2E_HOME" env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$E2E_HOME" \
        XDG_RUNTIME_DIR="$E2E_HOME/run" "${as_user[@]}" "$E2E_ROOT/usr/bin/kivola"
    e2e_wait_board
    e2e_function_button 1
    e2e_wait_window "^请您登记$"
    local window=$E2E_WIN
    e2e_focus "$window"
    xdotool type --delay 200 "$NAME"
    sleep 0.3
    xdotool key Return
    e2e_wait_closed "$window"
    e2e_stop
}

e2e_dispatch "$@"

e2e_need_tools
build="${1:?usage: $0 BUILD_DIR}"
if [ "$(id -u)" -eq 0 ] && ! command -v setpriv >/dev/null 2>&1; then
    echo "setpriv is missing: skipped"
    exit $E2E_SKIP
fi
E2E_WORK="$(mktemp -d)"
e2e_on_exit 'rm -rf "$E2E_WORK"'
chmod 755 "$E2E_WORK"
E2E_ROOT="$E2E_WORK/root"
E2E_HOME="$E2E_WORK/home"
mkdir -p "$E2E_HOME/run" "$KIVOLA_E2E_OUT"
chmod 700 "$E2E_HOME/run"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$E2E_HOME"
fi
export E2E_WORK E2E_ROOT E2E_HOME
DESTDIR="$E2E_ROOT" cmake --install "$build" --prefix /usr >"$E2E_WORK/install.log" 2>&1 || {
    cat "$E2E_WORK/install.log"
    exit 1
}
program_dir="$E2E_ROOT/usr/lib/kivola"
# Not root: the program's directory is made read-only, as an installed one is.
[ "$(id -u)" -eq 0 ] || chmod a-w "$program_dir"
e2e_on_exit 'chmod u+w "$E2E_ROOT/usr/lib/kivola"'
before=$(ls -A "$program_dir")

# The user reaches the screen without the server's cookie, which only root may read.
E2E_XVFB_ARGS="-ac" e2e_under_x installed || exit 1

settings="$E2E_HOME/.config/kivola/USERdat.ini"
if [ ! -f "$settings" ]; then
    echo "no settings file in $E2E_HOME/.config/kivola; files under the test folder:"
    find "$E2E_WORK" -name USERdat.ini
    exit 1
fi
expected=$(e2e_gbk_hex "[用户信息]\r\n用户姓名=$NAME\r\n")
if [ "$(od -An -tx1 "$settings" | tr -d ' \n')" != "$expected" ]; then
    echo "the settings file holds:"
    iconv -f GBK -t UTF-8 "$settings"
    exit 1
fi
if [ "$(ls -A "$program_dir")" != "$before" ]; then
    echo "files appeared in the program's directory: $(ls -A "$program_dir")"
    exit 1
fi
record="$E2E_HOME/.local/share/kivola/学习记录.db"
if [ ! -f "$record" ] || [ "$(stat -c %a "$(dirname "$record")")" != 700 ]; then
    echo "no learning record in a folder of the user's own: $(ls -la "$(dirname "$record")" 2>&1)"
    exit 1
fi
echo "the name is stored in \$HOME/.config/kivola/USERdat.ini in GBK, the record in ~/.local/share/kivola"
