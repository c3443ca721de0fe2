#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, started as a user starts it with two session
# files: a.vnsf opens its two files as views, b.vnsf merges them by time into today's target and
# shows it. After Exit the configuration lists both sessions first, the views' recent entries name
# their session, and the target holds the lines in time order. A second run with a.vnsf keeps one
# entry per session. A picture of the window stays for people to look at.
#   vuna_sessions_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
mkdir -p "$work/in" "$work/out"
printf '2026-01-01 10:00:00 a1\n2026-01-01 12:00:00 a2\n' > "$work/in/a.log"
printf '2026-01-01 11:00:00 b1\n' > "$work/in/b.log"
entries="<Entry Type=\"53\"><FilePattern>$work/in/a.log</FilePattern></Entry><Entry Type=\"53\"><FilePattern>$work/in/b.log</FilePattern></Entry>"
echo "<Root Type=\"60\">$entries</Root>" > "$work/a.vnsf"
echo "<Root Type=\"60\"><MergeToSingleFile>1</MergeToSingleFile><TargetFile>$work/out/m_\${YYYY}\${MM}\${DD}.log</TargetFile>$entries</Root>" > "$work/b.vnsf"
home=$work/home
use_home "$home"
cat > "$home/config/vuna/vuna.cfg" <<CFG
<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern></Root>
CFG
rm -f "${prefix}_window.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
run() {
    "$vuna" "\$@" > "$home/vuna.out" 2>&1 &
    pid=\$!
    main=\$(wait_window "Vuna.*" 1) || { echo "no main window" >> "$home/result"; kill \$pid; return; }
    # The views are open when their files are among the window's tabs: the picture waits a little.
    [ "\$1" = "$work/a.vnsf" ] && [ "\$#" = 2 ] && "$grab" "${prefix}_window.png" --screen --settle 1500 --timeout 30 > /dev/null
    exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
}
run "$work/a.vnsf" "$work/b.vnsf"
cp "$home/config/vuna/vuna.cfg" "$home/first.cfg"
run "$work/a.vnsf"
echo "done" >> "$home/result"
exit 0
SESSION
run_session "$work/session.sh"
expect_done "$home/result" "$home/vuna.out"
target=$work/out/m_$(date +%Y%m%d).log
[ "$(cat "$target" 2>/dev/null)" = "$(printf '2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n2026-01-01 12:00:00 a2')" ] ||
    fail "the merged target $target is not the lines in time order: $(cat "$target" 2>&1)"
first=$home/first.cfg
sessions=$(grep -o "<RecentSession>[^<]*</RecentSession>" "$first" | tr -d '\n')
[ "$sessions" = "<RecentSession>$work/b.vnsf</RecentSession><RecentSession>$work/a.vnsf</RecentSession>" ] ||
    fail "the recent sessions after the first run are: $sessions"
for f in "$work/in/a.log" "$work/in/b.log" "$target"; do
    grep -q "<FilePath>$f</FilePath>" "$first" || fail "$f was not opened (not among the recent files)"
done
grep -q "<SessionPath>$work/a.vnsf</SessionPath>" "$first" || fail "no recent entry names a.vnsf as its session"
grep -q "<SessionPath>$work/b.vnsf</SessionPath>" "$first" || fail "the target's recent entry does not name b.vnsf"
sessions=$(grep -o "<RecentSession>[^<]*</RecentSession>" "$home/config/vuna/vuna.cfg" | tr -d '\n')
[ "$sessions" = "<RecentSession>$work/a.vnsf</RecentSession><RecentSession>$work/b.vnsf</RecentSession>" ] ||
    fail "the recent sessions after the second run are: $sessions"
[ -s "${prefix}_window.png" ] || fail "no picture ${prefix}_window.png"
echo "${prefix}_window.png"
