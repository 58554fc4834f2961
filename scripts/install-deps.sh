#!/usr/bin/env bash
# Installs from Debian's archive what building ternak needs, and with --tests what its tests
# need too. Installs only what is missing, without questions.
set -euo pipefail

packages=(cmake ninja-build g++)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(googletest libgtest-dev locales)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
((${#missing[@]} == 0)) && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
