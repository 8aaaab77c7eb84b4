#!/usr/bin/env bash
# Builds the whole project with GCC's address and undefined-behaviour
# sanitizers in build-asan/ and runs every test there. Any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
start=$SECONDS

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Leaks are checked; the suppressions name only third-party libraries
# (fontconfig, Qt's own caches), never the program's code.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake -S . -B build-asan -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DORLENZA_BENCHMARKS=OFF \
    -DORLENZA_FUZZERS=OFF
# The build runs the (sanitized) picture generator, so the options above
# apply to it too.
cmake --build build-asan
cd build-asan
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
echo "sanitize.sh: $((SECONDS - start)) s, ctest exit $status"
exit $status
