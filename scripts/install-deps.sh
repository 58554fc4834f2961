#!/usr/bin/env bash
# Installs from Debian's archive what building and running ternak needs; with --tests what its
# tests need too, with --bench what the benchmarks need, with --package what the Debian package
# needs. Installs only what is missing, without
# questions.
set -euo pipefail

# Qt's own Russian texts (standard buttons and dialogs) come with its translations.
packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libx11-dev libglib2.0-dev
    fonts-dejavu-core)
packages+=(pkg-config libical-dev) # ternak-cli's import and export read and write iCalendar
# Calendar servers: HTTP through libcurl, their replies read with expat.
packages+=(libcurl4-openssl-dev libexpat1-dev)
packages+=(libsecret-1-dev) # the sync's password in the system's keyring
# The Linux painter: fonts found through fontconfig, shaped by HarfBuzz, drawn by FreeType.
packages+=(libfreetype-dev libharfbuzz-dev libfontconfig-dev)
# The wallpaper's formats besides BMP: the headers of the libraries that are loaded when a picture
# needs them.
packages+=(libjpeg62-turbo-dev libpng-dev libgif-dev libtiff-dev libwebp-dev libavif-dev
    libheif-dev librsvg2-dev)
case "${1:-}" in
--tests)
    # The desktops' settings schemas, for the tests of the installers that write them.
    packages+=(googletest libgtest-dev locales xvfb trayer xdotool x11-utils dbus-daemon
        gsettings-desktop-schemas cinnamon-desktop-data mate-desktop-common)
    # dconf, which those desktops keep their settings in, run on the tests' own session bus.
    packages+=(dconf-service dconf-gsettings-backend)
    packages+=(pcmanfm-qt) # LXQt's desktop, run on Xvfb for the test of its stored settings
    packages+=(openbox) # a window manager for the window driven from the keyboard
    # gio launches the autostart entry as a desktop would; setpriv runs the tests of other users.
    packages+=(libglib2.0-bin util-linux)
    packages+=(tzdata) # a time zone with daylight saving, for the local time of an instant
    # The Windows build of the core and Wine to run its tests.
    packages+=(g++-mingw-w64-x86-64-posix wine64)
    packages+=(wixl msitools) # the Windows installer's builder and its table editor
    # The Windows program's icon, drawn from its SVG; Wine's own fonts for its windows' tests.
    packages+=(librsvg2-bin icoutils fonts-wine)
    packages+=(clang libclang-rt-14-dev) # the fuzz targets: Clang and its libFuzzer runtime
    packages+=(dpkg-dev file)            # the Debian package's dependencies, found by CPack
    packages+=(python3-icalendar) # a reader of exported calendars besides libical
    # Two CalDAV servers the sync's client is tried against, each run on a port of its own.
    packages+=(radicale xandikos)
    # A real Secret Service for the keyring's tests, on the tests' own session bus.
    packages+=(gnome-keyring)
    packages+=(openssl) # a self-signed certificate for the HTTPS client's test server
    # The decoders' test pictures, made at test time by the formats' own tools.
    packages+=(imagemagick webp libavif-bin libheif-examples)
    ;;
--package) packages+=(dpkg-dev file) ;;
--bench)
    # djpeg: the JPEG yardstick; GNU time: the peak memory
    packages+=(libbenchmark-dev imagemagick libjpeg-turbo-progs time)
    ;;
esac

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
