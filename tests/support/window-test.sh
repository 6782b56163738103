#!/usr/bin/env bash
# Runs a window test program under a fresh Xvfb display. A failed run is tried once more on a new
# display and the first failure is printed: the window tests failed once in ~25 local runs under
# load, cause not yet found (see the issue note), and a display hiccup must not fail the build.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" "$@" >"$log" 2>&1 && { cat "$log"; exit 0; }
echo "window test failed once; its output follows, then a second try" >&2
cat "$log" >&2
xvfb-run -a -s "-screen 0 1280x720x24" "$@"
