#!/usr/bin/env bash
# special_files_test.sh CLI: files that are not what they seem, through ternak-cli. A FIFO as the
# wallpaper or as a program file is refused at once, never waited on; a device node is never
# replaced; a dangling link gets its file; temporary files of killed writers go, a running
# writer's stay. As root also: a root run keeps the owner of the user's files, and a user whose
# folder is closed to them still saves their own writable files. Every refusal ends with its
# message alone, status 1 and nothing lost.
set -uo pipefail

cli=$1
source "$(dirname "$0")/test_lib.sh"
chmod 755 "$scratch"
header='День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно'
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$scratch/wall.bmp" 64 48
chmod 644 "$scratch/wall.bmp"
nobody=65534

# fresh NAME [WALLPAPER [OUTPUT]]: a folder with settings and events, the picture at out.bmp.
fresh() {
    folder=$scratch/$1
    mkdir -p "$folder"
    crlf "[Настройки]" "Имя файла=${2:-$scratch/wall.bmp}" \
        "Имя исправленной картинки=${3:-$folder/out.bmp}" >"$folder/ternak.ini"
    crlf "$header" ';;;2;Поздравление;16.03.2025;Да' >"$folder/ternak.dat"
}

# limited ARGS...: `run` that fails the test, instead of hanging it, when ternak-cli waits.
limited() {
    timeout 60 "$cli" --today 2025-03-15 --date-format dd.MM.yyyy "$@" \
        >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
    [[ $status != 124 ]] || fail "$*: still waiting after a minute"
}

kind() {
    stat -c %F "$1" 2>/dev/null
}

# A FIFO without a writer as the wallpaper, whatever its name says.
for name in wall.bmp wall.png wall; do
    fresh "fifo-$name"
    mkfifo "$folder/$name"
    fresh "fifo-$name" "$folder/$name"
    before=$(fingerprint "$folder")
    limited --dir "$folder" update --no-install
    expect_clean_failure "FIFO $name as the wallpaper" "Unable to open file \"$folder/$name\"" \
        "$folder" "$before"
done

# A FIFO as either program file: read as no file, and not replaced by a save.
for file in ternak.dat ternak.ini; do
    fresh "fifo-$file"
    rm "$folder/$file"
    mkfifo "$folder/$file"
    limited --dir "$folder" list
    [[ $status == 0 ]] || fail "list with a FIFO as $file: $status $err"
    limited --dir "$folder" save
    [[ $status == 1 && -z $out ]] || fail "save with a FIFO as $file: status $status, printed $out"
    [[ $err == "Unable to create file \"$folder/$file\"" ]] || fail "save with a FIFO as $file: $err"
    [[ $(kind "$folder/$file") == fifo ]] || fail "the FIFO $file was replaced"
done

# A link to a file that does not exist yet: the file is made, the link stays.
fresh dangling "" "$scratch/dangling/out-link.bmp"
crlf "[Настройки]" "Имя файла=$scratch/wall.bmp" \
    "Имя исправленной картинки=$folder/out-link.bmp" >"$folder/ternak.ini"
mkdir "$folder/pictures"
ln -s pictures/rs.bmp "$folder/out-link.bmp"
mv "$folder/ternak.dat" "$folder/stored.dat"
ln -s events/ternak.dat "$folder/ternak.dat"
mkdir "$folder/events"
limited --dir "$folder" update --no-install
[[ $status == 0 && -L $folder/out-link.bmp && -f $folder/pictures/rs.bmp ]] ||
    fail "a dangling link as the output: status $status $err"
limited --dir "$folder" add Событие
[[ $status == 0 && -L $folder/ternak.dat && -f $folder/events/ternak.dat ]] ||
    fail "a dangling link as ternak.dat: status $status $err"

