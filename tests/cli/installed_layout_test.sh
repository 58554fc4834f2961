#!/usr/bin/env bash
# installed_layout_test.sh BUILD PREFIX BINDIR: the programs installed with `cmake --install` into
# the prefix the build was configured with, and run from its bin folder BINDIR, as installed
# programs are. Each user's files go to their own configuration folder, made 0700, never beside
# the program, also for root; a copy elsewhere keeps its files beside itself.
#
# The programs know their install folder from the build, so the test is honest only with the prefix
# the build was configured with. That prefix must be a scratch folder, which this test empties:
# inside the build tree (-DCMAKE_INSTALL_PREFIX=BUILD/installed), or /tmp/ternak-test-prefix-NAME
# where another user must reach it; skipped (77) otherwise.
# The runs as another user need root and are left out without it.
set -uo pipefail

build=$1 prefix=$2 bindir=$3
case $prefix in
"$build"/?* | /tmp/ternak-test-prefix-?*) ;;
*)
    echo "skipped: the install prefix $prefix is no scratch folder (inside $build or /tmp/ternak-test-prefix-NAME)"
    exit 77
    ;;
esac
cli=$bindir/ternak-cli
source "$(dirname "$0")/test_lib.sh"
cd "$scratch" || exit 1
chmod 755 "$scratch"

# The prefix is reached through a link, as an install folder may be: the program compares folders
# with links resolved.
rm -rf "$prefix" "$prefix.real"
mkdir -p "$prefix.real"
ln -s "$(basename "$prefix").real" "$prefix"
cleanup_steps+=('rm -rf "$prefix" "$prefix.real"')
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install"; finish; }
installed=$(ls -A "$bindir")

root=0
[[ $(id -u) -eq 0 ]] && root=1
nobody=65534

