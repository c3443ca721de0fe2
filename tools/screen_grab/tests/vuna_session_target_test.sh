#!/usr/bin/env bash
# vuna on a virtual X display, started by a user who may not write into the folder of a merge
# session's target: the session shows "Open session failed -- no access to target!", merges
# nothing and opens no view; the session is still listed as recent. Run as root, the program
# runs as "nobody", for whom the read-only folder is read-only. A picture of the box stays for
# people to look at.
#   vuna_session_target_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
as_user=()
if [ "$(id -u)" = 0 ]; then
    command -v setpriv > /dev/null || { echo "setpriv is needed to run as another user" >&2; exit 77; }
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # A build in a folder that only root may enter cannot be run as nobody: nothing to show then.
    if ! loaded=$("${as_user[@]}" env LD_TRACE_LOADED_OBJECTS=1 "$vuna" 2>&1) || [[ $loaded == *"not found"* ]]; then
        echo "nobody cannot run $vuna (its folder or libraries are closed to other users)" >&2
        exit 77
    fi
fi
chmod 755 "$work"
mkdir -p "$work/in" "$work/out"
printf '2026-01-01 10:00:00 a1\n' > "$work/in/a.log"
chmod 555 "$work/out"
echo "<Root Type=\"60\"><MergeToSingleFile>1</MergeToSingleFile><TargetFile>$work/out/m_\${YYYY}\${MM}\${DD}.log</TargetFile><Entry Type=\"53\"><FilePattern>$work/in/a.log</FilePattern></Entry></Root>" > "$work/c.vnsf"
home=$work/home
mkdir -p "$home/config/vuna" "$home/run" "$home/cache"
cat > "$home/config/vuna/vuna.cfg" <<CFG
<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern></Root>
CFG
chmod 700 "$home/run"
[ ${#as_user[@]} -gt 0 ] && chown -R nobody:nogroup "$home"
rm -f "${prefix}_box.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=xcb
openbox > "$work/openbox.out" 2>&1 &
${as_user[*]} "$vuna" "$work/c.vnsf" > "$work/vuna.out" 2>&1 &
pid=\$!
box=
for _ in \$(seq 300); do
    box=\$(xdotool search --onlyvisible --name "^Open session failed -- no access to target!\\\$" 2>/dev/null | head -1)
    [ -n "\$box" ] && break
    sleep 0.1
done
if [ -z "\$box" ]; then echo "no box about the target" >> "$work/result"; kill \$pid; exit 0; fi
"$grab" "${prefix}_box.png" --screen --settle 500 --timeout 30 > /dev/null
xdotool windowactivate --sync \$box 2>/dev/null
xdotool key --clearmodifiers Return
main=\$(xdotool search --onlyvisible --name "^Vuna.*" 2>/dev/null | head -1)
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; echo "vuna did not end after Exit" >> "$work/result"; fi
echo "done" >> "$work/result"
exit 0
SESSION
chmod +x "$work/session.sh"
# -ac: the program, run as another user, cannot read the display's key file.
xvfb-run -a -s "-ac -screen 0 1280x800x24" "$work/session.sh" || fail "xvfb-run failed"
result=$(cat "$work/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$work/vuna.out" >&2; fail "$result"; }
[ -z "$(ls -A "$work/out")" ] || fail "the read-only folder holds: $(ls -A "$work/out")"
cfg=$home/config/vuna/vuna.cfg
grep -q "<RecentSession>$work/c.vnsf</RecentSession>" "$cfg" || fail "c.vnsf is not a recent session"
! grep -q "<FilePath>" "$cfg" || fail "a view was opened: $(grep -o "<FilePath>[^<]*</FilePath>" "$cfg")"
[ -s "${prefix}_box.png" ] || fail "no picture ${prefix}_box.png"
echo "${prefix}_box.png"
