#!/bin/sh
# Makes the Debian package from a finished build and checks what it holds:
# both programs, both man pages, our two fonts, nothing else, and the libraries they link
# among its Depends (libstdc++6 only where a program loads it). Exit 77 (skipped) where dpkg-deb is missing.
set -eu
build=$1
cxx_library=$2  # static or shared: how the programs link the C++ library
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
./usr/share/man/man1/zenview.1
./usr/share/zentile/fonts/zenblock.tdf
./usr/share/zentile/fonts/zencolour.tdf'
if [ "$files" != "$expected" ]; then
  printf 'the package holds:\n%s\nexpected:\n%s\n' "$files" "$expected"
  exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "console-data" ] || { echo "Recommends is not console-data: $recommends"; exit 1; }
for library in libc6 libtinfo6 zlib1g; do
  case "$depends" in
    *"$library"*) ;;
    *) echo "Depends lacks $library: $depends"; exit 1 ;;
  esac
done
# Both programs have the C++ library built in, but where the sanitizers need
# it shared; the package depends on it exactly when a program loads it.
dpkg-deb -x "$deb" "$out/root"
for program in zentile zenview; do
  loads=$(readelf -d "$out/root/usr/bin/$program" | grep -c 'NEEDED.*libstdc++' || true)
  case "$cxx_library:$loads" in
    static:0 | shared:1) ;;
    *) echo "$program loads libstdc++ $loads times in a $cxx_library build"; exit 1 ;;
  esac
done
# Where the C++ library is built in, the editor loads no library at all.
if [ "$cxx_library" = static ] && readelf -d "$out/root/usr/bin/zentile" | grep -q NEEDED; then
  echo "zentile loads libraries: $(readelf -d "$out/root/usr/bin/zentile" | grep NEEDED)"
  exit 1
fi
case "$cxx_library:$depends" in
  static:*libstdc++6*) echo "Depends names libstdc++6, which neither program loads: $depends"; exit 1 ;;
  shared:*libstdc++6*) ;;
  shared:*) echo "Depends lacks libstdc++6: $depends"; exit 1 ;;
esac
# The PNG pictures are packed with zlib alone; libpng is the tests' reader.
case "$depends" in
  *libpng*) echo "Depends names libpng, which no program links: $depends"; exit 1 ;;
esac
for program in zentile zenview; do
  mode=$(dpkg-deb -c "$deb" | awk -v f="./usr/bin/$program" '$6 == f { print $1 }')
  [ "$mode" = "-rwxr-xr-x" ] || { echo "$program is installed as $mode"; exit 1; }
done
echo "$(basename "$deb") holds both programs, man pages and fonts; Depends: $depends"
