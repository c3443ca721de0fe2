#!/bin/sh
# Typed inputs and what each row stores, as the next dump shows it.
. "$(dirname "$0")/common.sh"

# edit~row id~row number~shown value (column 1), or the state for check and colour rows
while IFS='~' read -r edit id n want; do
    "$DUMP" --config "$HERE/fixture.cfg" --edit "$edit" > "$WORK/one" 2> "$WORK/err" || fail "edit $edit: $(cat "$WORK/err")"
    line=$(row "$WORK/one" "$id" "$n")
    case "$(echo "$line" | cut -f5)" in
        text) got=$(echo "$line" | cut -f4) ;;
        *) got=$(echo "$line" | cut -f6) ;;
    esac
    [ "$got" = "$want" ] || fail "edit '$edit': row $id #$n is '$got', want '$want'"
done <<'CASES'
8=0~8~1~1
8=40~8~1~32
8=  12abc~8~1~12
8=abc~8~1~1
7=abc~7~1~5
7=200~7~1~144
18=100~18~1~64
18=3~18~1~32
18=200000~18~1~131072
18=5000~18~1~4096
18=4294967297~18~1~131072
13=4294967297~13~1~100000000
13=5~13~1~1000
9=-4294967297~9~1~5
84=150000~84~1~100000k
84=-7~84~1~0k
81=-3~81~1~0
81=12~81~1~10
10=20~10~1~50
10=70000~10~1~10000
25=1~25~1~100
69=5~69~1~20
22=-1~22~1~0
95=-1~95~1~0
60=70000~60~1~65535
60=-1~60~1~0
60=8080~60~1~8080
88=0~88~1~1
88=2000~88~1~1440
2=DejaVu Sans Mono~2~1~DejaVu Sans Mono
63=UTF-8~63~1~UTF-8
85=<none>~85~1~
85=a.vbs~85~1~a.vbs
15=${FileName}~15~1~${FileName}
27=^(\d+)~27~1~^(\d+)
61=bob~61~1~bob
87=xyz~87~1~***
93=Menu~93~1~Menu
21=x~21~1~0
64=x~64~1~1
64=x~64~2~1
34=123456~34~1~123456
47=00AB00~47~1~00AB00
5=/usr/bin/vim~5~1~/usr/bin/vim
31#1=YYYY~31~2~YYYY
32=hh~31~4~hh
32=~31~4~
75@1=ftp://h~75~1~ftp://h
75@0=renamed~75~1~Enter URL
76#0=ann~76~1~ann
78#0=12345~78~1~*****
80=new~75~3~Enter URL
CASES

# The account's name lands in column 0.
"$DUMP" --config "$HERE/fixture.cfg" --edit 75@0=renamed > "$WORK/one" 2>/dev/null
[ "$(row "$WORK/one" 75 1 | cut -f3)" = renamed ] || fail "account name: $(row "$WORK/one" 75 1)"
"$DUMP" --config "$HERE/fixture.cfg" --edit 80=new > "$WORK/one" 2>/dev/null
[ "$(row "$WORK/one" 75 3 | cut -f3)" = new ] || fail "new account: $(row "$WORK/one" 75 3)"

# An empty Master ID: the user menu and the shared timeout cannot be changed any more.
"$DUMP" --config "$HERE/fixture.cfg" --edit 89= --edit 88=60 --edit 93=Other --edit 92=more \
    --edit "91@0=changed" > "$WORK/one" 2>/dev/null
expect "$WORK/one" 88 1 "2|88|Settings reload timeout (min)|-5|text||0"
expect "$WORK/one" 93 1 "1|93|User menu|Tools|text||0"
expect "$WORK/one" 91 1 "2|91|first|shared.vbs|text||0"
[ -z "$(row "$WORK/one" 91 2)" ] || fail "an entry was added without a Master ID"

# Effects beyond the configuration reach the host.
"$DUMP" --config "$HERE/fixture.cfg" --edit 84=150000 --edit 83=/mnt/a > /dev/null 2> "$WORK/err"
grep -qx "host filter-source-limit 100000000" "$WORK/err" || fail "filter limit: $(cat "$WORK/err")"
grep -qx "host network-drives /mnt/a" "$WORK/err" || fail "network drives: $(cat "$WORK/err")"

# A pattern edit: the editor starts the live test with the old text; applying ends it, stores the
# pattern and updates the views at once.
"$DUMP" --config "$HERE/fixture.cfg" --edit 31#0=hh:mm > /dev/null 2> "$WORK/err"
[ "$(grep '^host' "$WORK/err" | tr '\n' ';')" = "host pattern-test hh:mm:ss;host pattern-test <end>;host update-all-views 2 1;" ] ||
    fail "pattern apply: $(cat "$WORK/err")"

# Tab from "Tab size" with the first pages open skips pages and check boxes; Tab from the last
# editable cell finds none.
"$DUMP" --config "$HERE/fixture.cfg" --edit-tab 8=8 > "$WORK/one" 2>/dev/null
grep -qx "next 10 1" "$WORK/one" || fail "tab from tab size: $(grep next "$WORK/one")"
"$DUMP" --config "$HERE/fixture.cfg" --edit-tab 92=x > "$WORK/one" 2>/dev/null
grep -qx "next none" "$WORK/one" || fail "tab from the last row: $(grep next "$WORK/one")"
"$DUMP" --config "$HERE/fixture.cfg" --edit-tab 76#0=ann > "$WORK/one" 2>/dev/null
grep -qx "next 78 1" "$WORK/one" || fail "tab from an account user: $(grep next "$WORK/one")"

# Saved edits come back.
"$DUMP" --config "$HERE/fixture.cfg" --edit 8=4 --save "$WORK/saved.cfg" > /dev/null 2>&1
"$DUMP" --config "$WORK/saved.cfg" > "$WORK/one" 2>/dev/null
expect "$WORK/one" 8 1 "1|8|Tab size|4|text||0"

finish
