#!/usr/bin/env bash
# wine_cli.sh ARGS: ternak-cli.exe ($TERNAK_EXE) under Wine ($TERNAK_WINE), standing in for
# ternak-cli in the scripts written for Linux: its output lines end as on Linux.
set -o pipefail
"$TERNAK_WINE" "$TERNAK_EXE" "$@" 2> >(tr -d '\r' >&2) | tr -d '\r'
