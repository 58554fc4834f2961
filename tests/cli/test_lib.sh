# Shared by the ternak-cli end-to-end scripts: a scratch folder, failure counting, running the
# tool. Source it after setting `cli`; run `finish` last.

scratch=$(mktemp -d)
cleanup_steps=('rm -rf "$scratch"')
trap 'for step in "${cleanup_steps[@]}"; do eval "$step"; done' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run ARGS...: ternak-cli with the reference date and format; sets status, out and err.
run() {
    "$cli" --today 2025-03-15 --date-format dd.MM.yyyy "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

# Lines ended by CR LF, as the program's files have them.
crlf() {
    printf '%s\r\n' "$@"
}

# update_folder FOLDER: a 32×20 wallpaper, settings that draw on it and no events: a folder whose
# update gives the desktop a picture.
update_folder() {
    mkdir -p "$1"
    "$(dirname "${BASH_SOURCE[0]}")/../../scripts/solid_bmp.sh" "$1/wall.bmp" 32 20
    crlf "[Настройки]" "Имя файла=$1/wall.bmp" "Размер шрифта=10" "Текст отступ справа=2" \
        "Текст отступ сверху=2" "Имя исправленной картинки=$1/out.bmp" \
        "Максимальная длинна строки=20" "Автоматичекое выполнение=0" >"$1/ternak.ini"
    crlf 'День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно' >"$1/ternak.dat"
}

# Every file under the folder with its checksum, so that a file written or changed shows. The
# empty lock file that a command which may write the files makes once holds no data.
fingerprint() {
    (cd "$1" && find . -type f ! -name ternak.lock -print0 | sort -z | xargs -0 md5sum)
}

# expect_clean_failure WHAT MESSAGE FOLDER BEFORE: the last run ended with status 1, MESSAGE alone
# on stderr and nothing on stdout, and the folder's files are as their fingerprint BEFORE was.
expect_clean_failure() {
    [[ $status == 1 ]] || fail "$1: status $status"
    [[ -z $out ]] || fail "$1: printed $out"
    [[ $err == "$2" ]] || fail "$1: said '$err', not '$2'"
    [[ $(fingerprint "$3") == "$4" ]] || fail "$1: the folder's files changed"
}

finish() {
    exit $((failures > 0))
}
