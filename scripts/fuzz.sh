#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each of them
# for a bounded time, all at once: scripts/fuzz.sh [seconds per target, 30].
# `scripts/fuzz.sh smoke` runs each for a fixed number of inputs from a fixed
# seed instead (about 30 s here), so that the same tree always gives the same
# run: what CI uses.
# Exits non-zero when any target finds a crash, a leak or a hang; the input
# that did it is kept in build-fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-30}
smoke=0
if [ "$seconds" = smoke ]; then
    smoke=1
    seconds=120
fi
declare -A smokeRuns=([fuzz_split]=150000 [fuzz_ini]=150000 [fuzz_writeback]=300000 [fuzz_contest]=800)
bash scripts/setup.sh clang libclang-rt-14-dev
start=$SECONDS

cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DORLENZA_FUZZERS=ON \
    -DORLENZA_BENCHMARKS=OFF
cmake --build build-fuzz --target orlenza_fuzzers

targets=(fuzz_split fuzz_ini fuzz_writeback fuzz_contest)

# The fuzzers' scratch folders: in memory where possible, since the program
# flushes every save to the disk.
parent=/dev/shm
[ -d "$parent" ] && [ -w "$parent" ] || parent="$root/build-fuzz"
scratch=$(mktemp -d "$parent/orlenza-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export ORLENZA_FUZZ_TMP="$scratch"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"

pids=()
for t in "${targets[@]}"; do
    # New inputs go to the first folder (build-fuzz/, not committed); the
    # committed seeds in fuzz/corpus/ are only read.
    # A smoke run starts from the committed seeds alone, into a fresh folder.
    out="build-fuzz/corpus/$t"
    [ $smoke -eq 1 ] && out="$scratch/corpus-$t"
    mkdir -p "$out" "build-fuzz/artifacts/$t"
    timeout --kill-after=30 $((seconds + 120)) \
        "build-fuzz/fuzz/$t" $(if [ $smoke -eq 1 ]; then echo "-seed=1 -runs=${smokeRuns[$t]}"; \
            else echo "-max_total_time=$seconds"; fi) -timeout=20 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/artifacts/$t/" \
        "$out" "fuzz/corpus/$t" > "build-fuzz/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$t.log" | grep -o '[0-9]*$' || true)
    if [ "$status" -eq 0 ]; then
        echo "fuzz.sh: $t: ${runs:-?} runs, no finding"
    else
        failed=1
        echo "fuzz.sh: $t FAILED (exit $status), log build-fuzz/$t.log:"
        grep -v -e '^#[0-9]' -e 'imageio' -e '^libpng' "build-fuzz/$t.log" | tail -60
        ls -1 "build-fuzz/artifacts/$t/" 2>/dev/null | sed "s|^|    build-fuzz/artifacts/$t/|"
    fi
done
echo "fuzz.sh: $((SECONDS - start)) s"
exit $failed
