#!/bin/sh
# Runs a Windows test program under wine on an X server of its own.
# Usage: run_under_wine.sh PROGRAM.exe WINEPREFIX
# Where wine or Xvfb is missing the test is skipped (exit 77), except in CI
# (CI=true), where that is a failure.
set -u
program=$1
prefix=$2

missing() {
    echo "$1 not found; it comes with the Debian package(s): $2"
    if [ "${CI:-}" = true ]; then
        exit 1
    fi
    exit 77
}

wine=$(command -v wine || command -v wine64 || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; })
[ -n "$wine" ] || missing wine "wine64 wine"
wineserver=$(command -v wineserver || { [ -x /usr/lib/wine/wineserver ] && echo /usr/lib/wine/wineserver; })
command -v Xvfb >/dev/null || missing Xvfb xvfb

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd lets the server pick a free display and write its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    if [ $i -gt 300 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start:"
        cat "$work/xvfb.log"
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

# No prompts for the .NET and HTML runtimes when the prefix is first made.
WINEPREFIX=$prefix
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

[ -d "$prefix" ] || echo "first run: wine makes its prefix in $prefix"
start=$(date +%s)
"$wine" "$program"
status=$?
# Let this prefix's server and its helpers end before the display goes.
[ -n "$wineserver" ] && "$wineserver" -w
echo "wine ran for $(($(date +%s) - start)) s"
exit $status
