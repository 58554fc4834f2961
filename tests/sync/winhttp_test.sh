#!/usr/bin/env bash
# Runs the WinHTTP client's tests under Wine against servers on 127.0.0.1 that a Windows program
# cannot start itself: a real Radicale with a fresh store and one user, and the scripted servers
# of scripted_http_servers.py. They are named to the tests in environment variables, and stopped
# afterwards whatever happens.
#
# winhttp_test.sh WINE64 TESTS_EXE [GTEST_ARGS...]
set -uo pipefail

wine=$1
tests=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
folder=$(mktemp -d)
pids=()
stop() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$folder"
}
trap stop EXIT

free_port() {
    "$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# Waits until something listens on the port, at most 15 s.
wait_for_port() {
    local port=$1
    for _ in $(seq 150); do
        if "$python" -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

user=alice
# A colon and a space (basic authentication splits at the first colon only) and Cyrillic, which
# goes in UTF-8.
password='пароль:s3cret word'
printf '%s:%s\n' "$user" "$password" >"$folder/users"
started=
for _ in 1 2 3 4 5; do
    port=$(free_port)
    cat >"$folder/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $folder/users
htpasswd_encryption = plain
delay = 0
[storage]
filesystem_folder = $folder/store
[rights]
type = owner_only
[logging]
level = warning
CONFIG
    /usr/bin/radicale --config "$folder/config" >>"$folder/radicale.log" 2>&1 &
    radicale=$!
    if wait_for_port "$port" && kill -0 "$radicale" 2>/dev/null; then
        pids+=("$radicale")
        started=yes
        break
    fi
    # A port taken meanwhile: another one.
    kill "$radicale" 2>/dev/null
    wait "$radicale" 2>/dev/null
done
if [[ -z $started ]]; then
    echo "Radicale did not start:" >&2
    cat "$folder/radicale.log" >&2
    exit 1
fi

# A certificate for 127.0.0.1 that no system trusts.
if ! openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$folder/key.pem" -out "$folder/cert.pem" \
    2>"$folder/openssl.log"; then
    cat "$folder/openssl.log" >&2
    exit 1
fi
"$python" "$here/scripted_http_servers.py" "$folder/ports" "$folder/cert.pem" "$folder/key.pem" \
    2>"$folder/scripted.log" &
pids+=($!)
for _ in $(seq 150); do
    [[ -s $folder/ports ]] && break
    sleep 0.1
done
if ! read -r scripted other tls <"$folder/ports"; then
    echo "The scripted servers did not start:" >&2
    cat "$folder/scripted.log" >&2
    exit 1
fi

export TERNAK_RADICALE_ORIGIN=http://127.0.0.1:$port
export TERNAK_RADICALE_USER=$user
export TERNAK_RADICALE_PASSWORD=$password
export TERNAK_SCRIPTED_PORT=$scripted
export TERNAK_OTHER_PORT=$other
export TERNAK_TLS_PORT=$tls
export TERNAK_CLOSED_PORT=$(free_port)
# Wine hands the environment to the program in the locale's encoding: UTF-8 keeps the password
# whole.
export LANG=C.UTF-8
# Loopback goes to the servers themselves, never through a proxy.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
bash "$here/../run_gtest_under_wine.sh" "$wine" "$tests" "$@"
status=$?
if [[ $status -ne 0 ]]; then
    echo "--- Radicale's log" >&2
    cat "$folder/radicale.log" >&2
fi
exit "$status"
