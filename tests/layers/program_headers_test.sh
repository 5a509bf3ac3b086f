#!/bin/sh
# The programs see the console only through the headers made for them: no
# file in editor/ or display/ reads the back-end interface, the headless
# back-end, the renderer, the key decoder or the terminal front's own state,
# directly or through a header it reads. A file that does is printed with
# the way it gets there.
#   program_headers_test.sh SOURCE_DIR
set -eu
export LC_ALL=C
cd "$1"
forbidden="console/backend.h console/headless.h console/terminal_output.h console/key_decoder.h console/terminal_state.h"
# Includes still on their way out, each as "header included": allowed
# until then, and a failure once they are gone, so that the list is emptied.
exceptions=""
status=0

# The quoted includes of one file.
includes() {
  [ -f "$1" ] && sed -n 's/^#include "\(.*\)".*/\1/p' "$1"
  return 0
}

used_exceptions=""
for f in $(find editor display -name '*.cpp' -o -name '*.h' | sort); do
  # Walk the headers the file reads, breadth first, each once, with the
  # chain that reached it.
  queue="$f"
  seen=" $f "
  chains="$f=$f"
  while [ -n "$queue" ]; do
    next=""
    for file in $queue; do
      chain=$(echo "$chains" | tr ' ' '\n' | sed -n "s|^$file=||p" | head -n 1)
      for header in $(includes "$file"); do
        case " $exceptions " in
          *" $file>$header "*) used_exceptions="$used_exceptions $file>$header"; continue ;;
        esac
        case "$seen" in *" $header "*) continue ;; esac
        seen="$seen$header "
        chains="$chains $header=$chain>$header"
        for bad in $forbidden; do
          if [ "$header" = "$bad" ]; then
            echo "$f reads $bad: $chain>$header" | sed 's/>/ -> /g' >&2
            status=1
          fi
        done
        next="$next $header"
      done
    done
    queue=$next
  done
done

for exception in $exceptions; do
  case "$used_exceptions " in
    *" $exception "*) ;;
    *) echo "No longer needed, take it off the exceptions: $exception" | sed 's/>/ includes /' >&2; status=1 ;;
  esac
done
exit $status
