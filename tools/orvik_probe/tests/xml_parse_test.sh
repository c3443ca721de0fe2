#!/usr/bin/env bash
# orvik_probe xml-parse: the window size is checked before the reader allocates it.
set -u
PROBE=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/probe-xml-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf '<Root Type="6">\r\n\t<EditorPath>vi</EditorPath>\r\n</Root>\r\n' > "$WORK/a.cfg"
expected=$(printf 'start Root Type="6"\nstart EditorPath\nend EditorPath text "vi"\nend Root\nresult true')

# window, exit code; a refused window prints nothing on stdout and names itself on stderr.
while read -r window code; do
    out=$("$PROBE" xml-parse "$WORK/a.cfg" $window 2>"$WORK/err")
    rc=$?
    [ "$rc" == "$code" ] || fail "window '$window': exit $rc, expected $code"
    if [ "$code" == 0 ]; then
        [ "$out" == "$expected" ] || fail "window '$window': got [$out]"
    else
        [ -z "$out" ] || fail "window '$window': output [$out] from a refused window"
        grep -q "bad window size" "$WORK/err" || fail "window '$window': no reason given: $(cat "$WORK/err")"
    fi
done <<'CASES'
16 0
32768 0
67108864 0
0 2
15 2
67108865 2
abc 2
12abc 2
-5 2
+64 2
99999999999999999999999 2
1000000000000 2
CASES

[ "$failures" == 0 ] || exit 1
echo "all passed"
