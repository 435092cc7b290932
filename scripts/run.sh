#!/usr/bin/env bash
# Builds ZYLDrive.exe and starts it under Wine. A demonstration provider stands in for the SSH
# network provider, so that Connect maps a drive letter to a local folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target ZYLDrive zyl_net_stub
export WINEPREFIX="${WINEPREFIX:-$HOME/.zyl-drive-wine}"
. scripts/wine-env.sh
zyl_start_display
[ -d "$WINEPREFIX" ] || { wineboot -i >/dev/null 2>&1 || true; wineserver -w || true; }
zyl_prepare_fonts
if [ -x tests/e2e/prepare-prefix.sh ]; then
  ZYL_DEMO=1 tests/e2e/prepare-prefix.sh
fi
echo "ZYL Drive runs on display $DISPLAY (prefix $WINEPREFIX)."
exec wine build/windows/ZYLDrive.exe
