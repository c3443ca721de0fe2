#!/usr/bin/env bash
# Checks the dynamic symbol table of liborvik: the flat functions are exported under their plain
# C names, the exported classes are there, and internal helpers stay hidden.
#   check_exports.sh LIBORVIK
set -euo pipefail
lib=$1
syms=$(nm -D --defined-only "$lib")
demangled=$(nm -DC --defined-only "$lib")
fail=0

# Plain C names: the symbol itself must be the bare name (not mangled).
for name in $(sed -n 's/^c //p' "$(dirname "$0")/exports.txt"); do
  grep -qE "^[0-9a-f]+ [TDBR] ${name}\$" <<<"$syms" || { echo "missing C export: $name"; fail=1; }
done
# Exported C++ members, by their demangled prefix.
while read -r name; do
  grep -qF " ${name}" <<<"$demangled" || { echo "missing class export: $name"; fail=1; }
done < <(sed -n 's/^class //p' "$(dirname "$0")/exports.txt")
# Internal helpers must not leak.
for name in $(sed -n 's/^hidden //p' "$(dirname "$0")/exports.txt"); do
  if grep -qF "$name" <<<"$demangled"; then echo "internal symbol exported: $name"; fail=1; fi
done
# Nothing from anonymous namespaces.
if grep -qF "(anonymous namespace)" <<<"$demangled"; then
  echo "anonymous-namespace symbols exported:"; grep -F "(anonymous namespace)" <<<"$demangled" | head; fail=1
fi
exit $fail
