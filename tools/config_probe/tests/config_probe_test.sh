#!/usr/bin/env bash
# config_probe over the examples of the name templates and over a folder tree made here: a
# session file and a file group of a configuration file, searched for 10 March 2024.
#   config_probe_test.sh CONFIG_PROBE
set -uo pipefail
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
expect() {  # expect WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

expect "expand-name" "log-2024-03-05.txt" "$("$probe" expand-name 'log-${YYYY}-${MM}-${DD}.txt' 2024-03-05)"
expect "expand-name short" "5.3.24 Mar mar MAR" "$("$probe" expand-name '${D}.${M}.${YY} ${Mmm} ${mmm} ${MMM}' 2024-03-05)"
expect "expand-name time" '${hh}' "$("$probe" expand-name '${hh}' 2024-03-05)"
expect "expand-index width" "  7" "$("$probe" expand-index '${Index:3}' /logs/app.log 0 7)"
expect "expand-index zeros" "007" "$("$probe" expand-index '${Index:03}' /logs/app.log 0 7)"
expect "expand-index name" "[   app.log]" "$("$probe" expand-index '[${Name:r}]' /logs/app.log 10 0)"
width=$("$probe" expand-index '${Index:999999999}' /logs/app.log 0 1 | wc -c)
[ "$width" -le 4097 ] || fail "a width of 999999999 built $width characters"
expect "dated" "true" "$("$probe" dated '/x/${MM}.log')"
expect "not dated" "false" "$("$probe" dated '/x/${Mmm}.log')"
expect "remote" "true" "$("$probe" remote 'FTPS://h/x.log')"
expect "regex whole" "true" "$("$probe" regex '.*\.log' /var/app.log)"
expect "regex not whole" "false" "$("$probe" regex '.*\.log' /var/app.log.1)"
expect "regex bad" "false" "$("$probe" regex '(x' '(x')"
expect "local" "false" "$("$probe" remote '/srv/x.log')"

mkdir -p "$work/logs" "$work/base"
for f in logs/20240309.log logs/20240310.log logs/app.log logs/App.log base/app.log; do
    echo "$f" > "$work/$f"
done
cat > "$work/session.vns" <<CFG
<Root Type="60"><Entry Type="53"><FilePattern>$work/logs/\${YYYY}\${MM}\${DD}.log</FilePattern><MergePrefix>[\${Index:02}|\${Name}]</MergePrefix><StartOffset>-1</StartOffset><EndOffset>0</EndOffset></Entry><Entry Type="53"><FilePattern>$work/logs/?pp.log</FilePattern><MergePrefix>p\${Index}</MergePrefix><StartOffset>-2</StartOffset><EndOffset>0</EndOffset></Entry><Entry Type="53"><FilePattern>sftp://host/var/\${YYYY}.log</FilePattern><MergePrefix>remote</MergePrefix></Entry><Entry Type="53"><FilePattern>sftp://host/var/\${YYYY}.log</FilePattern></Entry></Root>
CFG
out=$("$probe" files "$work/session.vns" 2024-03-10 --debug 2> "$work/debug.txt") || fail "files over the session failed"
expect "day order" "$(printf '[00|20240309.log]\t%s\n[01|20240310.log]\t%s' "$work/logs/20240309.log" "$work/logs/20240310.log")" \
    "$(printf '%s\n' "$out" | sed -n '1,2p')"
# The folder's own order decides between the two names differing in case; both are kept.
expect "names differing in case" "$(printf '%s\n%s' "$work/logs/App.log" "$work/logs/app.log")" \
    "$(printf '%s\n' "$out" | sed -n '3,4p' | cut -f2 | sort)"
expect "their prefixes" "$(printf 'p2\np3')" "$(printf '%s\n' "$out" | sed -n '3,4p' | cut -f1)"
expect "remote once, no prefix" "$(printf '\tsftp://host/var/2024.log')" "$(printf '%s\n' "$out" | sed -n '5p')"
expect "line count" "5" "$(printf '%s\n' "$out" | wc -l)"
expect "debug lines" "4" "$(grep -c 'Double entry removed : ' "$work/debug.txt")"

cat > "$work/vuna.cfg" <<CFG
<Root Type="6"><FileGroups Type="55"><Group Type="54"><Name>web</Name><Entry Type="53"><FilePattern>$work/logs/app.log</FilePattern></Entry></Group></FileGroups></Root>
CFG
expect "group with base" "$(printf '\t%s' "$work/base/app.log")" \
    "$("$probe" files "$work/vuna.cfg" 2024-03-10 --group web --base "$work/base")"
"$probe" files "$work/vuna.cfg" 2024-03-10 --group nothing 2> /dev/null && fail "an unknown group was found"
# Favorites under a zone ahead of UTC: DateOffset -1 is yesterday by the UTC calendar; TimeOffset
# 60 keeps the file written ten minutes ago and drops the one written two hours ago; a remote
# address is one entry without a search.
mkdir -p "$work/fav/age"
yesterday=$(date -u -d "yesterday 12:00" +%Y%m%d)
today=$(date -u +%Y%m%d)
echo y > "$work/fav/$yesterday.log"
echo t > "$work/fav/$today.log"
echo r > "$work/fav/age/recent.log"
echo o > "$work/fav/age/old.log"
touch -d "@$(( $(date +%s) - 600 ))" "$work/fav/age/recent.log"
touch -d "@$(( $(date +%s) - 7200 ))" "$work/fav/age/old.log"
cat > "$work/fav.cfg" <<CFG
<Root Type="6"><FavoriteSetCollection Type="69"><Name>Favorites</Name><FavoriteSet Type="68"><Name>daily</Name><FilePattern Type="70"><Pattern>$work/fav/\${YYYY}\${MM}\${DD}.log</Pattern><DateOffset>-1</DateOffset></FilePattern><FilePattern Type="70"><Pattern>$work/fav/age/*.log</Pattern><TimeOffset>60</TimeOffset><Open>0</Open></FilePattern><FilePattern Type="70"><Pattern>sftp://host/x/a.log</Pattern><TimeOffset>60</TimeOffset></FilePattern></FavoriteSet></FavoriteSetCollection></Root>
CFG
expect "favorites" "$(printf '1\t%s\n0\t%s\n1\tsftp://host/x/a.log' "$work/fav/$yesterday.log" "$work/fav/age/recent.log")" \
    "$(TZ=Pacific/Kiritimati "$probe" favorites "$work/fav.cfg" daily)"

# The dictionary: stored, saved, and a second store updates the saved entries.
"$probe" dictionary "$work/dict.cfg" "CounterUnit::" CPU=% Disk=MB/s > /dev/null || fail "dictionary store failed"
expect "dictionary" "$(printf 'CounterUnit::CPU\tms\nCounterUnit::Disk\tMB/s\nCounterUnit::cpu\tx')" \
    "$("$probe" dictionary "$work/dict.cfg" "CounterUnit::" CPU=ms cpu=x)"
grep -q "CounterUnit::Disk" "$work/dict.cfg" || fail "the dictionary was not saved"
echo "ok"
