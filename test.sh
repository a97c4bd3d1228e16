#!/usr/bin/env bash
# Installs what is missing, builds Pelko with its tests and runs all of them,
# then builds and runs them again with AddressSanitizer and
# UndefinedBehaviorSanitizer. The end-to-end tests start X servers of their own.
set -euo pipefail
cd "$(dirname "$0")"
. tools/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
    cmake --build "$dir"
    (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

run_suite build -DPELKO_TESTS=ON -DPELKO_BENCH=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-sanitize -DPELKO_SANITIZE=ON -DPELKO_TESTS=ON -DPELKO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
