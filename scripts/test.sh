#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# test, then runs the concurrency tests again under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"

cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQOR_SANITIZE=ON -DQOR_WERROR=ON -DQOR_BENCH=ON
cmake --build "$root/build/test" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build/test" -j "$jobs" --output-on-failure --timeout 300

# Locks, threads and the pool once more under ThreadSanitizer.
cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQOR_TSAN=ON -DQOR_WERROR=ON -DQOR_BENCH=OFF
cmake --build "$root/build/tsan" -j "$jobs" --target test_common test_unix
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
ctest --test-dir "$root/build/tsan" -j "$jobs" --output-on-failure --timeout 300 -R 'Concurrency' --no-tests=error
