#!/bin/sh
# make bench: doorhop's speed and size, side by side with what it is
# measured against, printed as a table.
#   bench/run.sh BUILD_DIRECTORY
set -eu
build=$(cd "${1:-build-bench}" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$top/examples/bbs" "$work/tree"
# Both flags on: the listing and the notice are printed too.
sed -i '3s/^N\r$/Y\r/' "$work/tree/DOORHOP.CFG"
tail -n +5 "$work/tree/DOORHOP.CFG" > "$work/table"
runs=${BENCH_RUNS:-2000}

"$build/item_reader_bench" --benchmark_format=json --benchmark_min_time=2 > "$work/reader.json" 2>/dev/null
bare=$(awk -F': ' '/"name": "BareBlockReads"/ {found=1} found && /"bytes_per_second"/ {sub(/,$/, "", $2); print $2; exit}' "$work/reader.json")
reader=$(awk -F': ' '/"name": "ItemReaderAllItems"/ {found=1} found && /"bytes_per_second"/ {sub(/,$/, "", $2); print $2; exit}' "$work/reader.json")

# The system calls of one whole run, with standard output to a file; the
# floor is given what that run prints and writes.
rm -f "$work/tree/wwiv/WWIV.BAT"
(cd "$work/tree" && strace -y -e trace=read,write,ftruncate -o "$work/trace" "$build/doorhop" </dev/null >"$work/out")
config_reads=$(grep -c '^read([0-9]*<[^>]*DOORHOP.CFG>' "$work/trace" || true)
door_reads=$(grep -c '^read([0-9]*<[^>]*DOOR.SYS>' "$work/trace" || true)
# The host makes the write of zero bytes that cuts the file an ftruncate.
batch_writes=$(grep -E '^(write|ftruncate)\([0-9]*<[^>]*WWIV.BAT>' "$work/trace" |
  sed -E 's/^ftruncate.*/cut/; s/.*\) = //' | tr '\n' ' ')
stdout_writes=$(grep -c '^write(1<' "$work/trace" || true)
stdout_bytes=$(wc -c < "$work/out")
config_bytes=$(wc -c < "$work/tree/DOORHOP.CFG")
batch_text=$(cat "$work/tree/wwiv/WWIV.BAT"; echo .)
batch_text=${batch_text%.}

# The programs are timed from copies, as make install puts them: a program
# that the linker has just written starts slower than a copy of it (here
# by some 60 to 80 us a run, the more the bigger it is).
mkdir "$work/bin"
cp "$build/doorhop" "$build/floor" "$build/nothing" "$work/bin/"
# doorhop and the floor in turn, so that the two meet the same load with
# nothing else run between them; the do-nothing process on its own.
timer="$build/spawn_timer"
set -- $("$timer" "$runs" "$work/tree" "$work/bin/doorhop" \
  -- "$work/bin/floor" wildcat/DOOR.SYS wwiv/WWIV.BAT "$batch_text" "$stdout_bytes")
doorhop_median=$1 doorhop_peak=$3 floor_median=$4
set -- $("$timer" "$runs" "$work/tree" "$work/bin/nothing")
nothing_median=$1 nothing_peak=$3
set -- $("$timer" $((runs / 10)) "$work/tree" /bin/sh "$top/bench/wwiv.sh" wildcat/DOOR.SYS "$work/table" wwiv)
script_median=$1

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v a="$1" 'BEGIN { printf "%.0f", a / 1048576 }'; }

cat <<TABLE
Measured on $(uname -m), $(nproc) cores, $(date -u +%Y-%m-%d); whole runs on examples/bbs
(remote caller in the table, both flags on), standard input and output /dev/null;
doorhop and the floor timed in turn.

| what | figure | target |
|---|---|---|
| do-nothing process (static, as doorhop is built) | ${nothing_median} us a run (median of $runs) | |
| the floor: only the system calls a run must make (bench/floor.cc, built as doorhop is) | ${floor_median} us a run | |
| doorhop, whole run | ${doorhop_median} us a run, $(ratio "$doorhop_median" "$floor_median") x the floor | at most 1.15 x (goal 1.05 x) |
| the shell-script alternative (bench/wwiv.sh) | ${script_median} us a run; doorhop is $(ratio "$script_median" "$doorhop_median") x faster | at least 8 x faster |
| peak memory | doorhop ${doorhop_peak} KiB, do-nothing ${nothing_peak} KiB | under 4096 KiB |
| item reader on 8 MiB of items | $(mib "$reader") MiB/s, $(ratio "$reader" "$bare") of the bare 512-byte read loop ($(mib "$bare") MiB/s) | at least 0.5 |
| reads of DOORHOP.CFG ($config_bytes bytes) | $config_reads | one per 512-byte block, and one that finds the end |
| reads of DOOR.SYS (opened twice) | $door_reads | one per block read |
| writes of WWIV.BAT, in order | $batch_writes| the cut to length 0, then the content in one write |
| writes to redirected standard output | $stdout_writes for $stdout_bytes bytes | one per byte |
TABLE
