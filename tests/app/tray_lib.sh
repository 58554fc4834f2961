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

# start_tray: trayer as a 64×32 notification area at the top right; sets tray_pid. Status 1 when
# it does not show within 10 s.
start_tray() {
    trayer --edge top --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
        --SetDockType false --transparent false >/dev/null 2>&1 &
    tray_pid=$!
    wait_for 10 xdotool search --class trayer
}
