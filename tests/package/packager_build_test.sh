#!/bin/sh
# Configures a fresh tree the way a packager does, without the tests and
# benchmarks, and builds the two programs alone. Their libraries are made
# unfindable first (GoogleTest and Google Benchmark disabled, vterm hidden
# from pkg-config), so the build shows that nothing needs them. The inner
# tree has no tests and only the programs are built in it: it never comes
# back here.
set -eu
source=$1
generator=$2
compiler=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
real=$(command -v pkg-config)
cat >"$out/pkg-config" <<WRAPPER
#!/bin/sh
for argument in "\$@"; do
  case "\$argument" in
    vterm*|benchmark*) exit 1 ;;
  esac
done
exec "$real" "\$@"
WRAPPER
chmod +x "$out/pkg-config"
# The build type a packager uses: its optimiser warns of things no other
# build sees, and warnings are errors here.
cmake -S "$source" -B "$out/build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_BUILD_TYPE=Release -DZEN_WERROR=ON -DZEN_TESTS=OFF -DZEN_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DPKG_CONFIG_EXECUTABLE="$out/pkg-config" >"$out/configure.log" 2>&1 || {
  cat "$out/configure.log"
  exit 1
}
cmake --build "$out/build" --target zentile zenview -j 4 >"$out/build.log" 2>&1 || {
  cat "$out/build.log"
  exit 1
}
for program in zentile zenview; do
  [ -x "$out/build/$program" ] || { echo "$program was not built"; exit 1; }
done
echo "both programs built without the test and benchmark libraries"
