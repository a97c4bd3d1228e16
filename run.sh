#!/usr/bin/env bash
# Installs what is missing, builds Pelko and runs it with the given arguments:
#   ./run.sh /s         full screen on every monitor
#   ./run.sh /p WINDOW  inside the X window with that decimal id
#   ./run.sh            the settings dialog
set -euo pipefail
cd "$(dirname "$0")"
. tools/packages.sh
install_missing "${BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DPELKO_TESTS=OFF -DPELKO_BENCH=OFF >/dev/null
cmake --build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Pelko needs a display: run it from a desktop session, or set DISPLAY (for example under Xvfb)." >&2
    exit 1
fi
exec ./build/Pelko.scr "$@"
