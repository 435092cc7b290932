# Sourced: a quiet Wine in a fresh prefix of its own, and an X display.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if [ -z "${WINEPREFIX:-}" ]; then
  ZYL_WINE_ROOT=$(mktemp -d /tmp/zyl-wine.XXXXXX)
  export WINEPREFIX="$ZYL_WINE_ROOT/prefix"
fi
zyl_start_display() {
  if [ -z "${DISPLAY:-}" ]; then
    local n=$((90 + RANDOM % 400))
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    ZYL_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
}
zyl_stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${ZYL_XVFB_PID:-}" ] && kill "$ZYL_XVFB_PID" 2>/dev/null || true
}
# Debian's Wine does not put its own fonts into a new prefix; without them the title-bar
# buttons show letters instead of symbols.
zyl_prepare_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  # Segoe UI is not among them. Without a substitute Wine takes whatever fontconfig offers first
  # (DejaVu Sans on many machines, much wider); Tahoma is the nearest in size and always there.
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v "Segoe UI" /d Tahoma /f >/dev/null 2>&1 || true
  wineserver -w || true
}
