# Sourced by the scripts that run Windows programs under Wine: a Wine prefix and a home folder of
# their own inside the folder $session, one Wine server for the whole session, and that folder
# removed with everything in it when the script ends.
#   session=FOLDER; [wine_display=1;] . scripts/wine-session.sh
# Sets $wine (the command that runs a Windows program) and $wineserver. With wine_display=1 the
# windows get a virtual X display of their own (Xvfb, stopped at the end; DISPLAY is set), Wine's
# classic fonts, and no window manager's part in showing and hiding them.
wine=$(command -v wine || echo /usr/lib/wine/wine64)
# Wine without address-space randomisation (see scripts/run-under-wine.sh).
command -v setarch >/dev/null && wine="setarch $(uname -m) -R $wine"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

WINEPREFIX=$session/prefix
# Wine's own messages off; no offer to install its .NET and HTML engines into the new prefix.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
# Wine links the user's folders (Videos among them) to the home folder: one of the session's own,
# so that nothing run here writes among the user's files.
HOME=$session/home
XDG_CONFIG_HOME=$HOME/.config
export HOME XDG_CONFIG_HOME
xvfb_pid=""
stop_wine() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } || true
  # The server may still be saving the registry as it goes.
  rm -rf "$session" 2>/dev/null || { sleep 2 && rm -rf "$session"; } || true
}
trap stop_wine EXIT
trap 'exit 130' INT TERM

mkdir -p "$WINEPREFIX" "$HOME"
if [ "${wine_display:-0}" = 1 ]; then
  # Xvfb picks a free display itself and writes its number once it listens.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display" \
    >"$session/xvfb.log" 2>&1 &
  xvfb_pid=$!
  tries=0
  until [ -s "$session/display" ]; do
    tries=$((tries + 1))
    # A minute at most: a busy machine may take many seconds to start it.
    if [ "$tries" -gt 600 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "wine-session: Xvfb did not start:" >&2
      cat "$session/xvfb.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  DISPLAY=:$(cat "$session/display")
  export DISPLAY
fi

# The prefix made and settled (its first server gone), then one Wine server for the whole session
# instead of one per program, with Wine's services started before the first program runs.
$wine wineboot -i >/dev/null 2>&1 </dev/null
"$wineserver" -w
# A program that crashes on purpose (a test's) ends at once instead of starting Wine's debugger,
# which on a busy machine takes longer to write its report than a test waits for the end.
$wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f \
  >/dev/null 2>&1 </dev/null || true
"$wineserver" -w
if [ "${wine_display:-0}" = 1 ]; then
  # Wine loads its classic fonts ("MS Sans Serif" among them) only from the prefix's own Fonts
  # folder. Without a window manager, Wine would wait for one at every hide or destroy of a
  # window (about 2 s each) unless it manages the windows itself.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  $wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
  # A program that crashes on purpose (a test's) must not wait for a click on Wine's crash
  # dialog, which it shows only where there is a display.
  $wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 </dev/null
  "$wineserver" -w
fi
"$wineserver" -p
$wine cmd /c exit >/dev/null 2>&1 </dev/null
