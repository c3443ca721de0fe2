#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types: Edit >
# Split file... over a 2.9 MB file with the stored mode "by size" and 1 MB beside the original
# writes three parts beside it, twice; Edit > Append more file(s)... with a path typed into the file
# chooser it opens with lists both files. After Exit the configuration holds one split record of three parts for
# the file's name and the placements and column widths of both dialogs. Pictures of both dialogs
# stay for people to look at.
#   vuna_split_append_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
awk 'BEGIN { for (i = 0; i < 40000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d of the big file with some padding\n", int(i / 60) % 60, i % 60, i }' > "$work/big.log"
printf '2026-12-31 11:00:00 INFO the appended file\n' > "$work/more.log"
home=$work/home
use_home "$home"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><RecentSettings Type="28"><RecentSplitMode>2</RecentSplitMode><RecentSplitSize>1</RecentSplitSize><SpliTarget>1</SpliTarget></RecentSettings></Root>' \
    > "$home/config/vuna/vuna.cfg"
rm -f "${prefix}_split.png" "${prefix}_append.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" "$work/big.log" > "$home/vuna.out" 2>&1 &
pid=\$!
# open WINDOW KEYS TITLE: the keys typed into WINDOW until the window TITLE shows.
open() {
    key_until_window \$1 "\$2" "\$3" Escape > /dev/null && return 0
    echo "\$2 opened no window \"\$3\"" >> "$home/result"
    return 1
}
# Waits until every part is written whole: the split runs on a worker behind the dialog.
wait_parts() {
    for _ in \$(seq 300); do
        if [ "\$(cat "$work"/big_0.log "$work"/big_1.log "$work"/big_2.log 2>/dev/null | cksum)" = "\$(cksum < "$work/big.log")" ]; then return 0; fi
        sleep 0.1
    done
    echo "the three parts do not make up the file: \$(ls "$work")" >> "$home/result"
    return 1
}
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
# Split file... has no letter of its own: it is the third enabled item from the menu's end.
for round in 1 2; do
    open \$main "alt+e End Up Up Return" "Split file" || break
    [ \$round = 1 ] && "$grab" "${prefix}_split.png" --title "Split file" --screen --settle 500 --timeout 30 > /dev/null
    xdotool key Return
    wait_window "Split file" 0 || { echo "\"Split file\" stayed open after Split" >> "$home/result"; break; }
    wait_parts || break
    rm -f "$work"/big_?.log
done
if open \$main "alt+e m" "Append files"; then
    dialog=\$(wait_window "Append files" 1)
    # The dialog asks for the files to add as soon as it shows.
    if chooser=\$(wait_window "Select files to append:" 1); then
        xdotool windowactivate --sync \$chooser 2>/dev/null
        xdotool type --delay 20 "$work/more.log"
        xdotool key Return
        wait_window "Select files to append:" 0 || echo "the file chooser stayed open" >> "$home/result"
        # The dialog, not the main window, is in front again.
        for _ in \$(seq 100); do [ "\$(xdotool getactivewindow 2>/dev/null)" = "\$dialog" ] && break; sleep 0.1; done
        [ "\$(xdotool getactivewindow 2>/dev/null)" = "\$dialog" ] || echo "\"Append files\" is not in front after the chooser closed" >> "$home/result"
        "$grab" "${prefix}_append.png" --title "Append files" --screen --settle 500 --timeout 30 > /dev/null
    else
        echo "\"Append files\" asked for no file" >> "$home/result"
    fi
    xdotool windowactivate --sync \$dialog 2>/dev/null
    xdotool key Return
    wait_window "Append files" 0 || echo "\"Append files\" stayed open after OK" >> "$home/result"
fi
exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
echo "done" >> "$home/result"
exit 0
SESSION
run_session "$work/session.sh"
expect_done "$home/result" "$home/vuna.out"
cfg=$home/config/vuna/vuna.cfg
records=$(grep -o '<SplitInfo[^>]*>' "$cfg")
[ "$(printf '%s\n' "$records" | grep -c SplitInfo)" = 1 ] || fail "not one split record: $records"
for attribute in 'Count="3"' 'Name="big.log"' "Path=\"$work\""; do
    printf '%s' "$records" | grep -qF "$attribute" || fail "the split record lacks $attribute: $records"
done
for key in SplitFilesDialog AppendDialog "AppenFilesDialog::List"; do
    grep -q "$key" "$cfg" || fail "no \"$key\" in the configuration"
done
for shot in "${prefix}_split.png" "${prefix}_append.png"; do
    [ -s "$shot" ] || fail "no picture $shot"
done
echo "${prefix}_split.png ${prefix}_append.png"
