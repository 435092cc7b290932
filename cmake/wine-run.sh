#!/bin/sh
# Runs a cross-built program under Wine, then stops the prefix's server: a console host or a
# service that outlives the program would otherwise keep the test runner's output pipe open.
# A run that fails within a second is tried once more: now and then Wine gives up at once, without
# a word, when it starts right after the previous program's server was stopped. A test that
# really fails fails again.
started=$(date +%s%N)
wine "$@"
status=$?
if [ "$status" -ne 0 ] && [ $(( ($(date +%s%N) - started) / 1000000 )) -lt 1000 ]; then
  wineserver -k >/dev/null 2>&1
  sleep 1
  wine "$@"
  status=$?
fi
wineserver -k >/dev/null 2>&1
exit $status
