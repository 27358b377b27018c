#!/bin/sh
# Checks the desktop entry and the AppStream metainfo as software centres read them.
# Usage: desktop-metadata.sh APPSTREAMCLI DESKTOP_FILE_VALIDATE METAINFO DESKTOP_ENTRY
set -u
appstreamcli=$1 validate=$2 metainfo=$3 entry=$4
failed=0

# Everything appstreamcli says, pedantic hints too, counts; but the desktop id has capitals
# (reverse-DNS with the program's own name, as the window's class and the launcher need), which
# the pedantic check alone notes.
report=$("$appstreamcli" validate --pedantic --no-net --no-color "$metainfo" 2>&1)
status=$?
remarks=$(printf '%s\n' "$report" | grep -E '^[EWIP]: ' | grep -v -E '^P: [^ ]+: cid-contains-uppercase-letter ')
if [ "$status" -ne 0 ] || [ -n "$remarks" ]; then
  printf 'appstreamcli validate --pedantic (status %s):\n%s\n' "$status" "$report"
  failed=1
fi

report=$("$validate" "$entry" 2>&1)
if [ $? -ne 0 ] || [ -n "$report" ]; then
  printf 'desktop-file-validate:\n%s\n' "$report"
  failed=1
fi
exit $failed
