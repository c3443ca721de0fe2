#!/usr/bin/env bash
# The dynamic symbol table of libvncsappc holds exactly the listed exports, each a function under
# its plain C name, and nothing of orvik or the standard library.
#   check_exports.sh LIBVNCSAPPC
set -euo pipefail
lib=$1
expected=$(grep -v '^#' "$(dirname "$0")/exports.txt" | sort)
defined=$(nm -D --defined-only "$lib")
fail=0
kinds=$(awk '$2 != "T" {print}' <<<"$defined")
if [[ -n "$kinds" ]]; then echo "exports that are not functions:"; echo "$kinds"; fail=1; fi
actual=$(awk '{print $3}' <<<"$defined" | sort)
missing=$(comm -23 <(echo "$expected") <(echo "$actual"))
extra=$(comm -13 <(echo "$expected") <(echo "$actual"))
if [[ -n "$missing" ]]; then echo "missing exports:"; echo "$missing"; fail=1; fi
if [[ -n "$extra" ]]; then echo "exports beyond the list:"; echo "$extra"; fail=1; fi
soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ "$soname" == libvncsappc.so ]] || { echo "SONAME is '$soname'"; fail=1; }
runpath=$(readelf -d "$lib" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
[[ "$runpath" == '$ORIGIN' ]] || { echo "RUNPATH is '$runpath'"; fail=1; }
exit $fail
