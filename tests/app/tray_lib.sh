# Shared by the scripts that run the real program under Xvfb: waiting for what the program shows,
# and a notification area for its icon.

# wait_for SECONDS COMMAND...: until the command succeeds; status 1 when the time is up first.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# start_tray [DOCK]: trayer as a 64×32 notification area at the top right; sets tray_pid. DOCK
# "true" makes it a dock, which a window manager leaves where it is. Status 1, with what trayer
# said, when it does not show within 30 s (a busy machine starts a program slowly).
start_tray() {
    trayer --edge top --align right --widthtype pixel --width 64 --heighttype pixel \
        --height 32 --SetDockType "${1:-false}" --transparent false >"$scratch/trayer.log" 2>&1 &
    tray_pid=$!
    wait_for 30 xdotool search --class trayer || said_at_start trayer
}

# start_window_manager: openbox, which frames the windows and gives the focus back to the window
# a dialog came from, as desktops do; sets wm_pid. Status 1, with what openbox said, when it is
# not up within 30 s.
start_window_manager() {
    openbox >"$scratch/openbox.log" 2>&1 &
    wm_pid=$!
    wait_for 30 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
        said_at_start openbox
}

# said_at_start TOOL: what a test's tool that did not come up wrote; status 1.
said_at_start() {
    echo "$1 did not come up; it said: $(cat "$scratch/$1.log")" >&2
    return 1
}

# The program's icon: its other window, embedded in the panel at the top right.
icon_of_program() {
    local window
    for window in $(xdotool search --class ternak); do
        [[ $(xdotool getwindowname "$window") == "Напоминания на обоях" ]] && continue
        eval "$(xdotool getwindowgeometry --shell "$window")"
        ((Y < 32 && X > 900)) && { echo "$window"; return 0; }
    done
    return 1
}

menu_of_program() {
    local window
    for window in $(xdotool search --onlyvisible --class ternak); do
        [[ $(xdotool getwindowname "$window") == "Напоминания на обоях" ]] && continue
        eval "$(xdotool getwindowgeometry --shell "$window")"
        ((HEIGHT > 30)) && { echo "$window"; return 0; }
    done
    return 1
}

# "Выход", the lower item of the icon's menu. Status 1 when the menu does not open.
exit_from_tray() {
    eval "$(xdotool getwindowgeometry --shell "$(icon_of_program)")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
    wait_for 10 menu_of_program || return 1
    eval "$(xdotool getwindowgeometry --shell "$(menu_of_program)")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1
}
