#!/usr/bin/env bash
# ternak-cli update on the desktops that keep their wallpaper in dconf (GNOME, Cinnamon, MATE),
# with the real dconf: on a private session bus whose dconf service saves the settings in a
# private home, and where dconf cannot save them, which GLib only warns of.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"

# Nothing here may reach the settings of the user who runs the tests, nor GIO fall back to its
# memory backend unseen: dconf is asked for by name, and its database must show up below.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime GSETTINGS_BACKEND=dconf
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

folder=$scratch/folder
update_folder "$folder"

# backend, schema, picture key, whether the key holds a file URI
desktops=(
    "gnome org.gnome.desktop.background picture-uri uri"
    "cinnamon org.cinnamon.desktop.background picture-uri uri"
    "mate org.mate.background picture-filename path"
)

# setting SCHEMA KEY: what dconf holds, read by GIO's own tool.
setting() {
    gsettings get "$1" "$2"
}

# A fresh settings home for each part, so that each starts from the schemas' defaults.
fresh_settings() {
    export XDG_CONFIG_HOME=$scratch/config-$1
    mkdir -p "$XDG_CONFIG_HOME"
}

# start_bus [CONFIG]: a private session bus, the standard one (which starts dconf's service on
# demand, in this environment) or one of the given configuration; sets DBUS_SESSION_BUS_ADDRESS.
start_bus() {
    local config=(--session)
    [[ -n ${1:-} ]] && config=(--config-file="$1")
    dbus-daemon "${config[@]}" --fork --print-address=1 --print-pid=1 >"$scratch/bus" ||
        fail "dbus-daemon did not start"
    export DBUS_SESSION_BUS_ADDRESS
    { read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } <"$scratch/bus"
    cleanup_steps+=("kill $bus_pid 2>/dev/null")
}

stop_bus() {
    kill "$bus_pid"
    unset DBUS_SESSION_BUS_ADDRESS
}

# The written picture's copy the desktop is given, as the key holds it.
copy_named() { # SLOT FORM
    local copy="$folder/.out.wallpaper-$1.bmp"
    if [[ $2 == uri ]]; then
        echo "'file://$copy'"
    else
        echo "'$copy'"
    fi
}

# With dconf's service on the bus the settings land: nothing said, and dconf reads them back.
fresh_settings saved
start_bus
for desktop in "${desktops[@]}"; do
    read -r backend schema key form <<<"$desktop"
    for slot in a b; do
        run --dir "$folder" update --backend "$backend"
        [[ $status == 0 && -z $err ]] || fail "$backend update $slot: status $status: $err"
        [[ $(setting "$schema" "$key") == "$(copy_named "$slot" "$form")" ]] ||
            fail "$backend update $slot: $key is $(setting "$schema" "$key")"
        [[ $(setting "$schema" picture-options) == "'wallpaper'" ]] ||
            fail "$backend update $slot: picture-options is $(setting "$schema" picture-options)"
    done
done
[[ -s $XDG_CONFIG_HOME/dconf/user ]] || fail "dconf's database was not written"
stop_bus

# Where dconf cannot save the settings the write is lost, which GLib only warns of (from dconf's
# thread, so the warning comes before or after the update's line, or not at all when the program
# ends first): the update says the wallpaper was not installed, and ends with status 0, the
# picture written.
cat >"$scratch/no-services.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
for lack in "no session bus" "no dconf service"; do
    fresh_settings "${lack// /-}"
    if [[ $lack == "no session bus" ]]; then
        export DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/no-bus
    else
        start_bus "$scratch/no-services.conf"
    fi
    for desktop in "${desktops[@]}"; do
        read -r backend schema key form <<<"$desktop"
        default=$(setting "$schema" "$key")
        rm -f "$folder/out.bmp"
        run --dir "$folder" update --backend "$backend"
        [[ $status == 0 ]] || fail "$lack, $backend: status $status: $err"
        [[ $(head -c 2 "$folder/out.bmp") == BM ]] || fail "$lack, $backend: no picture written"
        said=$(grep -v -e '^$' -e 'dconf-WARNING' <<<"$err")
        [[ $said == "wallpaper not installed ($backend): The desktop's setting \"picture-options\" of \"$schema\" was not saved" ]] ||
            fail "$lack, $backend: said $err"
        [[ $(setting "$schema" "$key") == "$default" ]] || fail "$lack, $backend: $key changed"
    done
    if [[ $lack == "no session bus" ]]; then
        unset DBUS_SESSION_BUS_ADDRESS
    else
        stop_bus
    fi
done

finish
