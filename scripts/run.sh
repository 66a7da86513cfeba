#!/usr/bin/env bash
# Sets up, builds everything in release mode and runs the main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_TESTS=OFF
cmake --build "$root/build/release"
echo "run: built libQorvane.so and the benchmarks in build/release."
echo "run: the design app does not exist yet; there is nothing further to run."
