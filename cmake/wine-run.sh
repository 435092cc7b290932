#!/bin/sh
# Runs a cross-built program under Wine, then stops the prefix's server: a console host or a
# service that outlives the program would otherwise keep the test runner's output pipe open.
wine "$@"
status=$?
wineserver -k >/dev/null 2>&1
exit $status
