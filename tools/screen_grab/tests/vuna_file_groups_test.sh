#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types, with two
# file groups defined: Alt+Shift+O shows "File group settings"; Down selects the second group and
# Alt+O ("&Open") opens its two files, and after Exit that group comes first in the
# configuration. A picture of the dialog stays for people to look at.
#   vuna_file_groups_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
mkdir -p "$work/one" "$work/two"
for f in one/first.log two/second-a.log two/second-b.log; do
    awk -v f="$f" 'BEGIN { for (i = 0; i < 50; i++) printf "%s line %d\n", f, i }' > "$work/$f"
done
home=$work/home
mkdir -p "$home/config/vuna" "$home/run"
chmod 700 "$home/run"
cat > "$home/config/vuna/vuna.cfg" <<CFG
<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><FileGroups Type="55"><Group Type="54"><Name>first</Name><Entry Type="53"><FilePattern>$work/one/*.log</FilePattern></Entry></Group><Group Type="54"><Name>second</Name><Entry Type="53"><FilePattern>$work/two/*.log</FilePattern></Entry></Group></FileGroups></Root>
CFG
rm -f "${prefix}_dialog.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=xcb
openbox > "$home/openbox.out" 2>&1 &
"$vuna" > "$home/vuna.out" 2>&1 &
pid=\$!
# Waits until a mapped window of exactly this title exists (1) or none does (0); at most 30 s.
wait_window() {
    for _ in \$(seq 300); do
        found=\$(xdotool search --onlyvisible --name "^\$1\\\$" 2>/dev/null | head -1)
        if [ "\$2" = 1 ] && [ -n "\$found" ]; then echo "\$found"; return 0; fi
        if [ "\$2" = 0 ] && [ -z "\$found" ]; then return 0; fi
        sleep 0.1
    done
    return 1
}
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
shown=
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers alt+shift+o
    if timeout 10 bash -c "\$(declare -f wait_window); wait_window 'File group settings' 1" > /dev/null; then shown=1; break; fi
done
if [ -z "\$shown" ]; then echo "Alt+Shift+O opened no \"File group settings\"" > "$home/result"; kill \$pid; exit 0; fi
"$grab" "${prefix}_dialog.png" --title "File group settings" --screen --settle 500 --timeout 30 > /dev/null
# X delivers the keys in order, and the files open before the next key is read.
xdotool key Down
xdotool key alt+o
wait_window "File group settings" 0 || echo "the dialog stayed open after Alt+O" >> "$home/result"
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; echo "vuna did not end after Exit" >> "$home/result"; fi
echo "done" >> "$home/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"
result=$(cat "$home/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$home/vuna.out" >&2; fail "$result"; }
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
