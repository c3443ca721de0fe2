#!/usr/bin/env bash
# Writes a generated log of about SIZE_MB MiB to OUT (the same text for every benchmark script).
# usage: bench/gen_log.sh OUT SIZE_MB
set -eu
awk -v limit=$(($2 * 1024 * 1024)) 'BEGIN { srand(1); split("INFO DEBUG WARN INFO ERROR INFO TRACE", lv, " ");
    while (n < limit) { i++; s = sprintf("2026-12-31 01:%02d:%02d.%03d [%s] worker-%d request id=%d user%d took %d ms\n",
        i % 60, int(i / 60) % 60, int(rand() * 1000), lv[i % 7 + 1], int(rand() * 16), i, int(rand() * 1000), int(rand() * 5000));
        printf "%s", s; n += length(s) } }' > "$1"
