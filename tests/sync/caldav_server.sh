# Shared by the scripts that sync through a real CalDAV server: Radicale (with a user "ann",
# password "secret") or Xandikos (no sign-in) on 127.0.0.1 at a free port, its store in a folder
# of the caller's. Source it after test_lib.sh.
#
#   start_caldav_server KIND FOLDER   sets server_url (a calendar's address) and server_pid
#   stop_caldav_server                ends it; the store stays for a restart on the same port

caldav_user=ann
caldav_password=secret

free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# run_caldav_server: starts the server of caldav_kind on caldav_port; waits until it answers.
run_caldav_server() {
    local folder=$caldav_folder
    case $caldav_kind in
    radicale)
        printf '%s:%s\n' "$caldav_user" "$caldav_password" >"$folder/users"
        printf '[server]\nhosts = 127.0.0.1:%s\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s\nhtpasswd_encryption = plain\ndelay = 0\n[storage]\nfilesystem_folder = %s\n[rights]\ntype = owner_only\n[logging]\nlevel = warning\n' \
            "$caldav_port" "$folder/users" "$folder/store" >"$folder/config"
        /usr/bin/radicale --config "$folder/config" >>"$folder/server.log" 2>&1 &
        server_url=http://127.0.0.1:$caldav_port/$caldav_user/ternak/
        ;;
    xandikos)
        /usr/bin/xandikos --defaults -d "$folder/store" -l 127.0.0.1 -p "$caldav_port" \
            >>"$folder/server.log" 2>&1 &
        server_url=http://127.0.0.1:$caldav_port/user/calendars/calendar/
        ;;
    esac
    server_pid=$!
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$caldav_port") 2>/dev/null; then
            return 0
        fi
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "$caldav_kind did not start: $(cat "$folder/server.log")" >&2
    return 1
}

start_caldav_server() {
    caldav_kind=$1 caldav_folder=$2
    mkdir -p "$caldav_folder"
    caldav_port=$(free_port)
    run_caldav_server || { caldav_port=$(free_port) && run_caldav_server; } || exit 1
    cleanup_steps+=('stop_caldav_server')
}

stop_caldav_server() {
    [[ -n ${server_pid:-} ]] || return 0
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
}

restart_caldav_server() {
    stop_caldav_server
    run_caldav_server
}