# Temporary files that killed writers left beside the picture and the events go with the next
# write of the same file; a running writer's, and any other file, stay.
fresh leftovers
sleep 600 &
killed=$!
kill -KILL $killed
wait $killed 2>/dev/null
sleep 600 &
running=$!
cleanup_steps=("kill $running 2>/dev/null" "${cleanup_steps[@]}")
head -c 1048576 /dev/zero >"$folder/.out.bmp.tmp-$killed-1234567-0"
for name in ".out.bmp.tmp-$running-1234567-0" ".out.bmp.tmp-$killed-1234567-0.notes" \
    ".ternak.dat.tmp-$killed-1234567-0" "out.bmp.tmp-$killed-1234567-0"; do
    echo kept >"$folder/$name"
done
limited --dir "$folder" update --no-install
[[ $status == 0 ]] || fail "update beside leftovers: $err"
[[ ! -e $folder/.out.bmp.tmp-$killed-1234567-0 ]] || fail "the killed update's file is still there"
for name in ".out.bmp.tmp-$running-1234567-0" ".out.bmp.tmp-$killed-1234567-0.notes" \
    ".ternak.dat.tmp-$killed-1234567-0" "out.bmp.tmp-$killed-1234567-0"; do
    [[ $(cat "$folder/$name" 2>/dev/null) == kept ]] || fail "update removed $name"
done
limited --dir "$folder" add Событие
[[ $status == 0 && ! -e $folder/.ternak.dat.tmp-$killed-1234567-0 ]] ||
    fail "the killed save's file is still there after a save: $status $err"
[[ -e $folder/.out.bmp.tmp-$running-1234567-0 ]] || fail "a running writer's file was removed"

if [[ $(id -u) -ne 0 ]]; then
    echo "not root: device nodes, owners and other users are left out"
    finish
fi

# A private /dev/null as ternak.dat, as the output, and behind a link as the output: a root run
# could turn it into a regular file, and must not.
fresh device
mknod "$folder/null" c 1 3
ln -s null "$folder/link-to-null"
for target in ternak.dat out.bmp link-to-null; do
    fresh device
    if [[ $target == ternak.dat ]]; then
        rm "$folder/ternak.dat"
        mknod "$folder/ternak.dat" c 1 3
        command=save
    else
        fresh device "" "$folder/$target"
        rm -f "$folder/out.bmp"
        [[ $target == out.bmp ]] && mknod "$folder/out.bmp" c 1 3
        command="update --no-install"
    fi
    before=$(fingerprint "$folder")
    # shellcheck disable=SC2086
    limited --dir "$folder" $command
    expect_clean_failure "a device as $target" "Unable to create file \"$folder/$target\"" \
        "$folder" "$before"
    [[ $(kind "$folder/$target") == "character special file" ||
        ($target == link-to-null && -L $folder/$target &&
        $(kind "$folder/null") == "character special file") ]] ||
        fail "the device at $target was replaced"
done

# Root saves and updates a user's folder: every file stays the user's.
fresh owned
chown -R $nobody:$nobody "$folder"
limited --dir "$folder" add Событие && limited --dir "$folder" save &&
    limited --dir "$folder" update --no-install
[[ $status == 0 ]] || fail "root in a user's folder: $err"
for file in ternak.dat ternak.ini out.bmp; do
    [[ $(stat -c %u:%g "$folder/$file") == $nobody:$nobody ]] ||
        fail "root's run gave $file to $(stat -c %u:%g "$folder/$file")"
done
setpriv --reuid=$nobody --regid=$nobody --clear-groups \
    "$cli" --today 2025-03-15 --dir "$folder" add Своё >/dev/null 2>"$scratch/err" ||
    fail "the user cannot save after root: $(cat "$scratch/err")"

