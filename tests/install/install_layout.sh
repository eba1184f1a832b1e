#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under the prefix /usr and checks what a
# desktop expects to find there.
set -euo pipefail
build="$1"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null

fail=0
need() {
    if [ ! -e "$dest$1" ]; then
        echo "missing: $1" >&2
        fail=1
    fi
}
need /usr/lib/kivola/kivola
need /usr/lib/kivola/汉字库.db
need /usr/lib/kivola/Help.chm
need /usr/share/applications/org.kivola.Kivola.desktop
need /usr/share/metainfo/org.kivola.Kivola.metainfo.xml
for size in 16 22 24 32 48 64 128 256; do
    icon="/usr/share/icons/hicolor/${size}x${size}/apps/org.kivola.Kivola.png"
    need "$icon"
    if [ -e "$dest$icon" ]; then
        dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$dest$icon")
        [ "$dims" = "$size $size" ] || { echo "$icon is $dims" >&2; fail=1; }
    fi
done

# bin/kivola is a relative link to the program, so the program finds its directory.
link="$dest/usr/bin/kivola"
if [ ! -L "$link" ] || [ "$(readlink "$link")" != "../lib/kivola/kivola" ]; then
    echo "usr/bin/kivola is not a link to ../lib/kivola/kivola" >&2
    fail=1
fi
[ -x "$dest/usr/lib/kivola/kivola" ] || { echo "the program is not executable" >&2; fail=1; }
grep -qx 'Path=/usr/lib/kivola' "$dest/usr/share/applications/org.kivola.Kivola.desktop" ||
    { echo "the menu entry does not start the program in its directory" >&2; fail=1; }
exit $fail
