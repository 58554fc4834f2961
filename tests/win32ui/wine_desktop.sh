#!/usr/bin/env bash
# Runs a command with a display for Wine: windows need one under Wine. Usage:
#   wine_desktop.sh FOLDER COMMAND [ARGS...]
# (COMMAND is /usr/lib/wine/wine64 PROGRAM.exe, or a script that starts Wine programs itself.)
# FOLDER keeps a Wine prefix of its own, made on the first run: Wine's fonts linked into it (the
# loader does not find them itself) and a virtual desktop, so that every process shares one
# desktop with its notification area. Each run has its own X server, started before the Wine
# server, which keeps DISPLAY for its whole life.
set -euo pipefail
folder=$1
shift
wine=/usr/lib/wine
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
export WINEPREFIX=$folder/prefix WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
unset WAYLAND_DISPLAY

# The X server says which display it took once it is ready; it must not reset between clients
# (see run_with_xvfb.sh).
exec {ready}<> <(:)
Xvfb -noreset -displayfd "$ready" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 60 display <&"$ready"
exec {ready}>&-
export DISPLAY=:$display
cleanup() {
    "$wine/wineserver" -k >/dev/null 2>&1 || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

"$wine/wineserver" -p >/dev/null 2>&1
if [[ ! -e $WINEPREFIX/.ternak-desktop ]]; then
    "$wine/wine64" wineboot -i >/dev/null 2>&1
    ln -sf /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    "$wine/wine64" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$wine/wine64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
        >/dev/null 2>&1
    # A crash ends the program with its status instead of waiting in a dialog.
    "$wine/wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
    touch "$WINEPREFIX/.ternak-desktop"
    # The server that made the prefix is slow with every window for the rest of its life (some
    # 4 s each where 0.3 s is usual): a fresh one serves the run.
    "$wine/wineserver" -k >/dev/null 2>&1 || true
    "$wine/wineserver" -w
    "$wine/wineserver" -p >/dev/null 2>&1
fi
"$@"
