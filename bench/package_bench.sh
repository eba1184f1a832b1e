#!/usr/bin/env bash
# The Debian package as `make package` makes it, and what it would be with the raw voice pack
# of plain samples in place of the Opus one: the package's size and its installed size.
#   package_bench.sh BUILD_DIR
set -eu
BUILD="${1:?usage: $0 BUILD_DIR}"
# Everything the install rules name.
cmake --build "$BUILD" -j"$(nproc)" --target kivola kivola-parents kivola_chardb \
    kivola_library_data kivola_voice_pack kivola_voice_pack_raw kivola_stroke_data kivola_icons \
    kivola_help >/dev/null 2>&1 || cmake --build "$BUILD" -j"$(nproc)" >/dev/null
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
(cd "$BUILD" && cpack -G DEB -B "$WORK/cpack" >/dev/null)
DEB="$(ls "$WORK"/cpack/kivola_*.deb)"
report() { # LABEL DEB
    local bytes installed
    bytes=$(stat -c %s "$2")
    installed=$(dpkg-deb -f "$2" Installed-Size)
    awk -v l="$1" -v b="$bytes" -v i="$installed" \
        'BEGIN { printf "%-28s %8.1f MB (%d bytes), installed %6.1f MB\n", l, b / 1e6, b, i * 1024 / 1e6 }'
}
echo "the Debian package:"
report "with the Opus voice pack" "$DEB"
# The same package with the raw pack: unpacked, the pack swapped, packed again as dpkg packs.
dpkg-deb -R "$DEB" "$WORK/raw"
cp "$BUILD/voice-raw/voice.pack" "$WORK/raw/usr/lib/kivola/voice.pack"
size=$(du -k -s --exclude=DEBIAN "$WORK/raw" | cut -f1)
sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$WORK/raw/DEBIAN/control"
compression=$(ar t "$DEB" | sed -n 's/^data\.tar\.//p')
dpkg-deb -Z"${compression:-xz}" --build "$WORK/raw" "$WORK/raw.deb" >/dev/null
report "with the raw voice pack" "$WORK/raw.deb"
awk -v o="$(stat -c %s "$BUILD/bin/voice.pack")" -v r="$(stat -c %s "$BUILD/voice-raw/voice.pack")" \
    'BEGIN { printf "%-28s %8.1f MB\n%-28s %8.1f MB\n", "voice pack, Opus", o / 1e6, "voice pack, raw", r / 1e6 }'
