#!/usr/bin/env bash
# The sample report of the probe parses as well-nested HTML.
#   html_report.sh ORVIK_PROBE
set -euo pipefail
command -v python3 >/dev/null || { echo "python3 missing"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c 100 /dev/urandom >"$dir/p.png"
"$1" html "$dir/r.html" "$dir/p.png"
python3 "$(dirname "$0")/check_html.py" "$dir/r.html" html head title body table tr td th a img h1 h3 b
# A report that cannot be created is an error.
if "$1" html "$dir/no/such/r.html" 2>/dev/null; then echo "html into a missing folder succeeded"; exit 1; fi
