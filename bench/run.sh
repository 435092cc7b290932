#!/usr/bin/env bash
# Measures ZYLDrive.exe under Wine against a bare Win32 window of the same size and controls:
# start-up time (process start until the window is up and the start-up sequence has run) and
# peak memory, alternated, medians of RUNS runs; the cost of a log line at 100 and 10,000 lines;
# the size of the program and the DLLs it imports. Prints one Markdown table.
# Usage: bench/run.sh [RUNS]   (public tools only: cmake, ninja, MinGW-w64, Wine, Xvfb, python3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target ZYLDrive zyl_bench_baseline zyl_bench_launch zyl_bench_log >/dev/null
. scripts/wine-env.sh
trap zyl_stop_wine EXIT
zyl_start_display
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true
zyl_prepare_fonts
wineserver -p  # one persistent server for every run
work=$(mktemp -d /tmp/zyl-bench.XXXXXX)
cp build/windows/ZYLDrive.exe "$work/"
cp build/windows/bench/zyl_bench_baseline.exe "$work/"
# A settings file so that no delayed connect is armed while measuring.
printf '[Settings]\r\nConnectOnStart=0\r\n' > "$work/ZYLDrive.ini"
launch=build/windows/bench/zyl_bench_launch.exe
measure() { wine "$launch" "$(winepath -w "$1")"; }
measure "$work/ZYLDrive.exe" >/dev/null; measure "$work/zyl_bench_baseline.exe" >/dev/null  # warm-up
: > "$work/results"
for i in $(seq "$runs"); do
  echo "zyl $(measure "$work/ZYLDrive.exe")" >> "$work/results"
  echo "base $(measure "$work/zyl_bench_baseline.exe")" >> "$work/results"
done
# The log measurement three times: the edit control's cost at 10,000 lines depends on where its
# row records happen to lie in memory, which differs from run to run.
log=$(for i in 1 2 3; do wine build/windows/bench/zyl_bench_log.exe | tr -d '\r'; done | tr '\n' ' ')
size=$(stat -c %s build/windows/ZYLDrive.exe)
# The DLLs in the import table, and those named in the program for loading later (delay-loaded or
# looked up at run time).
exe=build/windows/ZYLDrive.exe
dlls=$({ x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}'
         strings -n 5 "$exe"; strings -n 5 -e l "$exe"; } | grep -i -E '^[a-z0-9_.-]+\.dll$' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
python3 - "$work/results" "$log" "$size" "$dlls" "$runs" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
def med(kind, key):
    return statistics.median(float(f.split('=')[1]) for k, *fs in rows if k == kind for f in fs if f.startswith(key))
z_ms, b_ms = med('zyl', 'ready_ms'), med('base', 'ready_ms')
z_kb, b_kb = med('zyl', 'peak_kb'), med('base', 'peak_kb')
logs = [kv.split('=') for kv in sys.argv[2].split()]
a100 = statistics.median(float(v) for k, v in logs if k == 'append_100_ms')
a10k = statistics.median(float(v) for k, v in logs if k == 'append_10000_ms')
size, dlls, runs = int(sys.argv[3]), sys.argv[4].split(), sys.argv[5]
system = {'kernel32.dll','user32.dll','gdi32.dll','comctl32.dll','crypt32.dll','oleaut32.dll','ole32.dll',
          'gdiplus.dll','msimg32.dll','shlwapi.dll','uxtheme.dll','advapi32.dll','msvcrt.dll','shell32.dll','psapi.dll','api-ms-win-crt-runtime-l1-1-0.dll'}
other = [d for d in dlls if d.lower() not in system]
ok = lambda c: 'met' if c else 'MISSED'
print(f"| measure | ZYLDrive.exe | baseline | ratio | goal |")
print(f"|---|---|---|---|---|")
print(f"| start-up, median of {runs} (ms) | {z_ms:.1f} | {b_ms:.1f} | {z_ms/b_ms:.2f} | <= 1.10 ({ok(z_ms/b_ms <= 1.10)}) |")
print(f"| peak working set (KiB) | {z_kb:.0f} | {b_kb:.0f} | {z_kb/b_kb:.2f} | <= 1.15 ({ok(z_kb/b_kb <= 1.15)}) |")
print(f"| one log line at 100 / 10,000 lines, median of 3 runs (ms) | {a100:.3f} / {a10k:.3f} | | {a10k/a100:.2f} | <= 2 ({ok(a10k/a100 <= 2)}) |")
print(f"| size of ZYLDrive.exe (KiB) | {size/1024:.0f} | | | <= 1536 ({ok(size <= 1536*1024)}) |")
print(f"| DLLs imported or loaded | {' '.join(dlls)} | | | system DLLs only ({ok(not other)}) |")
PY
rm -rf "$work"
