#!/bin/sh
# Line engine, end to end through the vlf driver (release build):
#   - full indexing of a generated file against wc -l (hyperfine, when installed)
#   - time to the first screen of lines and to the last line, peak memory after indexing
#   - follow lag and CPU while a writer appends at a steady rate
# usage: bench/engine_index.sh [VLF] [SIZE_GB] [RATE_MB_S] [SECONDS]
# Generated files live in a temporary folder that is removed at the end.
set -eu
VLF=${1:-build/release/bin/vlf}
SIZE_GB=${2:-4}
RATE=${3:-100}
SECONDS_=${4:-20}
[ -x "$VLF" ] || { echo "no driver at $VLF (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
DIR=$(mktemp -d /tmp/vuna-bench-XXXXXX)
trap 'rm -rf "$DIR"' EXIT INT TERM
BIG=$DIR/big.log
"$(dirname "$0")/load_average.sh" before

python3 - "$BIG" "$SIZE_GB" <<'PY'
import sys
path, gb = sys.argv[1], float(sys.argv[2])
lines = []
for i in range(200000):  # varied lengths, 16 MiB-ish chunk
    lines.append("2026-12-31 02:%02d:%02d.%03d INFO worker-%d request %d took %d ms%s\n"
                 % (i // 60 % 60, i % 60, i % 1000, i % 17, i, i % 977, " x" * (i % 23)))
chunk = "".join(lines).encode()
target = int(gb * (1 << 30))
with open(path, "wb") as f:
    written = 0
    while written + len(chunk) <= target:
        f.write(chunk)
        written += len(chunk)
PY
ls -l "$BIG" | awk '{printf "file: %.2f GB\n", $5 / 1073741824}'
cat "$BIG" > /dev/null  # into the page cache
echo "wc -l: $(wc -l < "$BIG") lines"
"$VLF" index "$BIG" | head -1

if command -v hyperfine > /dev/null; then
  hyperfine --warmup 1 --runs 3 --export-json "$DIR/h.json" "wc -l $BIG" "$VLF index $BIG" > "$DIR/h.txt"
  python3 - "$DIR/h.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
wc, vlf = r[0]["mean"], r[1]["mean"]
print("indexing: wc -l %.3f s, vlf index %.3f s, ratio vlf/wc %.2f" % (wc, vlf, vlf / wc))
PY
else
  echo "hyperfine not installed: indexing timed once"
  /usr/bin/env time -p wc -l "$BIG" 2>&1 | tail -3 || true
fi

python3 - "$VLF" "$BIG" <<'PY'
import resource, subprocess, sys
vlf, big = sys.argv[1], sys.argv[2]
p = subprocess.run([vlf, "index", big], capture_output=True, text=True)
print(p.stderr.strip())
print("peak memory after indexing: %.1f MB" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024))
PY
rm -f "$BIG"

python3 - "$VLF" "$DIR/follow.log" "$RATE" "$SECONDS_" <<'PY'
import os, resource, subprocess, sys, threading, time
vlf, path, rate, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
open(path, "wb").close()
p = subprocess.Popen([vlf, "follow", path, "--seconds", str(int(seconds + 6))], stdout=subprocess.PIPE, text=True)
seen = []  # (arrival, count)
def reader():
    for line in p.stdout:
        parts = line.split()
        if len(parts) >= 3 and parts[1] == "lines":
            seen.append((time.monotonic(), int(parts[2])))
t = threading.Thread(target=reader); t.start()
while not seen: time.sleep(0.01)
line = b"2026-12-31 02:00:00.000 INFO follow benchmark line with some text in it....\n"
per_tick = int(rate * 1e6 / 100 / len(line)) or 1
block = line * per_tick
count = 0
start = time.monotonic()
with open(path, "ab", buffering=0) as f:
    tick = 0
    while time.monotonic() - start < seconds:
        f.write(block); count += per_tick; tick += 1
        delay = start + tick / 100 - time.monotonic()
        if delay > 0: time.sleep(delay)
stop = time.monotonic()
written = os.path.getsize(path)
t.join()
p.wait()
u = resource.getrusage(resource.RUSAGE_CHILDREN)
caught = [a for a, c in seen if c >= count]
lag = (caught[0] - stop) if caught else float("nan")
# Lag while writing: how far behind the shown count was at each report.
per_s = rate * 1e6 / len(line)
behind = [((a - start) * per_s - c) / per_s for a, c in seen if start < a < stop]
print("follow: %.0f MB in %.1f s (%.0f MB/s), %d lines" % (written / 1e6, stop - start, written / 1e6 / (stop - start), count))
print("follow lag after the writer stopped: %.3f s; while writing, at most %.3f s behind" % (lag, max(behind) if behind else float("nan")))
print("follow CPU: %.2f s user + %.2f s system over %.1f s (%.0f%% of one core)" %
      (u.ru_utime, u.ru_stime, seconds + 6, 100 * (u.ru_utime + u.ru_stime) / (seconds + 6)))
PY
"$(dirname "$0")/load_average.sh" after
