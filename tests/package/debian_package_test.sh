#!/bin/sh
# Makes the Debian package from a finished build and checks what it holds:
# both programs, both man pages, nothing else, and the libraries they link
# among its Depends. Exit 77 (skipped) where dpkg-deb is missing.
set -eu
build=$1
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb is missing: the package is not built"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
deb=$(ls "$out"/*.deb)
files=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sort)
expected='./usr/bin/zentile
./usr/bin/zenview
./usr/share/man/man1/zentile.1
./usr/share/man/man1/zenview.1'
if [ "$files" != "$expected" ]; then
  printf 'the package holds:\n%s\nexpected:\n%s\n' "$files" "$expected"
  exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "console-data" ] || { echo "Recommends is not console-data: $recommends"; exit 1; }
for library in libc6 libstdc++6 libtinfo6 zlib1g; do
  case "$depends" in
    *"$library"*) ;;
    *) echo "Depends lacks $library: $depends"; exit 1 ;;
  esac
done
# The PNG pictures are packed with zlib alone; libpng is the tests' reader.
case "$depends" in
  *libpng*) echo "Depends names libpng, which no program links: $depends"; exit 1 ;;
esac
for program in zentile zenview; do
  mode=$(dpkg-deb -c "$deb" | awk -v f="./usr/bin/$program" '$6 == f { print $1 }')
  [ "$mode" = "-rwxr-xr-x" ] || { echo "$program is installed as $mode"; exit 1; }
done
echo "$(basename "$deb") holds both programs and man pages; Depends: $depends"
