#!/usr/bin/env bash
# Sources that cannot be read: every command that reads a file fails at once, naming the file and
# the reason, instead of reading it as an empty file or hanging in open().
source "$(dirname "$0")/common.sh" sources-test "$1"
export TMPDIR=$WORK
chmod 755 "$WORK"
LIMIT=1  # seconds: a command that waits for a writer (a named pipe) would never return

printf 'line 1\nline 2\n' > "$WORK/secret.log"
chmod 600 "$WORK/secret.log"
mkdir "$WORK/folder"
mkfifo "$WORK/pipe"

# Runs as another user where the file's owner (we) may read what that user may not.
as_other=()
if [ "$(id -u)" -ne 0 ]; then
    as_other=(env)  # the file is ours: only a copy we cannot read tells
    chmod 000 "$WORK/secret.log"
elif command -v setpriv > /dev/null; then
    as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
elif command -v runuser > /dev/null; then
    as_other=(runuser -u nobody --)
fi
# A build inside a private folder (a checkout in mktemp -d) cannot be started by that user.
if [ ${#as_other[@]} -gt 0 ]; then
    "${as_other[@]}" "$VLF" < /dev/null > /dev/null 2>&1
    code=$?
    if [ "$code" -eq 126 ] || [ "$code" -eq 127 ]; then
        echo "SKIP unreadable: another user cannot start $VLF from where it was built"
        as_other=()
        skipped_other=1
    fi
fi

# kind, path, the reason the message must give, the runner.
kinds=(
    "missing|$WORK/absent.log|No such file or directory|"
    "folder|$WORK/folder|Is a directory|"
    "pipe|$WORK/pipe|not a regular file|"
)
if [ ${#as_other[@]} -gt 0 ]; then
    kinds+=("unreadable|$WORK/secret.log|Permission denied|other")
elif [ -z "${skipped_other:-}" ]; then
    echo "SKIP unreadable: neither setpriv nor runuser is available to drop privileges"
fi

# Command lines; F stands for the path.
commands=(
    "read F 0 10"
    "check F"
    "match line text F"
    "chunks F"
    "count F"
    "count F --estimate"
    "lines F 0 0"
    "info F"
    "pos2line F 0"
    "line2pos F 0"
    "index F"
    "follow F --seconds 0"
    "split F"
    "timestamps F --pattern hh:mm:ss"
    "deltas F --pattern hh:mm:ss"
    "filter F line"
    "select F 0-0"
    "find F line"
    "find F --count line"
    "propose F"
    "splitfile F --parts 2"
    "modify F 0 0 text"
)

for kind in "${kinds[@]}"; do
    IFS='|' read -r name path reason runner <<< "$kind"
    run=()
    [ "$runner" = other ] && run=("${as_other[@]}")
    for line in "${commands[@]}"; do
        read -r -a words <<< "$line"
        for i in "${!words[@]}"; do [ "${words[$i]}" = F ] && words[$i]=$path; done
        timeout -k 1 "$LIMIT" "${run[@]}" "$VLF" "${words[@]}" < /dev/null > "$WORK/out" 2> "$WORK/err"
        code=$?
        what="$name: vlf $line"
        if [ "$code" -eq 124 ] || [ "$code" -eq 137 ]; then
            fail "$what: still running after $LIMIT s"
            continue
        fi
        expect_eq "$code" 1 "$what: exit code"
        grep -qF -- "$path: $reason" "$WORK/err" || fail "$what: message [$(head -c 300 "$WORK/err")]"
    done
done
# Nothing was created in place of the missing file or inside the folder.
[ -e "$WORK/absent.log" ] && fail "a missing source was created"
[ -z "$(ls -A "$WORK/folder")" ] || fail "files written into the folder: $(ls -A "$WORK/folder")"

# More blocks than the table can number (8-byte blocks over 20 GiB, a sparse file): refused with
# the reason, never shown as an empty file.
truncate -s 20G "$WORK/huge.log"
for line in "count F --page 16" "lines F 0 0 --page 16" "info F --page 16" "index F --page 16" \
    "follow F --seconds 0 --page 16" "filter F x --page 16"; do
    read -r -a words <<< "$line"
    for i in "${!words[@]}"; do [ "${words[$i]}" = F ] && words[$i]=$WORK/huge.log; done
    timeout -k 1 10 "$VLF" "${words[@]}" < /dev/null > "$WORK/out" 2> "$WORK/err"
    code=$?
    expect_eq "$code" 1 "huge: vlf $line: exit code"
    grep -qF -- "$WORK/huge.log: File too large" "$WORK/err" || fail "huge: vlf $line: message [$(head -c 300 "$WORK/err")]"
    grep -q '^cached yes' "$WORK/out" && fail "huge: vlf $line: claims a cached table"
done
rm -f "$WORK/huge.log"

# info of a missing file still prints its empty state.
"$VLF" info "$WORK/absent.log" 2> /dev/null | grep -qx 'lines: 0' || fail "info of a missing file: no 'lines: 0'"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
