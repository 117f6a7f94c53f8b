# Sourced by the scripts that run Windows programs under Wine: a Wine prefix and a home folder of
# their own inside the folder $session, one Wine server for the whole session, and that folder
# removed with everything in it when the script ends.
#   session=FOLDER; . scripts/wine-session.sh
# Sets $wine (the command that runs a Windows program) and $wineserver.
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
stop_wine() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  # The server may still be saving the registry as it goes.
  rm -rf "$session" 2>/dev/null || { sleep 2 && rm -rf "$session"; } || true
}
trap stop_wine EXIT
trap 'exit 130' INT TERM

# The prefix made and settled (its first server gone), then one Wine server for the whole session
# instead of one per program, with Wine's services started before the first program runs.
mkdir -p "$WINEPREFIX" "$HOME"
$wine wineboot -i >/dev/null 2>&1 </dev/null
"$wineserver" -w
"$wineserver" -p
$wine cmd /c exit >/dev/null 2>&1 </dev/null
