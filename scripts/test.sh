#!/usr/bin/env bash
# Builds both presets and runs every test: the logic natively against the fake, then the Win32
# backend and the real ZYLDrive.exe under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

# Fuzzing with libFuzzer (clang): the settings reader and the mapping command, a bounded time
# each, on copies of the seed corpora so that the repository's stay as they are. A finding fails
# the run; its input is kept in build/fuzz/findings/.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZYL_FUZZ=ON -DZYL_SANITIZE=OFF >/dev/null
cmake --build build/fuzz --target fuzz_settings fuzz_command
mkdir -p build/fuzz/findings
for target in settings command; do
  corpus=$(mktemp -d)
  cp -R "tests/fuzz/corpus/$target/." "$corpus/"
  status=0
  build/fuzz/tests/fuzz/fuzz_$target -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
    -dict="tests/fuzz/$target.dict" -artifact_prefix="build/fuzz/findings/$target-" "$corpus" \
    >"build/fuzz/fuzz_$target.log" 2>&1 || status=$?
  rm -rf "$corpus"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "build/fuzz/fuzz_$target.log" >&2
    echo "fuzz_$target found a fault (exit $status); its input is in build/fuzz/findings/" >&2
    exit 1
  fi
  echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "build/fuzz/fuzz_$target.log" || echo done)"
done

cmake --preset windows >/dev/null
cmake --build --preset windows

# The README's Windows build on a machine without GoogleTest (its sources sought in an empty
# folder; the cross root holds no package of it): the program alone, and no test. Ninja, as the
# presets use.
plain=build/windows-plain
rm -rf "$plain"
mkdir -p "$plain/no-googletest"
CMAKE_GENERATOR=Ninja cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DZYL_GTEST_SOURCE_DIR="$PWD/$plain/no-googletest" >"$plain/configure.log"
grep -Fxq -- '-- GoogleTest not found: building the program only, without tests' "$plain/configure.log" || {
  cat "$plain/configure.log" >&2; echo "$plain: configure did not say that it builds without tests" >&2; exit 1; }
cmake --build "$plain" --target ZYLDrive
[ -f "$plain/ZYLDrive.exe" ] || { echo "$plain: no ZYLDrive.exe" >&2; exit 1; }
ctest --test-dir "$plain" -N | grep -Fxq 'Total Tests: 0' || { echo "$plain: defines tests" >&2; exit 1; }
if cmake --build "$plain" --target help | grep -E '^zyl_[a-z0-9]+_tests'; then
  echo "$plain: has test targets" >&2; exit 1
fi
echo "$plain: ZYLDrive.exe without GoogleTest, no tests"

. scripts/wine-env.sh
trap zyl_stop_wine EXIT
zyl_start_display
# The prefix is made before the tests, so that the drive letters they prepare are seen.
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true
zyl_prepare_fonts
if [ -x tests/e2e/prepare-prefix.sh ]; then tests/e2e/prepare-prefix.sh; fi
ctest --preset windows
