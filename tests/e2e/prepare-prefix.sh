#!/usr/bin/env bash
# Prepares a Wine prefix (made by wineboot, no wineserver running) for drive letters that come and
# go. A letter exists while $WINEPREFIX/dosdevices/<letter>: points at a folder that exists, so
# the links are made now, to folders that do not exist yet: the stand-in net.exe creates a folder
# to "map" its letter and removes it to "unmap" it. Wine reads the links when its server starts.
#
#   tests/e2e/prepare-prefix.sh             letters L, M, N for the end-to-end tests, their
#                                           folders under $WINEPREFIX/zyl-e2e
#   ZYL_DEMO=1 tests/e2e/prepare-prefix.sh  letters L, M, N on ~/ZYL-Drive-demo/<letter>, and the
#                                           stand-in installed as the prefix's net.exe provider in
#                                           %TEMP%, taking any user name and password
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
[ -d "$WINEPREFIX/dosdevices" ] || { echo "no Wine prefix at $WINEPREFIX (run wineboot first)" >&2; exit 1; }

letters=(L M N)

link_letters() {  # folder under which share-<letter> or <letter> lies, name prefix
  local base=$1 stem=$2 letter
  mkdir -p "$base"
  for letter in "${letters[@]}"; do
    ln -sfn "$base/$stem$letter" "$WINEPREFIX/dosdevices/${letter,,}:"
  done
}

# Windows programs reach the Unix file system through Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

if [ "${ZYL_DEMO:-0}" != 1 ]; then
  root="$WINEPREFIX/zyl-e2e"
  mkdir -p "$root"
  for letter in "${letters[@]}"; do rm -rf "$root/share-$letter" "$root/share-$letter.unmapped"; done
  link_letters "$root" share-
  exit 0
fi

demo="$HOME/ZYL-Drive-demo"
link_letters "$demo" ""

user=${USER:-$(id -un)}
temp="$WINEPREFIX/drive_c/users/$user/Temp"
mkdir -p "$temp"
here=$(cd "$(dirname "$0")" && pwd)
build=${ZYL_BUILD_DIR:-$here/../../build/windows}
stub="$build/tests/e2e/stub/net.exe"
[ -f "$stub" ] || cmake --build "$build" --target zyl_net_stub >/dev/null
cp "$stub" "$temp/net.exe"
{
  echo "any_password=1"
  # Unmapping moves the folder aside instead of removing it, so nothing put on the drive is lost.
  echo "keep_on_unmap=1"
  for letter in "${letters[@]}"; do echo "$letter=$(windows_path "$demo/$letter")"; done
} >"$temp/zyl-net.cfg"
echo "Demonstration provider: drives ${letters[*]} map to $demo/<letter> (any server, user and password)."
