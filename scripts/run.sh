#!/usr/bin/env bash
# Sets up, builds and starts the console on the demo contest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-run
exec build-run/bin/orlenza
