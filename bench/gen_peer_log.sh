#!/usr/bin/env bash
# Writes a generated service log of SIZE_MB MiB to OUT: lines of about 100 to 3,000 bytes (most of them
# short), "ERROR" on about 4 % of them, a city that is sometimes "Zürich" in one of its letter
# cases and an HTTP-like status that is sometimes 5 followed by three digits. The same SEED
# (default 1) writes the same text; a 256 MiB part is written once and repeated.
# usage: bench/gen_peer_log.sh OUT SIZE_MB [SEED]
set -eu
out=$1
size_mb=$2
seed=${3:-1}
part_mb=$((size_mb < 256 ? size_mb : 256))
part=$out.part
LC_ALL=C awk -v limit=$((part_mb * 1024 * 1024)) -v seed="$seed" 'BEGIN {
    srand(seed)
    split("INFO INFO INFO INFO DEBUG DEBUG WARN TRACE", level, " ")
    split("cache.Lru http.Server db.Pool auth.Token queue.Consumer io.Disk", source, " ")
    split("Basel Bern Zürich Genf zürich Luzern ZÜRICH Lugano", city, " ")
    split("alpha beta gamma delta epsilon zeta theta kappa lambda sigma omega", word, " ")
    # Filler text the long lines are cut from.
    filler = ""
    while (length(filler) < 3200) filler = filler " " word[int(rand() * 11) + 1] "=" int(rand() * 100000)
    while (n < limit) {
        i++
        lv = rand() < 0.04 ? "ERROR" : level[int(rand() * 8) + 1]
        status = rand() < 0.03 ? 5000 + int(rand() * 1000) : 200 + int(rand() * 300)
        tail = rand() < 0.01 ? "x" : ""
        s = sprintf("2026-03-01 %02d:%02d:%02d.%03d %s [worker-%d] %s - key=%d status=%d%s city=%s",
            int(i / 3600) % 24, int(i / 60) % 60, i % 60, int(rand() * 1000), lv, int(rand() * 32),
            source[int(rand() * 6) + 1], int(rand() * 100000), status, tail, city[int(rand() * 8) + 1])
        r = rand()
        want = 60 + int(r * r * r * 2940)
        if (want > length(s) + 1) s = s " -" substr(filler, int(rand() * 100) + 1, want - length(s) - 2)
        printf "%s\n", s
        n += length(s) + 1
    }
}' > "$part"
rm -f "$out"
for _ in $(seq $(((size_mb + part_mb - 1) / part_mb))); do cat "$part"; done > "$out"
rm -f "$part"
