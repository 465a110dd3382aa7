#!/usr/bin/env bash
# The client opens a real X11 window on a virtual display started here (Xvfb), runs a few frames
# and writes a screenshot of the window's size. Skipped (77) where Xvfb is not installed.
set -u
client=$1
here=$(cd "$(dirname "$0")" && pwd)
# Sanitized builds: what the session bus library leaks is not ours.
export LSAN_OPTIONS="suppressions=$here/lsan-system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
command -v Xvfb >/dev/null || { echo "Xvfb not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# The software renderer: a GL driver on the virtual display would be slow and leak-prone.
XDG_DATA_HOME="$dir" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    SDL_FRAMEBUFFER_ACCELERATION=0 timeout 120 "$here/on-xvfb.sh" 1024x768x24 \
    "$client" --frames 3 --CONFIG_SCREEN_WIDTH=400 --CONFIG_SCREEN_HEIGHT=300 --screenshot="$dir/s.png" >out.txt 2>&1
rc=$?
[ "$rc" -eq 0 ] || { cat out.txt; echo "exit code $rc"; exit 1; }
if grep -q "running headless" out.txt; then cat out.txt; echo "no window was opened"; exit 1; fi
# PNG header: the width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tx1 -j16 -N8 s.png | tr -d ' \n')
[ "$size" = "000001900000012c" ] || { echo "screenshot size: $size"; exit 1; }
echo ok
