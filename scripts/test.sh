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

. scripts/wine-env.sh
trap zyl_stop_wine EXIT
zyl_start_display
# The prefix is made before the tests, so that the drive letters they prepare are seen.
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true
zyl_prepare_fonts
if [ -x tests/e2e/prepare-prefix.sh ]; then tests/e2e/prepare-prefix.sh; fi
ctest --preset windows