# Links that a user planted in their own folder, which root then writes in (cron, sudo): root
# neither writes a file of its own through ternak.dat nor makes one through ternak.lock.
printf "root's" >"$scratch/secret"
chmod 600 "$scratch/secret"
for planted in ternak.dat ternak.lock; do
    fresh "planted-$planted"
    ln -sfn "$scratch/${planted/ternak.dat/secret}" "$folder/$planted"
    [[ $planted == ternak.lock ]] && ln -sfn "$scratch/nologin" "$folder/$planted"
    chown -hR $nobody:$nobody "$folder"
    before=$(fingerprint "$folder")
    limited --dir "$folder" add Событие
    if [[ $planted == ternak.dat ]]; then
        message="Unable to create file \"$folder/ternak.dat\": the link \"$folder/ternak.dat\" belongs to another user"
    else
        message="Unable to lock file \"$folder/ternak.lock\""
    fi
    expect_clean_failure "a link planted as $planted" "$message" "$folder" "$before"
    [[ $(cat "$scratch/secret") == "root's" && ! -e $scratch/nologin ]] ||
        fail "root wrote through the link planted as $planted"
done

# as_nobody ARGS...: ternak-cli as another user, with a runtime folder of their own.
runtime=$scratch/run-nobody
mkdir -p "$runtime"
chown $nobody:$nobody "$runtime"
chmod 700 "$runtime"
as_nobody() {
    XDG_RUNTIME_DIR=$runtime setpriv --reuid=$nobody --regid=$nobody --clear-groups \
        "$cli" --today 2025-03-15 --date-format dd.MM.yyyy "$@"
}

# A lock file that root left closed to the user: the user's writers still queue up, on a stand-in
# lock in their runtime folder, and every one of forty at once lands.
fresh locked-out
printf '' >"$folder/ternak.lock"
chmod 600 "$folder/ternak.lock"
chown -R $nobody:$nobody "$folder/ternak.dat" "$folder/ternak.ini"
chmod 777 "$folder"
writers=()
for i in $(seq 40); do
    as_nobody --dir "$folder" add "Событие$i" >/dev/null 2>>"$scratch/err-parallel" &
    writers+=($!)
done
wait "${writers[@]}"
[[ $(grep -c 'Событие' "$folder/ternak.dat") == 40 ]] ||
    fail "forty writers behind a closed lock file kept $(grep -c 'Событие' "$folder/ternak.dat"): $(sort -u "$scratch/err-parallel")"

# Without a runtime folder a writer that cannot have the lock file fails: never unlocked.
fresh no-stand-in
chown $nobody:$nobody "$folder/ternak.dat" "$folder/ternak.ini"
before=$(fingerprint "$folder")
XDG_RUNTIME_DIR=$scratch/missing setpriv --reuid=$nobody --regid=$nobody --clear-groups \
    "$cli" --today 2025-03-15 --dir "$folder" add Своё >"$scratch/out" 2>"$scratch/err"
status=$? out=$(cat "$scratch/out") err=$(cat "$scratch/err")
expect_clean_failure "no lock to be had" "Unable to lock file \"$folder/ternak.lock\"" "$folder" \
    "$before"

# A user's own writable files in a folder closed to them, and a file of another user that they may
# write in a folder open to all: rewritten in place, the owner kept.
fresh closed
chown $nobody:$nobody "$folder/ternak.dat" "$folder/ternak.ini"
fresh shared
chmod 777 "$folder"
chmod 666 "$folder/ternak.dat" "$folder/ternak.ini"
for name in closed shared; do
    folder=$scratch/$name
    owner=$(stat -c %u "$folder/ternak.dat")
    inode=$(stat -c %i "$folder/ternak.dat")
    as_nobody --dir "$folder" add --day 9 Своё >/dev/null 2>"$scratch/err" ||
        fail "$name folder: $(cat "$scratch/err")"
    grep -q Своё "$folder/ternak.dat" || fail "$name folder: the event was not saved"
    [[ $(stat -c %u:%i "$folder/ternak.dat") == "$owner:$inode" ]] ||
        fail "$name folder: ternak.dat was replaced, not rewritten"
    [[ -z $(find "$folder" -name '.*tmp*') ]] || fail "$name folder: temporary files left"
done

finish
