#!/bin/sh
# console/program.h is the programs' map of the console: every operation and
# type it declares is one that a file of editor/ or display/ uses. The
# console's inner operations live in its other headers.
set -eu
root=$1
header=$root/console/program.h
# The names declared: functions (a capitalised name before its parameters)
# and types; the key codes are a vocabulary of values, not operations.
functions=$(sed -n 's/^[A-Za-z_:<>&*, ]* \**&*\([A-Z][A-Za-z0-9]*\)(.*/\1/p' "$header" | sort -u)
types=$(sed -n 's/^\(struct\|enum class\|using\) \([A-Z][A-Za-z0-9]*\).*/\2/p' "$header" | sort -u)
[ -n "$functions" ] && [ -n "$types" ] || { echo "no names read from $header"; exit 1; }
unused=""
for name in $functions; do
  grep -rqw -- "$name" "$root/editor" "$root/display" || unused="$unused $name"
done
# A type may also be used through the operations that take or give it.
for name in $types; do
  grep -rqw -- "$name" "$root/editor" "$root/display" ||
    [ "$(grep -cw -- "$name" "$header")" -gt 1 ] || unused="$unused $name"
done
if [ -n "$unused" ]; then
  echo "program.h declares what no program uses:$unused"
  exit 1
fi
