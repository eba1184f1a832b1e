#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks it as apt would install it:
# the files under /usr, the starter script, a menu entry that starts the program in
# /usr/lib/kivola (not in a folder of the build), the validators on the extracted files, and
# the library dependencies dpkg-shlibdeps found.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
debs=("$work"/out/kivola_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no kivola_*.deb" >&2; exit 1; }
deb="${debs[0]}"

fail=0
listing=$(dpkg-deb -c "$deb")
entry_of() { # the listing line of a path, e.g. ./usr/bin/kivola
    awk -v p="$1" '$6 == p' <<<"$listing"
}
for path in ./usr/lib/kivola/kivola ./usr/lib/kivola/汉字库.db ./usr/lib/kivola/Help.chm \
    ./usr/lib/kivola/课本.dat ./usr/lib/kivola/笔顺.dat ./usr/lib/kivola/笔顺-ARPHICPL.TXT \
    ./usr/lib/kivola/词语.dat ./usr/lib/kivola/图画/1F408.svg ./usr/lib/kivola/课本-来源.TXT \
    ./usr/lib/kivola/词语-CC-BY-SA-4.0.TXT ./usr/lib/kivola/图画-CC-BY-SA-4.0.TXT \
    ./usr/share/doc/kivola/copyright \
    ./usr/lib/kivola/kivola-parents \
    ./usr/lib/kivola/voice.pack ./usr/share/doc/kivola/CC-BY-SA-3.0 \
    ./usr/share/applications/org.kivola.Kivola.desktop \
    ./usr/share/applications/org.kivola.Kivola.Parents.desktop \
    ./usr/share/metainfo/org.kivola.Kivola.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.kivola.Kivola.png \
    ./usr/share/icons/hicolor/256x256/apps/org.kivola.Kivola.Parents.png; do
    [ -n "$(entry_of "$path")" ] || { echo "the package lacks $path" >&2; fail=1; }
done
# The starters are executable files, not links.
for starter in ./usr/bin/kivola ./usr/bin/kivola-parents; do
    case "$(entry_of "$starter")" in
    -rwxr-xr-x*) ;;
    *) echo "$starter: $(entry_of "$starter")" >&2; fail=1 ;;
    esac
done
outside=$(awk '$6 !~ /^\.\/(usr\/.*)?$/ { print $6 }' <<<"$listing")
[ -z "$outside" ] || { echo "files outside /usr: $outside" >&2; fail=1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
entries=("$root/usr/share/applications/org.kivola.Kivola.desktop"
    "$root/usr/share/applications/org.kivola.Kivola.Parents.desktop")
for desktop in "${entries[@]}"; do
    path=$(sed -n 's/^Path=//p' "$desktop")
    [ "$path" = /usr/lib/kivola ] || { echo "$(basename "$desktop") has Path=$path" >&2; fail=1; }
done
grep -qx 'Name\[zh_CN\]=快乐识字 · 家长中心' "${entries[1]}" ||
    { echo "the parents' centre's menu entry lacks its Chinese name" >&2; fail=1; }
grep -qx 'Exec=kivola-parents' "${entries[1]}" ||
    { echo "the parents' centre's menu entry does not start kivola-parents" >&2; fail=1; }
# The program's own licence: a stanza for every file not named otherwise, and the metainfo.
copyright="$root/usr/share/doc/kivola/copyright"
awk '/^Files: \*$/ { files = 1 } files && /^License: GPL-3.0-or-later$/ { found = 1 }
    /^$/ { files = 0 } END { exit !found }' "$copyright" ||
    { echo "the copyright file has no Files: * stanza under GPL-3.0-or-later" >&2; fail=1; }
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$root/usr/share/metainfo/org.kivola.Kivola.metainfo.xml" ||
    { echo "the metainfo does not name GPL-3.0-or-later" >&2; fail=1; }
cmp -s "$here/../../LICENSE" /usr/share/common-licenses/GPL-3 ||
    { echo "LICENSE is not the text of the GPL version 3" >&2; fail=1; }
bash "$here/validate.sh" "${entries[@]}" "$root/usr/share/metainfo/org.kivola.Kivola.metainfo.xml" ||
    fail=1
# Nothing that names the build's folders (text files: the starter, entry, metainfo).
leaked=$(grep -rlI -e "_CPack_Packages" -e "$(cd "$build" && pwd -P)" "$root" || true)
[ -z "$leaked" ] || { echo "these files name the build's folders: $leaked" >&2; fail=1; }

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in libqt6widgets6 libespeak-ng1 libcurl4 libsqlite3-0 espeak-ng-data; do
    grep -qE "(^|[ ,|])$package([ ,(]|$)" <<<"$depends" ||
        { echo "Depends lacks $package: $depends" >&2; fail=1; }
done
# The program sets Qt's display scale through a private interface: the package holds to the
# exact Qt it was built with.
grep -qE "(^|[ ,|])qt6-base-abi \(= " <<<"$depends" ||
    { echo "Depends does not pin qt6-base-abi: $depends" >&2; fail=1; }
for package in xchm xdg-utils; do
    grep -qE "(^|[ ,|])$package([ ,(]|$)" <<<"$recommends" ||
        { echo "Recommends lacks $package: $recommends" >&2; fail=1; }
done
exit $fail
