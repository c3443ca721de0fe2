#!/usr/bin/env bash
# A socket source on loopback: a peer's lines (one with a NUL byte) reach the view under a tab
# captioned SOCKET; malformed addresses are refused with a clear message.
source "$(dirname "$0")/common.sh" socket "$1"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
seq 1 5 > "$WORK/five.log"
"$VW" "$WORK/five.log" --print-status \
    --script "socket 127.0.0.1:$port; wait lines 2; print-line 1; print-line 2" > "$WORK/out" 2>"$WORK/err" &
pid=$!
python3 - "$port" <<'PY'
import socket, sys, time
for attempt in range(100):
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
        break
    except OSError:
        time.sleep(0.05)
else:
    sys.exit("no listener on the port")
s.sendall(b"hello\nwor\x00ld\n")
s.close()
PY
expect_eq "$?" 0 "the peer connected"
wait "$pid"
expect_eq "$?" 0 "exit code"
out=$(cat "$WORK/out")
expect_eq "$(grep '^tab 2 caption: ' <<< "$out")" "tab 2 caption: SOCKET" "caption of the socket tab"
mapfile -t rows < <(grep -P '\t' <<< "$out")
expect_eq "$(cut -f3 <<< "${rows[0]}")" "hello" "first received line"
expect_eq "$(cut -f3 <<< "${rows[1]}")" "wor ld" "the NUL byte as a blank"

for text in "a:5000:x" "5000" "127.0.0.1:" "127.0.0.1:70000"; do
    err=$("$VW" "$WORK/five.log" --script "socket $text" 2>&1 >/dev/null)
    expect_eq "$?" 1 "exit code of $text"
    expect_match "$err" "\"$text\": the (socket source is written address:port|port is a number from 1 to 65535)" "message of $text"
done
finish
