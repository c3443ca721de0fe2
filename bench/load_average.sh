#!/bin/sh
# One line for beside a benchmark's figures: the load average (1, 5 and 15 minutes) and the
# processor count, with an optional label.
# usage: bench/load_average.sh [LABEL]
echo "load average${1:+ $1}: $(cut -d ' ' -f 1-3 /proc/loadavg) ($(nproc) processors)"
