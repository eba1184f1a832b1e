#!/usr/bin/env bash
# Takes the pictures of the parents' centre in docs/: its whole-program test installs the
# build, starts the centre from its menu entry with a made-up record on a 1024x768 virtual
# screen and keeps a picture of each page; they become docs/screenshot-parents-<page>.png
# (empty: before any record; overview, characters, review, books, settings).
# Builds nothing: run `make build` first (BUILD=dir picks another build directory).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${BUILD:-build}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
KIVOLA_E2E_OUT="$out" KIVOLA_BIN_DIR="$build/bin" QT_LOGGING_RULES="qt.multimedia*=false" \
    bash "$root/tests/e2e/parents_e2e.sh" "$build"
mkdir -p "$root/docs"
for page in empty overview characters review books settings; do
    cp "$out/parents_e2e-$page.png" "$root/docs/screenshot-parents-$page.png"
    echo "saved docs/screenshot-parents-$page.png"
done
