# Sourced by the Wine checks: a throwaway Wine prefix whose window metrics
# make a 640 x 480 window leave a 624 x 441 client area (the Linux build's
# headless size), and a private Xvfb with no window manager.
#   wine_session_start WORK_DIR   sets WINEPREFIX and DISPLAY, or fails
#   wine_session_stop             ends Wine's server and the Xvfb
# The caller defines fail MESSAGE... (prints and exits non-zero).

wine_session_xvfb=""

wine_session_start() {
  local work=$1
  export WINEPREFIX=$work/prefix
  export WINEDEBUG=-all,err+module  # quiet, but a DLL that fails to load is named
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer
  unset WAYLAND_DISPLAY
  (unset DISPLAY && wineboot -i) >"$work/wineboot.log" 2>&1 ||
    { cat "$work/wineboot.log" >&2; fail "wineboot -i failed"; }
  local metrics='HKCU\Control Panel\Desktop\WindowMetrics'
  wine reg add "$metrics" /v BorderWidth /t REG_SZ /d 5 /f >/dev/null 2>&1 || fail "wine reg add failed"
  wine reg add "$metrics" /v CaptionHeight /t REG_SZ /d 22 /f >/dev/null 2>&1 || fail "wine reg add failed"
  wineserver -w  # the registry is written when the server ends

  # -displayfd makes Xvfb pick a free display and report it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  wine_session_xvfb=$!
  local _
  for _ in $(seq 1 100); do
    [[ -s $work/display ]] && break
    kill -0 "$wine_session_xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
  done
  local number
  number=$(tr -dc 0-9 <"$work/display")
  [[ -n $number ]] || fail "Xvfb reported no display number"
  export DISPLAY=:$number
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb $DISPLAY does not answer"
}

wine_session_stop() {
  wineserver -k 2>/dev/null || true
  if [[ -n $wine_session_xvfb ]]; then kill "$wine_session_xvfb" 2>/dev/null || true; fi
  wine_session_xvfb=""
}
