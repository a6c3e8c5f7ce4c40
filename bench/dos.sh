#!/bin/sh
# make bench, the DOS build: the image's size, the memory DOS must give it,
# and the most heap and stack a whole run on examples/bbs uses (remote
# caller in the table, both flags on), measured in DOSBox by the build that
# fills the free memory at the start and looks at what is left at the end
# (measure/DOORHOP.EXE of the DOS build: MEMORY.TXT).
#   bench/dos.sh DOS_BUILD_DIRECTORY
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
dos=${1:-build-bench/dos}
image="$dos/DOORHOP.EXE"
measure="$dos/measure/DOORHOP.EXE"
if [ ! -f "$image" ] || [ ! -f "$measure" ] || ! command -v dosbox >/dev/null 2>&1; then
  echo "SKIPPED: the DOS figures need the DOS build (clang, lld, g++-multilib) and dosbox"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$top/examples/bbs" "$work/tree"
mkdir "$work/tools" "$work/home"
cp "$measure" "$work/tools/DOORHOP.EXE"
cat > "$work/home/dosbox.conf" <<CONF
[sdl]
output=surface
[mixer]
nosound=true
[autoexec]
@echo off
mount c "$work/tree"
mount t "$work/tools"
c:
T:\\DOORHOP.EXE <NUL >T:\\OUT.TXT
exit
CONF
(cd "$work/home" && HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 60 dosbox -conf dosbox.conf </dev/null >dosbox.log 2>&1) || true
[ -f "$work/tree/MEMORY.TXT" ] || { echo "FAILED: the measuring run wrote no MEMORY.TXT"; exit 1; }
set -- $(tr -d '\r' < "$work/tree/MEMORY.TXT")
heap_peak=$2 heap_size=$4 stack_peak=$6 stack_size=$8

# The MZ header: the file's length in pages and the paragraphs it asks for
# after the image, at least.
word() { od -An -tu2 -j "$1" -N2 "$image" | tr -d ' '; }
bytes=$(stat -c %s "$image")
least=$(( (16 + (bytes - 32 + 15) / 16 + $(word 10)) * 16 ))
kib() { awk -v a="$1" 'BEGIN { printf "%.1f", a / 1024 }'; }

cat <<TABLE

The DOS build ($image), measured in DOSBox on examples/bbs:

| what | figure | target |
|---|---|---|
| image | $bytes bytes ($(kib "$bytes") KiB) | at most 48 KiB |
| memory DOS must give it to start it | $least bytes ($(kib "$least") KiB) of the 64 KiB segment | |
| heap, at its highest | $heap_peak of $heap_size bytes (the 1 KiB reserve for a failure included) | |
| stack, at its deepest | $stack_peak of $stack_size bytes | |
TABLE
