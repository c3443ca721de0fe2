#!/usr/bin/env bash
# vuna started by a new user with "/Macro Greet" and an additional macro folder: the shipped
# Samples.vbs lands in the user's macro folder, the macro runs at the end of start-up and shows
# its box, which screen_grab pictures and closes; then the main window is closed and vuna ends
# with 0; a second start runs a macro that ends vuna through Application with its ReturnValue,
# and that macro is remembered as the last one.
#   vuna_macro_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb AdditionalMacroPath=$work/macros
mkdir -p "$XDG_CONFIG_HOME/vuna" "$XDG_RUNTIME_DIR" "$work/macros"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'Sub Greet\r\n  MsgBox "Hello from a macro", 0, "Macro says"\r\nEnd Sub\r\n' > "$work/macros/greet.vbs"
# Through the Application object: the macro's value becomes the process's exit code.
printf 'Sub Finish\r\n  Application.ReturnValue = Application.ViewCount + 7\r\n  Application.Quit\r\nEnd Sub\r\n' > "$work/macros/finish.vbs"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
"$vuna" /Macro Greet > "$work/vuna.out" 2>&1 &
pid=\$!
"$grab" "$shot" --title "Macro says" --timeout 90 --settle 1000 --close
echo "grab \$?" > "$work/grab.rc"
"$grab" "$work/main.png" --title "Vuna - " --timeout 60 --settle 500 --close
for _ in \$(seq 1200); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then
  command -v gdb > /dev/null && gdb -p \$pid -batch -ex "thread apply all bt" > "$work/stacks.txt" 2>&1
  kill -KILL \$pid
  echo "still running" > "$work/vuna.rc"
else
  wait \$pid
  echo "exit \$?" > "$work/vuna.rc"
fi
"$vuna" /Macro Finish > "$work/finish.out" 2>&1 &
pid=\$!
for _ in \$(seq 1200); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then
  kill -KILL \$pid
  echo "still running" > "$work/finish.rc"
else
  wait \$pid
  echo "exit \$?" > "$work/finish.rc"
fi
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/session.sh" || fail "xvfb-run failed"

[ "$(cat "$work/grab.rc" 2>/dev/null)" = "grab 0" ] || { cat "$work/vuna.out" >&2; fail "the macro's box did not show: $(cat "$work/grab.rc" 2>/dev/null)"; }
[ "$(cat "$work/vuna.rc")" = "exit 0" ] || { cat "$work/vuna.out" "$work/stacks.txt" >&2 2>/dev/null; fail "vuna did not end with 0: $(cat "$work/vuna.rc")"; }
[ "$(cat "$work/finish.rc")" = "exit 7" ] || { cat "$work/finish.out" >&2; fail "ReturnValue and Quit did not end vuna with 7: $(cat "$work/finish.rc")"; }
[ -f "$XDG_CONFIG_HOME/vuna/macros/Samples.vbs" ] || fail "the shipped samples were not copied into the macro folder"
grep -q "LastSelectedMacro>Finish<" "$XDG_CONFIG_HOME/vuna/vuna.cfg" || fail "the last macro run was not remembered"
[ -s "$shot" ] || fail "the picture $shot was not written"
echo "screenshot $shot"
