#!/bin/sh
# make bench, the DOS build: the image's size; the memory DOS must give it,
# and the most heap and stack a whole run on examples/bbs uses (remote
# caller in the table, both flags on), measured in DOSBox by the build that
# fills the free memory at the start and looks at what is left at the end
# (measure/DOORHOP.EXE of the DOS build: MEMORY.TXT); and how long a
# typical run takes on a slow PC, DOSBox at a fixed 3000 cycles a
# millisecond (about a 386SX), with standard output to a file and on the
# screen, each against the floor of such a run (bench/dos/floor.asm), timed
# by bench/dos/ticks.asm, and the instructions of each such run, counted by
# bench/dos/steps.asm. DOSBox makes a DOS call almost free, so the ratios
# measure the program's own instructions. BENCH_DOS_PROFILE=N also lists,
# on standard error, the N functions that executed the most.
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

# The instructions a single-stepped run executed, from its histogram.
steps() {
  od -An -tu4 -v "$work/tools/$1.HST" | awk '{ for (i = 1; i <= NF; ++i) n += $i } END { print n }'
}
# The BENCH_DOS_PROFILE functions of DOORHOP.EXE that ran the most
# instructions in a single-stepped run, by the link map's input sections
# (one a function: the build puts each function in a section of its own).
profile() {
  echo
  echo "The functions of doorhop's typical run $2 that executed the most instructions:"
  od -An -tu4 -v -w4 "$work/tools/$1.HST" | awk '
    function hex(text,  n, i) {
      for (i = 1; i <= length(text); ++i) n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
      return n
    }
    FNR == NR {
      if (match($0, /^ *[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9]+ /)) {
        split($0, f, " ")
        rest = substr($0, RLENGTH + 1)
        if (rest ~ /^        [^ ]/) {
          ++sections; start[sections] = hex(f[1])
          size[sections] = hex(f[3]); name[sections] = rest; named[sections] = 0
        } else if (rest ~ /^                [^ ]/ && sections && !named[sections]) {
          sub(/^ +/, "", rest); name[sections] = rest; named[sections] = 1
        }
      }
      next
    }
    $1 > 0 {
      address = (FNR - 1) * 4; at = sprintf("?%x", address)
      for (k = 1; k <= sections; ++k)
        if (start[k] <= address && address < start[k] + (size[k] ? size[k] : 1)) { at = name[k]; break }
      sub(/^ +/, "", at); count[at] += $1
    }
    END {
      for (at in count) printf "%8d %s\n", count[at], substr(at, 1, 110)
    }' "$dos/DOORHOP.MAP" - | sort -rn | head -n "$BENCH_DOS_PROFILE"
}

# The typical run: the sample tree with ten callers in the table and a
# door file of the 52 lines that BBSs write today. Its rows of the table,
# or the one that says why there are none.
timed_rows() {
  if [ ! -f "$tools/FLOOR.COM" ] || [ ! -f "$tools/TICKS.COM" ] || [ ! -f "$tools/STEPS.COM" ]; then
    echo "| a typical run's time | SKIPPED: the floor, the timer and the counter need nasm (Debian: nasm) | |"
    return
  fi
  cp "$tools/FLOOR.COM" "$tools/TICKS.COM" "$tools/STEPS.COM" "$work/tools/"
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
  # Each in a DOSBox of its own, so that no run's time depends on what ran
  # before it in the same session.
  for timed in "FLOOR.TXT $runs $floor F <NUL >T:\\OUT.TXT" \
      "FILE.TXT $runs T:\\DOORHOP.EXE <NUL >T:\\OUT.TXT" \
      "FLOORS.TXT $runs $floor S <NUL" "SCREEN.TXT $runs T:\\DOORHOP.EXE <NUL"; do
    echo "T:\\TICKS.COM T:\\$timed" | dosbox_run "$work/typical" "core=normal
cycles=fixed 3000"
  done
  floor_file=$(median FLOOR.TXT) file=$(median FILE.TXT)
  floor_screen=$(median FLOORS.TXT) screen=$(median SCREEN.TXT)
  if [ -z "$floor_file" ] || [ -z "$file" ] || [ -z "$floor_screen" ] || [ -z "$screen" ]; then
    echo "FAILED: a timed run in DOSBox did not end with status 0"
    return 1
  fi
  # The same four runs once more, single-stepped (each from TICKS.COM, so
  # that it starts with the cursor where a timed run does).
  dosbox_run "$work/typical" "core=normal" <<RUN
T:\\TICKS.COM T:\\T.TXT 1 T:\\STEPS.COM T:\\FLOOR.HST T:\\FLOOR.LOG $floor F <NUL >T:\\OUT.TXT
T:\\TICKS.COM T:\\T.TXT 1 T:\\STEPS.COM T:\\FILE.HST T:\\FILE.LOG T:\\DOORHOP.EXE <NUL >T:\\OUT.TXT
T:\\TICKS.COM T:\\T.TXT 1 T:\\STEPS.COM T:\\FLOORS.HST T:\\FLOORS.LOG $floor S <NUL
T:\\TICKS.COM T:\\T.TXT 1 T:\\STEPS.COM T:\\SCREEN.HST T:\\SCREEN.LOG T:\\DOORHOP.EXE <NUL
RUN
  for run in FLOOR FILE FLOORS SCREEN; do
    [ -f "$work/tools/$run.HST" ] || { echo "FAILED: the single-stepped runs wrote no $run.HST"; return 1; }
  done
  echo "| output to a file ($(( printed - bells )) writes of a byte, $bells bells) | floor $floor_file ms, doorhop $file ms: $(ratio "$file" "$floor_file") x the floor | at most 7 x (goal 2 x) |"
  echo "| output on the screen | floor $floor_screen ms, doorhop $screen ms: $(ratio "$screen" "$floor_screen") x the floor | at most 3 x (goal 2 x) |"
  echo "| instructions run, to a file | floor $(steps FLOOR), doorhop $(steps FILE) | |"
  echo "| instructions run, on the screen | floor $(steps FLOORS), doorhop $(steps SCREEN) | |"
  if [ "${BENCH_DOS_PROFILE:-0}" -gt 0 ]; then
    profile FILE "to a file" >&2
    profile SCREEN "on the screen" >&2
  fi
}
rows=$(timed_rows) || { echo "$rows"; exit 1; }

cat <<TABLE

The DOS build ($image), measured in DOSBox; memory on examples/bbs, time
on a typical run (examples/bbs with ten callers in the table and a door
file of 52 lines), the median of $runs runs at a fixed 3000 cycles a
millisecond, each against the floor: only the DOS calls such a run must
make (bench/dos/floor.asm); and the instructions each executed, counted
by single-stepping it (bench/dos/steps.asm; what DOS and the BIOS run
for it is not counted). BENCH_DOS_PROFILE=N lists the N functions of
doorhop that executed the most.

| what | figure | target |
|---|---|---|
| image | $bytes bytes ($(kib "$bytes") KiB) | at most 32 KiB (goal 24 KiB) |
| memory DOS must give it to start it | $least bytes ($(kib "$least") KiB) of the 64 KiB segment | |
| heap, at its highest | $heap_peak of $heap_size bytes (the 1 KiB reserve for a failure included) | |
| stack, at its deepest | $stack_peak of $stack_size bytes | |
$rows
TABLE
