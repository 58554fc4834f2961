#!/usr/bin/env bash
# ternak-cli update on LXQt's desktop, the real pcmanfm-qt on a private session bus and the X
# display of run_with_xvfb.sh, with a private home: what pcmanfm-qt keeps in its settings file,
# and what it shows again after a restart, as after the next login.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"

command -v pcmanfm-qt >/dev/null || { echo "pcmanfm-qt is not installed" >&2; exit 1; }
[[ -n ${DISPLAY:-} ]] || { echo "no display: run under run_with_xvfb.sh" >&2; exit 1; }

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$scratch/bus" || exit 1
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } <"$scratch/bus"
export DBUS_SESSION_BUS_ADDRESS
cleanup_steps+=("kill $bus_pid")

folder=$scratch/folder
update_folder "$folder"

# LXQt's session starts the desktop so.
settings=$XDG_CONFIG_HOME/pcmanfm-qt/lxqt/settings.conf
desktop=
start_desktop() {
    pcmanfm-qt --desktop --profile=lxqt >>"$scratch/desktop.log" 2>&1 &
    desktop=$!
    cleanup_steps+=("kill $desktop 2>/dev/null")
    for ((tries = 0; tries < 200; tries++)); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.pcmanfm.PCManFM 2>/dev/null |
            grep -q 'boolean true' && return
        sleep 0.1
    done
    fail "pcmanfm-qt's desktop did not start: $(cat "$scratch/desktop.log")"
}
# As at logout: the session asks the desktop to end, and it saves its settings.
stop_desktop() {
    kill -TERM "$desktop"
    wait "$desktop"
}
stored() { # KEY: its value in the desktop's settings
    sed -n "s/^$1=//p" "$settings"
}

# Without the desktop, nothing is handed to pcmanfm-qt, which would do nothing and succeed.
run --dir "$folder" update --backend lxqt
[[ $status == 0 && $err == 'wallpaper not installed (lxqt): No desktop of pcmanfm-qt is running to show the wallpaper ("pcmanfm-qt --desktop")' ]] ||
    fail "without the desktop: status $status: $err"

# A profile without a wallpaper mode: pcmanfm-qt shows the picture tiled, but saves "none" with
# it, which shows no picture after its next start; the update says so.
start_desktop
run --dir "$folder" update --backend lxqt
[[ $status == 0 && $err == "wallpaper not installed (lxqt): pcmanfm-qt keeps the wallpaper mode \"none\" in \"$settings\" and shows the picture so after its next start: choose \"Tile the image to fill the entire screen\" once in its desktop preferences" ]] ||
    fail "mode none: status $status: $err"
[[ $(stored Wallpaper) == "$folder/.out.wallpaper-a.bmp" ]] || fail "mode none: stored $(stored Wallpaper)"
stop_desktop
[[ $(stored WallpaperMode) == none ]] || fail "pcmanfm-qt saved the mode $(stored WallpaperMode) at its end"

# Once tiling is chosen in its preferences (written here while it is stopped, as it saves it),
# the update says nothing, and the picture and the mode outlive the desktop's restart.
sed -i 's/^WallpaperMode=.*/WallpaperMode=tile/' "$settings"
start_desktop
for slot in b a; do
    run --dir "$folder" update --backend lxqt
    [[ $status == 0 && -z $err ]] || fail "tiled, copy $slot: status $status: $err"
done
stop_desktop
start_desktop
[[ $(stored Wallpaper) == "$folder/.out.wallpaper-a.bmp" && $(stored WallpaperMode) == tile ]] ||
    fail "after the restart: $(stored Wallpaper) in mode $(stored WallpaperMode)"
stop_desktop

finish
