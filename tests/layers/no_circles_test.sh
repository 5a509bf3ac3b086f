#!/bin/sh
# No two files of the programs lean on each other, directly or round a
# circle: neither through their includes nor through the functions and data
# one file's object takes from another's. A circle is printed with its files.
#   no_circles_test.sh SOURCE_DIR OBJECT...
set -eu
# join and tsort read the lists in one order.
export LC_ALL=C
root=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The include graph: each quoted include is an edge from the header to the
# file that reads it.
cd "$root"
for f in $(find console display editor files formats model tools -name '*.cpp' -o -name '*.h' | sort); do
  sed -n 's/^#include "\(.*\)".*/\1/p' "$f" | while read -r header; do
    echo "$header $f"
  done
done >"$work/includes"
if ! tsort "$work/includes" >/dev/null 2>"$work/loop"; then
  echo "The includes go round a circle:" >&2
  grep -v '^tsort:' "$work/loop" | sed 's/^tsort: //' >&2
  status=1
fi

# The call graph: a file whose object uses a symbol another file's object
# defines depends on that file. Inline and template code (weak symbols) is
# in every object that uses it and makes no edge.
for object in "$@"; do
  name=$(echo "$object" | sed 's|.*\.dir/||; s|^\./||; s|\.o$||')
  nm --defined-only -g "$object" | awk -v f="$name" '$2 ~ /^[TDBR]$/ {print $3, f}'
done | sort -u >"$work/defined"
for object in "$@"; do
  name=$(echo "$object" | sed 's|.*\.dir/||; s|^\./||; s|\.o$||')
  nm -u "$object" | awk -v f="$name" '{print $NF, f}'
done | sort -u >"$work/used"
# Each edge as "defining-file using-file", a file's own symbols left out.
join "$work/defined" "$work/used" | awk '$2 != $3 {print $2, $3}' | sort -u >"$work/calls"
if [ ! -s "$work/defined" ]; then
  echo "No symbols were read from the objects." >&2
  exit 1
fi
if ! tsort "$work/calls" >/dev/null 2>"$work/loop"; then
  echo "The files' calls go round a circle (each one is used by the next):" >&2
  grep -v 'input contains a loop' "$work/loop" | sed 's/^tsort: //' >&2
  status=1
fi
exit $status
