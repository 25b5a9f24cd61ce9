#!/usr/bin/env bash
# The scripts' build of the program (scripts/run, scripts/screenshot,
# scripts/package) on a machine with only the program's packages: those that
# only the tests and benchmarks use are made unfindable. The build directory
# is one where a configure with the tests failed, as it does on such a
# machine, and left its cache behind: the build must configure again by
# itself, without the tests, and build the program and nothing else. Then a
# configure cut short in a finished build directory is done again without
# building the program anew.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
. scripts/lib.sh
work=$(mktemp -d /tmp/program-only-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

unfindable=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON)
export BUILD_DIR=$work/build

if cmake -S . -B "$BUILD_DIR" -DBUILD_TESTING=ON "${unfindable[@]}" >"$work/failed.log" 2>&1; then
    fail "configuring the tests without GoogleTest succeeded"
fi
[ -f "$BUILD_DIR/CMakeCache.txt" ] || fail "the failed configure left no cache"

build_program "${unfindable[@]}" >"$work/out" 2>"$work/err" ||
    { cat "$work/out" "$work/err"; fail "the program did not build"; }
cat "$work/out"
[ ! -s "$work/err" ] || { cat "$work/err"; fail "the build printed errors or warnings"; }
[ -x "$BUILD_DIR/density-drill" ] || fail "no program"
grep -qFx 'BUILD_TESTING:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt" || fail "configured with the tests"
targets=$(cmake --build "$BUILD_DIR" --target help)
if grep -F -e logic_tests -e hot_paths -e wm_delete <<<"$targets"; then fail "test targets configured"; fi

# A configure interrupted after the first one finished (Ctrl+C, or an edit
# of CMakeLists.txt that failed): no stamp, the old Makefile, and a cache the
# interrupted run wrote a wrong value into.
rm -f "$BUILD_DIR/configure.done"
sed -i 's/^BUILD_TESTING:BOOL=OFF$/BUILD_TESTING:BOOL=ON/' "$BUILD_DIR/CMakeCache.txt"
before=$(stat -c %Y "$BUILD_DIR/density-drill")
sleep 1
build_program "${unfindable[@]}" >"$work/out" 2>&1 || { cat "$work/out"; fail "no recovery"; }
[ -f "$BUILD_DIR/configure.done" ] || fail "not configured again"
grep -qFx 'BUILD_TESTING:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt" || fail "still configured with the tests"
[ "$(stat -c %Y "$BUILD_DIR/density-drill")" = "$before" ] || fail "the program was built anew"
echo "ok"
