#!/usr/bin/env bash
# fetch and follow against a loopback HTTP server started here.
#   remote_test.sh ORVIK_PROBE
set -euo pipefail
probe=$1
work=$(mktemp -d)
server_pid=
cleanup() { [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/www"
seq 1 2000 >"$work/www/log.txt"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" >"$work/server.out" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.out" | head -1)
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || fail "the HTTP server did not start"
url=http://127.0.0.1:$port/log.txt

out=$("$probe" fetch "$url" "$work/copy.txt" 2>"$work/fetch.err") || fail "fetch failed: $(cat "$work/fetch.err")"
[[ $out == "$(wc -c <"$work/www/log.txt")" ]] || fail "fetch printed $out"
cmp -s "$work/copy.txt" "$work/www/log.txt" || fail "the fetched copy differs"

# A missing file fails with its text and leaves the old copy.
if "$probe" fetch "http://127.0.0.1:$port/none.txt" "$work/copy.txt" 2>"$work/fetch.err"; then fail "fetch of a missing file succeeded"; fi
grep -q "File not found" "$work/fetch.err" || fail "missing-file text: $(cat "$work/fetch.err")"
cmp -s "$work/copy.txt" "$work/www/log.txt" || fail "a failed fetch changed the copy"

# follow sees the file grow while it runs.
("$probe" follow "$url" 4 >"$work/follow.out" 2>"$work/follow.err") &
follower=$!
sleep 1.5
seq 2001 3000 >>"$work/www/log.txt"
wait "$follower" || fail "follow failed: $(cat "$work/follow.err")"
[[ $(cat "$work/follow.out") == "$(wc -c <"$work/www/log.txt")" ]] || fail "follow printed $(cat "$work/follow.out")"
grep -q "bytes" "$work/follow.err" || fail "follow showed no progress"
echo ok
