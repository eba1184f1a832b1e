#!/usr/bin/env bash
# validate.sh DESKTOP... METAINFO: desktop-file-validate checks each menu entry (the child's
# program's and the parents' centre's) and appstreamcli the metainfo file. Both must
# report nothing: desktop-file-validate exits 0 after some errors, so its report is read, and
# every error, warning and hint fails but one, "more than one main category", as the entry
# is listed under both Education and Games on purpose. appstreamcli's --strict fails on any
# issue but the pedantic ones.
set -uo pipefail
metainfo="${*: -1}"
fail=0

for desktop in "${@:1:$#-1}"; do
    report=$(desktop-file-validate "$desktop" 2>&1)
    status=$?
    [ -n "$report" ] && echo "$report"
    if [ $status -ne 0 ] ||
        grep -E ': (error|warning|hint): ' <<<"$report" |
        grep -qv 'contains more than one main category'; then
        echo "desktop-file-validate found issues in $desktop" >&2
        fail=1
    fi
done

if ! appstreamcli validate --no-net --strict "$metainfo"; then
    echo "appstreamcli found issues in $metainfo" >&2
    fail=1
fi
exit $fail
