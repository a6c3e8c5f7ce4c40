#!/bin/sh
# Runs doorhop as a BBS door would, on a fresh copy of the sample BBS tree in
# examples/bbs (the copy goes to build/demo/, so the sample itself never
# changes), then shows the WWIV.BAT it wrote.
#   examples/run-demo.sh [PROGRAM]
set -eu
program=${1:-build/doorhop}
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
case "$program" in /*) ;; *) program="$top/$program" ;; esac
copy="$top/build/demo"

rm -rf "$copy"
cp -R "$here/bbs" "$copy"
cd "$copy"
echo "== doorhop in $(pwd) (drive C:), with DOORHOP.CFG:"
sed 's/\r$//; s/^/   /' DOORHOP.CFG
echo "== what doorhop shows:"
status=0
"$program" </dev/null || status=$?
echo
echo "== doorhop ended with exit status $status"
bat=$(find . -iname wwiv.bat | head -n 1)
if [ -n "$bat" ]; then
  echo "== $bat ($(wc -c <"$bat") bytes, each line ending in CR LF):"
  sed 's/\r$//; s/^/   /' "$bat"
else
  echo "== no WWIV.BAT was written"
fi
