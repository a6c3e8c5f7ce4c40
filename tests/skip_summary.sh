#!/bin/sh
# The end of make test: one line for each reason a test or a group of
# tests was skipped, naming what was skipped and in which suites, so that
# a green run cannot hide that part of it did not run.
#   tests/skip_summary.sh SUITE_DIRECTORY...
# Each suite directory holds ctest's JUnit report, test-results.xml, and
# may hold skipped.txt, lines "what: why" for what did not even reach
# ctest (the fuzz targets without libFuzzer).
set -eu
for suite in "$@"; do
  if [ ! -f "$suite/skipped.txt" ] && [ ! -f "$suite/test-results.xml" ]; then
    printf '%s\tits tests\tthe suite left no report (test-results.xml)\n' "$suite"
  fi
  if [ -f "$suite/skipped.txt" ]; then
    sed "s|^\([^:]*\): |$suite\t\1\t|" "$suite/skipped.txt"
  fi
  if [ -f "$suite/test-results.xml" ]; then
    # A skipped test's output holds "FILE:LINE: Skipped", the reason, then
    # "[  SKIPPED ] TEST".
    awk -v suite="$suite" '
      function unescape(s) {
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
        gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
        return s
      }
      function report() {
        if (why == "") why = "(no reason given)"
        print suite "\t" name "\t" unescape(why)
        skipped = 0
      }
      /<testcase / {
        match($0, /name="[^"]*"/)
        name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
        skipped = /status="notrun"/; reading = 0; why = ""
        next
      }
      skipped && /: Skipped$/ { reading = 1; next }
      skipped && reading && /^\[  SKIPPED \]/ { report(); next }
      skipped && reading { why = why (why == "" ? "" : " ") $0; next }
      skipped && /<\/testcase>/ { report() }
    ' "$suite/test-results.xml"
  fi
done | awk -F '\t' '
  # A test "Instance/Suite.Test/Parameter" is counted under its Suite.
  function group_of(test) {
    sub(/^[^.]*\//, "", test)
    sub(/\..*$/, "", test)
    return test
  }
  {
    if (!($3 in seen)) { seen[$3] = 1; reasons[++count] = $3 }
    key = $3 SUBSEP $2
    if (!(key in named)) {
      named[key] = 1
      group = group_of($2)
      if (!(($3, "group", group) in listed)) {
        listed[$3, "group", group] = 1
        groups[$3] = groups[$3] (groups[$3] == "" ? "" : ", ") group
      }
      if (!(($3, "test") in first)) first[$3, "test"] = $2
      tests[$3]++
    }
    if (!(($3, "suite", $1) in listed)) {
      listed[$3, "suite", $1] = 1
      suites[$3] = suites[$3] (suites[$3] == "" ? "" : ", ") $1
    }
  }
  END {
    if (count == 0) { print "make test skipped nothing: every test ran."; exit }
    print "make test skipped:"
    for (i = 1; i <= count; i++) {
      reason = reasons[i]
      what = tests[reason] == 1 ? first[reason, "test"] : groups[reason] " (" tests[reason] " tests)"
      print "  SKIPPED " what " in " suites[reason] ": " reason
    }
  }'
