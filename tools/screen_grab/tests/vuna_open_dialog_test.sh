#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, used as a new user would: Ctrl+O shows the
# program's own "Open file" dialog with the focus in its name field, a file's full path typed there
# and Enter opens the file, and after Exit the configuration holds the dialog's placement,
# splitters and columns. With the favourites state of an earlier run stored, Ctrl+O opens in
# favourites mode with the set's file chosen, Enter ends with the set and its file opens.
#   vuna_open_dialog_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool

use_home "$work/home" "$work/run"
mkdir -p "$work/files"
echo "2026-12-31 10:00:00 INFO opened through the own dialog" > "$work/files/picked.log"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" > "$work/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$work/result"; kill \$pid; exit 0; }
dialog=\$(key_until_window \$main ctrl+o 'Open file') || { echo "Ctrl+O opened no window \"Open file\"" > "$work/result"; kill \$pid; exit 0; }
# Until the dialog has the keyboard (bounded), and a moment for its own start to finish.
for _ in \$(seq 100); do [ "\$(xdotool getwindowfocus 2>/dev/null)" = "\$dialog" ] && break; sleep 0.1; done
sleep 1
[ "\$1" = own ] && xdotool type --delay 20 "$work/files/picked.log"
[ "\$1" = own ] && "$grab" "$shot" --title "Open file" --settle 500 --timeout 30 > /dev/null
[ "\$1" = favorites ] && "$grab" "${shot%.png}-favorites.png" --title "Open file" --settle 500 --timeout 30 > /dev/null
xdotool key Return
wait_window "Open file" 0 || echo "the dialog stayed open after Enter" >> "$work/result"
# Exit as the user does, until the program has ended (it stores its configuration on the way).
for _ in 1 2 3 4 5; do
    sleep 1
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    wait_gone \$pid 100
    kill -0 \$pid 2>/dev/null || break
done
kill -KILL \$pid 2>/dev/null
echo "done" >> "$work/result"
exit 0
SESSION

run_session "$work/session.sh" own
expect_done "$work/result" "$work/vuna.out"
config=$XDG_CONFIG_HOME/vuna/vuna.cfg
for key in FileOpenDialog FileOpen::Splitters '"FileList"' FileResultList DirectoryList; do
    grep -q -- "$key" "$config" || fail "the configuration holds no $key after Exit"
done
grep -q "picked.log" "$config" || fail "picked.log was not opened (not among the recent files)"
[ -s "$shot" ] || fail "no picture of the open dialog"

# 2. The favourites of an earlier run: the collection and a set whose one file exists.
echo "2026-12-31 10:00:00 INFO opened as a favourite set" > "$work/files/set-member.log"
cat > "$config" <<CONFIG
<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns>
<RecentSettings Type="28"><FavoriteSelected>1</FavoriteSelected><RecentFavoriteCollection>Favorites</RecentFavoriteCollection><RecentFavoriteSelection>Picked</RecentFavoriteSelection></RecentSettings>
<FavoriteSetCollection Type="69"><Name>Favorites</Name><FavoriteSet Type="68"><Name>Picked</Name><UsePatterns>0</UsePatterns><FilePattern Type="70"><Pattern>$work/files/set-member.log</Pattern></FilePattern></FavoriteSet></FavoriteSetCollection>
</Root>
CONFIG
rm -f "$work/result"
run_session "$work/session.sh" favorites
expect_done "$work/result" "$work/vuna.out" favourites
grep -q "set-member.log" "$config" || fail "the favourite set's file was not opened"
grep -q "<FavoriteSelected>1</FavoriteSelected>" "$config" || fail "favourites mode was not stored again"
echo "open dialog: the own dialog opened picked.log and a favourite set, and stored its state; picture $shot"