# as USER HOME XDG [PROGRAM] -- ARGS...: `run` as the user (a uid), with HOME and XDG_CONFIG_HOME
# set as given ("-" leaves the variable out), of the installed program unless another is given.
as() {
    local user=$1 home=$2 xdg=$3 program=$cli
    shift 3
    if [[ $1 == -- ]]; then
        shift
    else
        program=$1
        shift 2
    fi
    local launch=(env -u HOME -u XDG_CONFIG_HOME)
    [[ $home == - ]] || launch+=("HOME=$home")
    [[ $xdg == - ]] || launch+=("XDG_CONFIG_HOME=$xdg")
    [[ $user == $(id -u) ]] || launch=(setpriv --reuid="$user" --regid="$user" --clear-groups
        "${launch[@]}")
    "${launch[@]}" "$program" --today 2025-03-15 --date-format dd.MM.yyyy "$@" \
        >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

# expect_private_files WHAT FOLDER USER FILES...: the folder holds exactly the files, it and they
# belong to the user, and the folder is open to its owner alone.
expect_private_files() {
    local what=$1 folder=$2 user=$3
    shift 3
    [[ $status == 0 ]] || fail "$what: status $status: $err"
    [[ $(ls -A "$folder" 2>/dev/null | tr '\n' ' ') == "$* " ]] ||
        fail "$what: $folder holds '$(ls -A "$folder" 2>&1 | tr '\n' ' ')', not '$*'"
    [[ $(stat -c %a "$folder" 2>/dev/null) == 700 ]] || fail "$what: $folder is not 0700"
    local file
    for file in "$folder" "${@/#/$folder/}"; do
        [[ $(stat -c %u "$file" 2>/dev/null) == "$user" ]] || fail "$what: $file is not $user's"
    done
}

expect_nothing_beside_the_program() {
    [[ $(ls -A "$bindir") == "$installed" ]] || fail "$1: files beside the installed program"
}

me=$(id -u)

# A user's first runs: the configuration folder and the .config above it are made.
mkdir "$scratch/me"
as "$me" "$scratch/me" - -- add --day 5 Событие
expect_private_files "first add" "$scratch/me/.config/ternak" "$me" ternak.dat ternak.lock
[[ $(stat -c %a "$scratch/me/.config") == 700 ]] || fail "first add: .config is not 0700"
as "$me" "$scratch/me" - -- save
expect_private_files "first save" "$scratch/me/.config/ternak" "$me" ternak.dat ternak.ini ternak.lock
expect_nothing_beside_the_program "a user's save"
as "$me" "$scratch/me" - -- settings
grep -qx "outputPath=$scratch/me/.config/ternak/rs.bmp" <<<"$out" ||
    fail "the default picture is not in the configuration folder: $out"
# The same folder for the program reached without the link.
as "$me" "$scratch/me" - "$prefix.real/bin/ternak-cli" -- list
grep -q Событие <<<"$out" || fail "the installed program without the link: $out"

# XDG_CONFIG_HOME when it is absolute; a relative one is ignored.
mkdir "$scratch/xdg-home"
as "$me" "$scratch/xdg-home" "$scratch/xdg" -- add Событие
expect_private_files "XDG_CONFIG_HOME" "$scratch/xdg/ternak" "$me" ternak.dat ternak.lock
[[ ! -e $scratch/xdg-home/.config ]] || fail "XDG_CONFIG_HOME: the home folder was used too"
as "$me" "$scratch/xdg-home" relative -- add Событие
expect_private_files "relative XDG_CONFIG_HOME" "$scratch/xdg-home/.config/ternak" "$me" ternak.dat ternak.lock
[[ ! -e $scratch/relative ]] || fail "a relative XDG_CONFIG_HOME was used"

# The default picture goes into the configuration folder, whatever the working folder.
"$(dirname "$0")/../../scripts/solid_bmp.sh" "$scratch/wall.bmp" 64 48
chmod 644 "$scratch/wall.bmp"
crlf "[Настройки]" "Имя файла=$scratch/wall.bmp" >"$scratch/me/.config/ternak/ternak.ini"
as "$me" "$scratch/me" - -- update --no-install
[[ $status == 0 && -f $scratch/me/.config/ternak/rs.bmp ]] ||
    fail "update: no picture in the configuration folder: $status $err"
[[ ! -e $scratch/rs.bmp ]] || fail "update: a picture in the working folder"

# --dir: the folder as given, the picture in the working folder, as before.
mkdir "$scratch/given"
as "$me" "$scratch/me" - -- --dir "$scratch/given" add Событие
[[ $status == 0 && -f $scratch/given/ternak.dat ]] || fail "--dir: $status $err"
as "$me" "$scratch/me" - -- --dir "$scratch/given" settings
grep -qx "outputPath=$scratch/rs.bmp" <<<"$out" || fail "--dir: default picture: $out"

# A copy that is not installed keeps its files beside itself.
cp -r "$prefix.real/bin" "$scratch/portable"
as "$me" "$scratch/me" - "$scratch/portable/ternak-cli" -- add Событие
[[ $status == 0 && -f $scratch/portable/ternak.dat ]] || fail "portable copy: $status $err"
as "$me" "$scratch/me" - "$scratch/portable/ternak-cli" -- settings
grep -qx "outputPath=$scratch/rs.bmp" <<<"$out" || fail "portable copy: default picture: $out"

if ((root == 0)); then
    echo "not root: the runs as another user are left out"
    finish
fi

# Another user and root, each in their own folder; root writes nothing beside the program, though
# it could.
install -d -o $nobody -g $nobody "$scratch/nobody"
as $nobody "$scratch/nobody" - -- add --day 7 Чужое
expect_private_files "another user" "$scratch/nobody/.config/ternak" $nobody ternak.dat ternak.lock
mkdir "$scratch/root"
as 0 "$scratch/root" - -- save
expect_private_files "root" "$scratch/root/.config/ternak" 0 ternak.dat ternak.ini ternak.lock
expect_nothing_beside_the_program "root's save"
as $nobody "$scratch/nobody" - -- list
grep -q Чужое <<<"$out" && ! grep -q Событие <<<"$out" || fail "another user reads: $out"

# Without HOME the password database names the home folder; one that cannot be made is reported.
nobody_home=$(getent passwd $nobody | cut -d: -f6)
if [[ -e $nobody_home ]]; then
    echo "the home folder of $nobody exists: the run without HOME is left out"
else
    as $nobody "" - -- add Событие
    [[ $status == 1 && -z $out ]] || fail "no home folder: status $status, printed $out"
    [[ $err == "Could not create directory \"$nobody_home/.config/ternak/\"" ]] ||
        fail "no home folder: $err"
fi

# A copy in a folder that user may not write, holding neither file, falls back to their
# configuration folder; one that holds the files keeps using them.
cp -r "$prefix.real/bin" "$scratch/shared"
as $nobody "$scratch/nobody" - "$scratch/shared/ternak-cli" -- list
grep -q Чужое <<<"$out" || fail "a copy in a folder the user may not write: $status $err $out"
as $nobody "$scratch/nobody" - "$scratch/portable/ternak-cli" -- list
grep -q Событие <<<"$out" || fail "a copy beside its files: $status $err $out"

finish
