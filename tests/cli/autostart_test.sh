#!/usr/bin/env bash
# autostart_test.sh CLI: `ternak-cli autostart` writes an XDG autostart entry that a desktop
# really starts: GLib's launcher (gio launch) runs the program beside ternak-cli, also from
# folders whose names hold the characters the entry has to escape.
set -uo pipefail

source "$(dirname "$0")/test_lib.sh"
export XDG_CONFIG_HOME=$scratch/config
entry=$XDG_CONFIG_HOME/autostart/ternak.desktop

folders=(plain 'with space' 'per%cent %u 100%' 'quote"d' 'dol$lar $HOME' 'back`tick`'
    'back\slash \\ \n' "tab	and 'single'")
for name in "${folders[@]}"; do
    folder=$scratch/programs/$name
    mkdir -p "$folder"
    cp "$1" "$folder/ternak-cli"
    # Stands in for the window program: says how it was started.
    printf '#!/bin/sh\nprintf "%%s" "$0" >"$MARK"\n' >"$folder/ternak"
    chmod +x "$folder/ternak"
    cli=$folder/ternak-cli

    run autostart on
    [[ $status == 0 ]] || fail "$name: autostart on: $err"
    run autostart status
    [[ $out == on ]] || fail "$name: status after on: $out"
    rm -f "$scratch/started"
    MARK=$scratch/started gio launch "$entry" >/dev/null 2>"$scratch/launch" ||
        fail "$name: the desktop did not take the entry: $(cat "$scratch/launch")"
    # The launcher does not wait for the program it starts.
    for _ in {1..100}; do
        [[ -s $scratch/started ]] && break
        sleep 0.05
    done
    [[ $(cat "$scratch/started" 2>/dev/null) == "$folder/ternak" ]] ||
        fail "$name: started '$(cat "$scratch/started" 2>/dev/null)', not '$folder/ternak'"
done

run autostart off
[[ $status == 0 && ! -e $entry ]] || fail "autostart off: $status $err"
run autostart status
[[ $out == off ]] || fail "status after off: $out"

finish
