#!/bin/bash
# config_compare's dumps and applies against the expected dumps in DATA.
set -u
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# name | expected dump | arguments
check() {
    local name=$1 expected=$2
    shift 2
    if ! "$tool" "$@" >"$work/$name.out" 2>"$work/$name.err"; then
        echo "FAIL $name: exit status"; cat "$work/$name.err"; failures=$((failures + 1)); return
    fi
    if ! diff -u "$data/$expected" "$work/$name.out"; then
        echo "FAIL $name"; failures=$((failures + 1))
    fi
}

check identical identical.expected "$data/left.cfg" "$data/left.cfg"
check differences left-right.expected "$data/left.cfg" "$data/right.cfg"
# Untrusted files: neither a broken file nor entity declarations reach further than defaults.
check malformed malformed-right.expected "$data/malformed.cfg" "$data/right.cfg"
check missing malformed-right.expected "$work/no-such.cfg" "$data/right.cfg"
check entities entity-right.expected "$data/entity.cfg" "$data/right.cfg"
if grep -q "root:\|aaaa" "$work/entities.out"; then echo "FAIL entities expanded"; failures=$((failures + 1)); fi

# Apply: a left-only account, a paired one and a right-only one ticked, the collection of three
# favourite sets ticked; the renamed and the unticked entries stay as they were.
check apply-dump left-right.expected "$data/left.cfg" "$data/right.cfg" --select 2:Build --select 2:prod \
    --select 2:new-name --select 5:Favorites --apply "$work/applied.cfg"
check applied applied.expected "$data/left.cfg" "$work/applied.cfg"
# The source is not touched.
check source-kept left-right.expected "$data/left.cfg" "$data/right.cfg"

# Selections below a selected owner are skipped, not applied to freed objects.
check nested-dump left-right.expected "$data/left.cfg" "$data/right.cfg" --select 73: --select 71:tools \
    --select 72:a --select 72:c --apply "$work/nested.cfg"
check nested nested.expected "$data/left.cfg" "$work/nested.cfg"

# A save that cannot be written fails.
if "$tool" "$data/left.cfg" "$data/right.cfg" --apply /proc/no/such/out.cfg >/dev/null 2>&1; then
    echo "FAIL unwritable apply reported success"; failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo ok
