#!/bin/sh
# make bench, the DOS build: the image's size; the memory DOS must give it,
# and the most heap and stack a whole run on examples/bbs uses (remote
# caller in the table, both flags on), measured in DOSBox by the build that
# fills the free memory at the start and looks at what is left at the end
# (measure/DOORHOP.EXE of the DOS build: MEMORY.TXT); and how long a
# typical run takes on a slow PC, DOSBox at a fixed 3000 cycles a
# millisecond (about a 386SX), with standard output to a file and on the
# screen, each against the floor of such a run (bench/dos/floor.asm), timed
# by bench/dos/ticks.asm. DOSBox makes a DOS call almost free, so the ratios
# measure the program's own instructions.
#   bench/dos.sh DOS_BUILD_DIRECTORY DOS_BENCH_TOOLS_DIRECTORY
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
dos=${1:-build-bench/dos}
tools=${2:-build-bench/bench/dos}
image="$dos/DOORHOP.EXE"
measure="$dos/measure/DOORHOP.EXE"
if [ ! -f "$image" ] || [ ! -f "$measure" ] || ! command -v dosbox >/dev/null 2>&1; then
  echo "SKIPPED: the DOS figures need the DOS build (clang, lld, g++-multilib) and dosbox"
  exit 0
fi
runs=${BENCH_DOS_RUNS:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tools" "$work/home"
cp "$measure" "$work/tools/MEASURE.EXE"
cp "$image" "$work/tools/"

# Runs DOSBox on the commands of standard input, with C: the tree `$1`
# and T: the tools; `$2` is what goes into its [cpu] section.
dosbox_run() {
  {
    printf '[sdl]\noutput=surface\n[mixer]\nnosound=true\n[cpu]\n%s\n' "$2"
    printf '[autoexec]\n@echo off\nmount c "%s"\nmount t "%s"\nc:\n' "$1" "$work/tools"
    cat
    printf 'exit\n'
  } > "$work/home/dosbox.conf"
  (cd "$work/home" && HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 dosbox -conf dosbox.conf </dev/null >dosbox.log 2>&1) || true
}

cp -R "$top/examples/bbs" "$work/tree"
# Both flags on: the listing and the notice are printed too.
sed -i '3s/^N\r$/Y\r/' "$work/tree/DOORHOP.CFG"
dosbox_run "$work/tree" "" <<'RUN'
T:\MEASURE.EXE <NUL >T:\OUT.TXT
RUN
[ -f "$work/tree/MEMORY.TXT" ] || { echo "FAILED: the measuring run wrote no MEMORY.TXT"; exit 1; }
set -- $(tr -d '\r' < "$work/tree/MEMORY.TXT")
heap_peak=$2 heap_size=$4 stack_peak=$6 stack_size=$8

# The MZ header: the file's length in pages and the paragraphs it asks for
# after the image, at least.
word() { od -An -tu2 -j "$1" -N2 "$image" | tr -d ' '; }
bytes=$(stat -c %s "$image")
least=$(( (16 + (bytes - 32 + 15) / 16 + $(word 10)) * 16 ))
kib() { awk -v a="$1" 'BEGIN { printf "%.1f", a / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The median run of a report of ticks.asm, in milliseconds: the timer
# counts 1,193,182 a second.
median() {
  [ -f "$work/tools/$1" ] && tr -d '\r' < "$work/tools/$1" | sort -n |
    awk -v runs="$runs" '{ t[NR] = $1 } END { if (NR == runs) printf "%.2f", t[int((NR + 1) / 2)] / 1193.182 }'
}

# The typical run: the sample tree with ten callers in the table and a
# door file of the 52 lines that BBSs write today. Its rows of the table,
# or the one that says why there are none.
timed_rows() {
  if [ ! -f "$tools/FLOOR.COM" ] || [ ! -f "$tools/TICKS.COM" ]; then
    echo "| a typical run's time | SKIPPED: the floor and the timer need nasm (Debian: nasm) | |"
    return
  fi
  cp "$tools/FLOOR.COM" "$tools/TICKS.COM" "$work/tools/"
  cp -R "$top/examples/bbs" "$work/typical"
  sed -i '3s/^N\r$/Y\r/' "$work/typical/DOORHOP.CFG"
  for caller in 4 5 6 7 8 9 10; do printf 'ANN CALLER %s,%s\r\n' $caller $caller; done \
    >> "$work/typical/DOORHOP.CFG"
  printf '%s\r\n' 2460683 'C:\BBS\DATA\' 'C:\BBS\MSGS\' 'DEMO CALLER ONE' caller 00:00 Y N Y 3 0 \
    00/00/00 00:00 00:00 32768 0 289 0 '' 0 1 >> "$work/typical/wildcat/DOOR.SYS"
  rm -f "$work/typical/wwiv/WWIV.BAT"
  dosbox_run "$work/typical" "" <<'RUN'
T:\DOORHOP.EXE <NUL >T:\OUT.TXT
RUN
  [ -f "$work/typical/wwiv/WWIV.BAT" ] || { echo "FAILED: the typical run wrote no WWIV.BAT"; return 1; }
  # What the run printed, as the floor makes it: the bells go through
  # INT 21h 06h, every other byte is a write of its own to a file; on the
  # screen, each CR LF is a new-line step and the rest are glyphs.
  printed=$(wc -c < "$work/tools/OUT.TXT")
  bells=$(tr -cd '\007' < "$work/tools/OUT.TXT" | wc -c)
  line_ends=$(tr -cd '\r' < "$work/tools/OUT.TXT" | wc -c)
  glyphs=$(tr -d '\007\r\n' < "$work/tools/OUT.TXT" | wc -c)
  batch=$(wc -c < "$work/typical/wwiv/WWIV.BAT")
  # The configuration holds ten pairs: a run reads it up to its last line
  # end, and needs no read that finds its end.
  config_lines=$(tr -cd '\r' < "$work/typical/DOORHOP.CFG" | wc -c)
  floor="T:\\FLOOR.COM C:\\WILDCAT\\DOOR.SYS C:\\WWIV\\WWIV.BAT $config_lines $batch"
  floor="$floor $((printed - bells))"
  floor="$floor $glyphs $line_ends $bells"
  dosbox_run "$work/typical" "core=normal
cycles=fixed 3000" <<RUN
T:\\TICKS.COM T:\\FLOOR.TXT $runs $floor F <NUL >T:\\OUT.TXT
T:\\TICKS.COM T:\\FILE.TXT $runs T:\\DOORHOP.EXE <NUL >T:\\OUT.TXT
T:\\TICKS.COM T:\\FLOORS.TXT $runs $floor S <NUL
T:\\TICKS.COM T:\\SCREEN.TXT $runs T:\\DOORHOP.EXE <NUL
RUN
  floor_file=$(median FLOOR.TXT) file=$(median FILE.TXT)
  floor_screen=$(median FLOORS.TXT) screen=$(median SCREEN.TXT)
  if [ -z "$floor_file" ] || [ -z "$file" ] || [ -z "$floor_screen" ] || [ -z "$screen" ]; then
    echo "FAILED: a timed run in DOSBox did not end with status 0"
    return 1
  fi
  echo "| output to a file ($printed bytes, one write each) | floor $floor_file ms, doorhop $file ms: $(ratio "$file" "$floor_file") x the floor | at most 7 x (goal 2 x) |"
  echo "| output on the screen | floor $floor_screen ms, doorhop $screen ms: $(ratio "$screen" "$floor_screen") x the floor | at most 3 x (goal 2 x) |"
}
rows=$(timed_rows) || { echo "$rows"; exit 1; }

cat <<TABLE

The DOS build ($image), measured in DOSBox; memory on examples/bbs, time
on a typical run (examples/bbs with ten callers in the table and a door
file of 52 lines), the median of $runs runs at a fixed 3000 cycles a
millisecond, each against the floor: only the DOS calls such a run must
make (bench/dos/floor.asm).

| what | figure | target |
|---|---|---|
| image | $bytes bytes ($(kib "$bytes") KiB) | at most 32 KiB (goal 24 KiB) |
| memory DOS must give it to start it | $least bytes ($(kib "$least") KiB) of the 64 KiB segment | |
| heap, at its highest | $heap_peak of $heap_size bytes (the 1 KiB reserve for a failure included) | |
| stack, at its deepest | $stack_peak of $stack_size bytes | |
$rows
TABLE
