# Installs the Debian packages named in "$@" that are not installed yet.
# Sourced by run.sh and test.sh.
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# What building Pelko needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qtbase5-dev libqt5x11extras5-dev libxcb1-dev
                fonts-dejavu-core)

# What the tests need besides: X servers and input for the end-to-end tests,
# the benchmark library, and the Windows cross tools with wine.
TEST_PACKAGES=(xvfb xauth xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xdotool
               qtbase5-private-dev libbenchmark-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64)
