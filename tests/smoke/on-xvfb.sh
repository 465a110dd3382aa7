#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: `on-xvfb.sh WxHxD CMD [ARGS]`. Xvfb picks a
# free display number itself and says which once it takes connections (-displayfd), so runs side
# by side never share a display, as xvfb-run's guessed numbers can (the first run's server then
# vanishes under the second). Exit 77 where Xvfb is not installed; else the command's status.
set -u
screen=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb not installed" >&2; exit 77; }
out=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$out" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 400); do
    [ -s "$out" ] && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
display=$(head -n 1 "$out")
[ -n "$display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$display" "$@"
