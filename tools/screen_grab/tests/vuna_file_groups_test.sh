#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types, with two
# file groups defined: Alt+Shift+O shows "File group settings"; Down selects the second group and
# Alt+O ("&Open") opens its two files, and after Exit that group comes first in the
# configuration. A picture of the dialog stays for people to look at.
#   vuna_file_groups_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
mkdir -p "$work/one" "$work/two"
for f in one/first.log two/second-a.log two/second-b.log; do
    awk -v f="$f" 'BEGIN { for (i = 0; i < 50; i++) printf "%s line %d\n", f, i }' > "$work/$f"
done
home=$work/home
use_home "$home"
cat > "$home/config/vuna/vuna.cfg" <<CFG
<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><FileGroups Type="55"><Group Type="54"><Name>first</Name><Entry Type="53"><FilePattern>$work/one/*.log</FilePattern></Entry></Group><Group Type="54"><Name>second</Name><Entry Type="53"><FilePattern>$work/two/*.log</FilePattern></Entry></Group></FileGroups></Root>
CFG
rm -f "${prefix}_dialog.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" > "$home/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
key_until_window \$main alt+shift+o "File group settings" > /dev/null ||
    { echo "Alt+Shift+O opened no \"File group settings\"" > "$home/result"; kill \$pid; exit 0; }
"$grab" "${prefix}_dialog.png" --title "File group settings" --screen --settle 500 --timeout 30 > /dev/null
# X delivers the keys in order, and the files open before the next key is read.
xdotool key Down
xdotool key alt+o
wait_window "File group settings" 0 || echo "the dialog stayed open after Alt+O" >> "$home/result"
exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
echo "done" >> "$home/result"
exit 0
SESSION
run_session "$work/session.sh"
expect_done "$home/result" "$home/vuna.out"
cfg=$home/config/vuna/vuna.cfg
names=$(grep -o "<Name>[a-z]*</Name>" "$cfg" | tr -d '\n')
case "$names" in
    *"<Name>second</Name><Name>first</Name>"*) ;;
    *) fail "the opened group is not first: $names" ;;
esac
for f in second-a.log second-b.log; do
    grep -q "$work/two/$f" "$cfg" || fail "$f was not opened (not among the recent files)"
done
grep -q "$work/one/first.log" "$cfg" && fail "the first group's file was opened too"
grep -q "FileGroupDialog" "$cfg" || fail "no placement \"FileGroupDialog\" in the configuration"
[ -s "${prefix}_dialog.png" ] || fail "no picture ${prefix}_dialog.png"
echo "${prefix}_dialog.png"
