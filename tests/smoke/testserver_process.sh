#!/usr/bin/env bash
# The test server as a process: it prints the ports it chose, listens on 127.0.0.1 only, answers
# there, and stops by itself when its parent exits.
set -u
server=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$1"; exit 1; }

# A parent that starts the server and then waits; it is killed below.
bash -c '"$0" > "$1/out" & echo $! > "$1/pid"; sleep 60' "$server" "$dir" &
parent=$!
for _ in $(seq 100); do grep -q '^http_port=' "$dir/out" 2>/dev/null && break; sleep 0.1; done
game=$(sed -n 's/^game_port=//p' "$dir/out")
http=$(sed -n 's/^http_port=//p' "$dir/out")
[ -n "$game" ] && [ -n "$http" ] || fail "no ports printed: $(cat "$dir/out" 2>/dev/null)"
pid=$(cat "$dir/pid")

# Both listen on the loopback address only (127.0.0.1 is 0100007F in /proc/net/tcp).
for port in "$game" "$http"; do
    hex=$(printf '%04X' "$port")
    grep -qE "^ *[0-9]+: 0100007F:$hex 00000000:0000 0A" /proc/net/tcp || fail "port $port not on 127.0.0.1"
    grep -E ":$hex 00000000:0000 0A" /proc/net/tcp | grep -qv "0100007F:$hex" && fail "port $port also elsewhere"
done

exec 3<>"/dev/tcp/127.0.0.1/$http" || fail "no HTTP connection"
printf 'GET /update/version.hud HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
reply=$(cat <&3)
exec 3<&-
case "$reply" in
*"200 OK"*"1|2") ;;
*) fail "unexpected version list answer: $reply" ;;
esac

kill -9 "$parent"
wait "$parent" 2>/dev/null
for _ in $(seq 50); do
    state=$(awk '/^State:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ] && break
    sleep 0.1
done
[ -z "$state" ] || [ "$state" = Z ] || { kill "$pid"; fail "the server outlived its parent"; }
echo ok
