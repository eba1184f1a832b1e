#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under the prefix /usr and checks what a
# desktop expects to find there; then under another prefix, whose program directory the menu
# entry must name, and runs its starter script bin/kivola (with a stand-in for the program)
# the ways a user starts it.
set -euo pipefail
build="$1"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest/usr-prefix" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr-prefix"

fail=0
need() {
    if [ ! -e "$root$1" ]; then
        echo "missing: $1" >&2
        fail=1
    fi
}
need /usr/lib/kivola/kivola
need /usr/lib/kivola/汉字库.db
need /usr/lib/kivola/课本.dat
need /usr/lib/kivola/词语.dat
need /usr/lib/kivola/词语-CC-BY-SA-4.0.TXT
need /usr/lib/kivola/图画-CC-BY-SA-4.0.TXT
need /usr/lib/kivola/课本-来源.TXT
need /usr/lib/kivola/图画/1F408.svg
# Every picture the word book names is installed, and nothing else lies in the folder.
named=$(cut -f2 "$build/bin/词语.dat" | grep -v '^#' | grep . | sort -u)
there=$(ls "$root/usr/lib/kivola/图画" 2>/dev/null | sort)
[ "$named" = "$there" ] || { echo "the pictures' folder is not the word book's pictures" >&2; fail=1; }
need /usr/lib/kivola/voice.pack
need /usr/share/doc/kivola/copyright
need /usr/lib/kivola/Help.chm
need /usr/lib/kivola/笔顺.dat
need /usr/lib/kivola/笔顺-ARPHICPL.TXT
need /usr/share/doc/kivola/copyright
need /usr/share/applications/org.kivola.Kivola.desktop
need /usr/lib/kivola/kivola-parents
need /usr/bin/kivola-parents
need /usr/share/applications/org.kivola.Kivola.Parents.desktop
need /usr/share/metainfo/org.kivola.Kivola.metainfo.xml
for size in 16 22 24 32 48 64 128 256; do
    for name in org.kivola.Kivola org.kivola.Kivola.Parents; do
        icon="/usr/share/icons/hicolor/${size}x${size}/apps/$name.png"
        need "$icon"
        if [ -e "$root$icon" ]; then
            dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$root$icon")
            [ "$dims" = "$size $size" ] || { echo "$icon is $dims" >&2; fail=1; }
        fi
    done
done
[ -x "$root/usr/lib/kivola/kivola" ] || { echo "the program is not executable" >&2; fail=1; }

# The menu entry starts the program in its directory under the prefix, whatever the DESTDIR.
path_of_entry() {
    sed -n 's/^Path=//p' "$1/share/applications/org.kivola.Kivola.desktop"
}
path=$(path_of_entry "$root/usr")
[ "$path" = /usr/lib/kivola ] || { echo "prefix /usr: the menu entry has Path=$path" >&2; fail=1; }
path=$(sed -n 's/^Path=//p' "$root/usr/share/applications/org.kivola.Kivola.Parents.desktop")
[ "$path" = /usr/lib/kivola ] ||
    { echo "prefix /usr: the parents' centre's menu entry has Path=$path" >&2; fail=1; }
DESTDIR="$dest/opt-prefix" cmake --install "$build" --prefix "/opt/kivola test/" >/dev/null
path=$(path_of_entry "$dest/opt-prefix/opt/kivola test")
[ "$path" = "/opt/kivola test/lib/kivola" ] ||
    { echo "prefix /opt/kivola test: the menu entry has Path=$path" >&2; fail=1; }

# bin/kivola is a script, not a link: it changes to the program directory (found from its
# own place, through links) and hands the program its arguments. A stand-in program in the
# second install (whose prefix holds a space) reports its directory and arguments.
for starter in "$root/usr/bin/kivola" "$dest/opt-prefix/opt/kivola test/bin/kivola"; do
    if [ -L "$starter" ] || [ ! -f "$starter" ] || [ ! -x "$starter" ]; then
        echo "$starter is not an executable file" >&2
        fail=1
    fi
done
program_dir="$dest/opt-prefix/opt/kivola test/lib/kivola"
cat >"$program_dir/kivola" <<'STANDIN'
#!/bin/sh
pwd -P
for a in "$@"; do echo "[$a]"; done
STANDIN
mkdir -p "$dest/home/bin"
ln -s "$dest/opt-prefix/opt/kivola test/bin/kivola" "$dest/home/bin/kivola"
expected=$(printf '%s\n' "$(cd "$program_dir" && pwd -P)" "[a b]" "[]" "[-x]")
while read -r how command; do
    got=$(cd "$dest/home" && env PATH="$dest/home/bin:$PATH" sh -c "$command \"a b\" '' -x") ||
        { echo "bin/kivola $how failed" >&2; fail=1; continue; }
    [ "$got" = "$expected" ] || { printf 'bin/kivola %s gave:\n%s\n' "$how" "$got" >&2; fail=1; }
done <<RUNS
directly '$dest/opt-prefix/opt/kivola test/bin/kivola'
through-a-link-on-PATH kivola
relative-to-the-current-directory '../opt-prefix/opt/kivola test/bin/kivola'
RUNS
exit $fail
