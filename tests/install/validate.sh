#!/usr/bin/env bash
# desktop-file-validate and appstreamcli check the menu entry and the metainfo file.
set -euo pipefail
desktop="$1"
metainfo="$2"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
