#!/usr/bin/env python3
# Appends lines to a file at a steady rate for a while: each write of a 10 ms tick is one block of
# lines that start with "T=" and the write's time in microseconds since 1970, so that a reader can
# tell how long after its write a line was shown.
# usage: follow_writer.py FILE RATE_MB_S SECONDS [LINE_BYTES]
import os
import sys
import time

path, rate, seconds = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
line_bytes = int(sys.argv[4]) if len(sys.argv) > 4 else 100
tick = 0.01
per_tick = max(int(rate * 1e6 * tick / line_bytes), 1)
written = 0
lines = 0
start = time.monotonic()
with open(path, "ab", buffering=0) as f:
    n = 0
    while time.monotonic() - start < seconds:
        head = b"T=%d " % (time.time_ns() // 1000)
        body = head + b"follow benchmark line"
        line = body + b" " + b"." * max(line_bytes - len(body) - 2, 0) + b"\n"
        block = line * per_tick
        f.write(block)
        written += len(block)
        lines += per_tick
        n += 1
        delay = start + n * tick - time.monotonic()
        if delay > 0:
            time.sleep(delay)
elapsed = time.monotonic() - start
print("writer: %d lines, %.0f MB in %.1f s (%.1f MB/s)" % (lines, written / 1e6, elapsed, written / 1e6 / elapsed))
