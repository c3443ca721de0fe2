#!/usr/bin/env bash
# The monitor and verify commands of the probe against a real process and real signatures.
#   probe_system_test.sh ORVIK_PROBE
set -u
PROBE=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/probe-system-XXXXXX")
sleeper=
trap '[ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null; rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" == "$2" ] || fail "$3: got [$1], expected [$2]"; }

# monitor: every line is "date time path value" with the process's own counters.
sleep 30 &
sleeper=$!
out=$("$PROBE" monitor "$sleeper" 1 100)
expect_eq "$?" 0 "monitor status"
pattern='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} \\Process\(sleep_'"$sleeper"'\)\\[^ ].* -?[0-9]+\.[0-9]{3}$'
bad=$(grep -cvE "$pattern" <<<"$out")
expect_eq "$bad" 0 "monitor lines of another form"
grep -qF "\\Process(sleep_$sleeper)\\ID Process $sleeper.000" <<<"$out" || fail "no ID Process line: $out"
grep -qF "\\Thread Count 1.000" <<<"$out" || fail "no Thread Count line"
grep -qF "\\% Processor Time " <<<"$out" || fail "no processor time after the first sample"
kill "$sleeper"; wait "$sleeper" 2>/dev/null
"$PROBE" monitor "$sleeper" 1 >/dev/null 2>&1
expect_eq "$?" 1 "monitor of a process that is gone"

# verify: a signed file, a plain one, a tampered one, another key; status 0 only when verified.
cd "$WORK" || exit 1
openssl genpkey -algorithm ed25519 -out ed.key 2>/dev/null && openssl pkey -in ed.key -pubout -out ed.pub
openssl genpkey -algorithm ed25519 -out other.key 2>/dev/null && openssl pkey -in other.key -pubout -out other.pub
openssl genpkey -algorithm rsa -pkeyopt rsa_keygen_bits:2048 -out rsa.key 2>/dev/null
openssl pkey -in rsa.key -pubout -out rsa.pub
printf 'release notes\n' >signed.txt
openssl pkeyutl -sign -rawin -inkey ed.key -in signed.txt -out signed.txt.sig
printf 'release notes\n' >rsa.txt
openssl dgst -sha256 -sigopt rsa_padding_mode:pss -sign rsa.key -out rsa.txt.sig rsa.txt
printf 'plain\n' >plain.txt
cp signed.txt tampered.txt && cp signed.txt.sig tampered.txt.sig && printf 'x' >>tampered.txt

check() {  # FILE KEY EXPECTED_LINE EXPECTED_STATUS
    local got status
    got=$(VUNA_SIGNATURE_KEY=$2 "$PROBE" verify "$1")
    status=$?
    expect_eq "$got" "$3" "verify $1 with $2"
    expect_eq "$status" "$4" "status of verify $1 with $2"
}
check signed.txt ed.pub 'The file "signed.txt" is signed and the signature was verified.' 0
check rsa.txt rsa.pub 'The file "rsa.txt" is signed and the signature was verified.' 0
check plain.txt ed.pub 'The file "plain.txt" is not signed.' 1
check tampered.txt ed.pub 'The signature is present, but not trusted.' 1
check signed.txt other.pub 'The signature is present, but not trusted.' 1
check signed.txt '' 'The signature is present, but not trusted.' 1
"$PROBE" verify signed.txt plain.txt >/dev/null 2>&1
expect_eq "$?" 2 "verify with a key file that holds no key"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
