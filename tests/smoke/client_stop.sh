#!/usr/bin/env bash
# The headless client exits with 0 after --frames N, and on SIGTERM and SIGINT.
set -u
client=$1
"$client" --headless --frames 3 || { echo "--frames 3 failed"; exit 1; }
"$client" --help >/dev/null || { echo "--help failed"; exit 1; }
if "$client" --bogus 2>/dev/null; then echo "unknown argument accepted"; exit 1; fi
for sig in TERM INT; do
    "$client" --headless &
    pid=$!
    # Signal only once the handler is installed (bounded wait), so a slow start is not a failure.
    num=$(kill -l "$sig")
    for _ in $(seq 100); do
        hex=$(awk '/^SigCgt/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        [ -n "$hex" ] && (( (16#$hex >> (num - 1)) & 1 )) && break
        sleep 0.1
    done
    kill -s "$sig" "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "SIG$sig: exit code $rc"; exit 1; }
done
echo ok
