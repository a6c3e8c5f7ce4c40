#!/bin/sh
# The wine prefix and wine server of the Windows tests, one of each for a
# build directory. "start" makes the prefix the first time (some seconds)
# and starts a wine server that stays for the tests' runs, so that each
# run costs a tenth of a second rather than half a second; "stop" ends
# it. ctest runs both around the tests (CMakeLists.txt), and each test
# process starts them too, so that a test run alone finds them.
#   tests/wine_server.sh start|stop PREFIX
# Without wine there is nothing to do: the tests skip themselves.
set -eu
action=$1
prefix=$2
if ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
  echo "wine is not installed (Debian: wine wine64): no wine server to $action"
  exit 0
fi
# No window, no installer of Mono or Gecko, no debugging chatter.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $action in
start)
  mkdir -p "$prefix"
  # One process at a time makes the prefix; the others wait for it.
  exec 9>"$prefix.lock"
  flock 9
  # Persistent, and still gone by itself a minute after its last run,
  # should no stop ever come. It answers 2 when one runs already. What
  # stays running holds neither the lock nor the caller's output.
  started=1
  wineserver -p60 </dev/null >/dev/null 2>&1 9>&- || { [ $? -eq 2 ] && started=0; }
  # wineboot starts the prefix's own programs (services.exe, explorer.exe
  # and the like), which then live as long as the server: started by a
  # test's run, they would hold that run's output open.
  if [ ! -f "$prefix/made" ]; then
    timeout 300 wineboot --init </dev/null >"$prefix.log" 2>&1 9>&-
    touch "$prefix/made"
  elif [ $started -eq 1 ]; then
    timeout 300 wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
  ;;
stop)
  wineserver -k 2>/dev/null || true
  ;;
*)
  echo "usage: $0 start|stop PREFIX" >&2
  exit 2
  ;;
esac
