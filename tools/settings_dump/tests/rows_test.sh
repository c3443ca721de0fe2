#!/bin/sh
# The rows of every page over a fixture: their order, a row of each kind and the computed cells.
. "$(dirname "$0")/common.sh"

"$DUMP" --config "$HERE/fixture.cfg" > "$WORK/all" 2> "$WORK/err" || fail "dump failed: $(cat "$WORK/err")"

pages=$(awk -F'\t' '$1 == 0 { printf "%s;", $3 }' "$WORK/all")
[ "$pages" = "Font && tabs;Restart settings;Appearance;System settings;File settings;Miscellaneous;Line content view;Thread splitting;Proxy settings;Colors;Date/time patterns;Stored account settings;Shared config;" ] ||
    fail "pages: $pages"

# level|id|name|value|kind|state|grey
while IFS='~' read -r id n want; do
    expect "$WORK/all" "$id" "$n" "$want"
done <<'CASES'
8~1~1|8|Tab size|8|text||0
10~1~1|10|Tab icon Idle delay (ms)|4294967295|text||0
88~1~2|88|Settings reload timeout (min)|-5|text||0
84~1~1|84|Max filter source lines|100k|text||0
21~1~1|21|Load recent files||check|1|0
4~1~1|4|Line details popup default||check|0|0
64~1~1|64|Use dark mode (needs restart)||check|0|0
64~2~1|64|Use dark mode (needs restart)||check|0|0
33~1~1|33|Temp folder|/var/tmp/vuna|text||0
34~1~1|34|Standard foreground||colour|000000|0
47~1~1|47|Current line background||colour|00FF90|0
59~1~1|59|Type|SOCKS4/5|text||0
62~1~1|62|Password|*****|text||0
66~1~1|66|Formatting type|pretty.vbs (fmt)|text||0
87~1~1|87|Slave ID|****|text||0
31~2~1|31||YYYY-MM-DD hh:mm:ss.lll|text||0
32~1~1|32||Type here to add a new entry.|text||1
75~1~1|75|build|Enter URL|text||1
75~2~1|75|logs|sftp://host/%logs%|text||0
76~1~2|76|User|Enter user|text||1
78~1~2|78|Password|Enter password|text||1
80~1~1|80|Type name of new entry.||text||1
93~1~1|93|User menu|Tools|text||0
91~1~2|91|first|shared.vbs|text||0
92~1~2|92|Type name of new entry.||text||1
CASES

# Page sizes: System settings has five rows, three when portable; the temp folder turns grey.
count_system() { awk -F'\t' '$1 == 0 { in_page = ($3 == "System settings") } $1 == 1 && in_page { n++ } END { print n + 0 }' "$1"; }
[ "$(count_system "$WORK/all")" = 5 ] || fail "system rows: $(count_system "$WORK/all")"
"$DUMP" --config "$HERE/fixture.cfg" --portable > "$WORK/portable" 2>/dev/null || fail "portable dump failed"
[ "$(count_system "$WORK/portable")" = 3 ] || fail "portable system rows: $(count_system "$WORK/portable")"
[ -z "$(row "$WORK/portable" 73)$(row "$WORK/portable" 72)" ] || fail "portable keeps the registration rows"
grey=$(row "$WORK/portable" 33 | cut -f4,7 | tr '\t' '|')
case "$grey" in
    /var/tmp/vuna\|*) fail "portable temp folder shows the stored path: $grey" ;;
    *\|1) ;;
    *) fail "portable temp folder not grey: $grey" ;;
esac

# Proxy types in and out of the table, the mask without and with a stored password, the
# formatting captions.
while IFS='~' read -r edit id want; do
    "$DUMP" --config "$HERE/fixture.cfg" --edit "$edit" > "$WORK/one" 2>/dev/null || fail "edit $edit failed"
    got=$(row "$WORK/one" "$id" | cut -f4)
    [ "$got" = "$want" ] || fail "after $edit: row $id shows '$got', want '$want'"
done <<'CASES'
59=SOCKS4/5~59~SOCKS4/5
59=socks5~59~None
59=HTTP~59~HTTP
62=secret~62~*****
66=Wrap~66~Wrap
66=JSon~66~JSon
66=fmt.vbs~66~fmt.vbs (fmt)
CASES

# Collapsed: only the pages are shown, and a collapsed "Master config" hides its two rows only.
"$DUMP" --config "$HERE/fixture.cfg" --collapsed > "$WORK/collapsed" 2>/dev/null || fail "collapsed dump failed"
[ "$(awk -F'\t' '$1 != 0' "$WORK/collapsed" | wc -l)" = 0 ] || fail "collapsed shows rows below the pages"

finish
