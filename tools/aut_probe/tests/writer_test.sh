#!/usr/bin/env bash
# aut_probe writer: the path printed, the lines written in the encoding asked for.
set -euo pipefail
probe=$1 dir=$2
rm -rf "$dir" && mkdir -p "$dir"
check() { # file, count, encoding option, expected line-end bytes per line
  local file=$1 count=$2 option=$3
  out=$("$probe" writer "$file" "$count" $option)
  [[ $out == "$file" ]] || { echo "printed '$out', not $file"; exit 1; }
  local text
  if [[ -n $option ]]; then text=$(iconv -f UTF-16LE -t UTF-8 "$file"); else text=$(cat "$file"); fi
  lines=$(printf '%s' "$text" | grep -c $'\r$' || true)
  [[ $lines == "$count" ]] || { echo "$file: $lines lines, not $count"; exit 1; }
  first=$(printf '%s\n' "$text" | head -1)
  [[ $first =~ ^\[[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9:.]{12}\]\ ([0-9]+):0\ :\ 0\  ]] || { echo "first line: $first"; exit 1; }
  echo "${BASH_REMATCH[1]}"
}
[[ $(check "$dir/utf8.log" 4 "") == 2 ]] || { echo "UTF-8 writer: open count not 2"; exit 1; }
[[ $(check "$dir/utf16.log" 3 utf16) == 1 ]] || { echo "UTF-16 writer: open count not 1"; exit 1; }
# UTF-16 has a zero byte after every ASCII character.
[[ $(head -c 2 "$dir/utf16.log" | od -An -tx1 | tr -d ' ') == 5b00 ]] || { echo "not UTF-16LE"; exit 1; }
echo ok
