#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# test, then runs the concurrency tests again under ThreadSanitizer. Checks the format first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Most tests wait on timers, sockets and emulated devices more than they compute: two run per
# core.
test_jobs=$((jobs * 2))
# The second builds (ThreadSanitizer, memcheck, fuzzing) need optimised code with line tables
# for their reports, not full debug information: -O1 -g1 builds them in about two thirds of
# -O2 -g's time.
second_flags="-O1 -g1 -DNDEBUG"
# The memcheck build is the release build's optimisation too (-O3, with line tables): gcc's
# inliner shows warnings there (-Wrestrict, -Warray-bounds) that -O1 and the Debug build never
# see, and -Werror fails them.
release_flags="-O3 -g1 -DNDEBUG"
# clang's -Winconsistent-missing-override fills the fuzz build's log with the older device
# headers' overrides and hides the error a failed build shows.
fuzz_flags="-O1 -gline-tables-only -DNDEBUG -Wno-inconsistent-missing-override"
"$root/scripts/setup.sh"
# A whole run's trees take about 15 GB: a disk that fills up part-way fails a compile with
# "No space left on device" hundreds of lines into the log, so say it first.
free_gb=$(($(df -Pk "$root" | awk 'NR == 2 { print $4 }') / 1048576))
if ((free_gb < 18)); then
  echo "test: only ${free_gb} GB free under $root; a whole run needs about 15 GB" >&2
fi
# Every tracked C and C++ source as .clang-format has it, before anything is built.
"$root/scripts/check-format.sh"

# Line tables only (-g1): the sanitizers' reports keep their files and lines, and the tree is a
# fraction of full debug information's (each test program links the app's libraries whole).
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DQOR_SANITIZE=ON -DQOR_WERROR=ON -DQOR_BENCH=ON
cmake --build "$root/build/test" -j "$jobs"
# The fuzz targets, when clang with libFuzzer is there (a missing clang skips them).
clangxx=$(command -v clang++-14 || command -v clang++ || true)
clangcc=$(command -v clang-14 || command -v clang || true)
probe=$(mktemp -d)
fuzzing=0
if [[ -n "$clangxx" && -n "$clangcc" ]] &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  "$clangxx" -x c++ -fsanitize=fuzzer - -o "$probe/probe" 2>/dev/null; then
  fuzzing=1
fi
rm -rf "$probe"
targets=(fuzz_orbusb_highspeed fuzz_orbusb_at_slip fuzz_firmware_image fuzz_store_load fuzz_cloud_sync fuzz_project_xml fuzz_orbnet_packets fuzz_orbnet_splitter fuzz_nsa_tca fuzz_bitmap_load fuzz_catalogue_reply fuzz_patch_file fuzz_fixture_element fuzz_show_xml fuzz_rdm_receive fuzz_rdm_fixture fuzz_remote_scene_status fuzz_remote_show_map fuzz_wifi_at_answer fuzz_cwrapper fuzz_parvo11_config fuzz_varn_config fuzz_parvo11_net fuzz_effect_frame fuzz_wayfernlink_answer fuzz_scene_rules fuzz_artnet_dispatch fuzz_drune3_reply fuzz_older_datagram fuzz_canvas_views fuzz_patch_addressing fuzz_csa_show_load fuzz_ssa_show_map fuzz_controls fuzz_parvo7b_net fuzz_parvo10a_net fuzz_effects_file fuzz_drune3a_config fuzz_ek1 fuzz_drune5a_config fuzz_parvo8_config fuzz_drune1a_config fuzz_drune3a_net fuzz_console_config fuzz_drune3a_status fuzz_parvo9m_config fuzz_parvo7_usb_config fuzz_drune1_net fuzz_production_token fuzz_production_reply fuzz_drune2_config)
targets+=(fuzz_drune3a_usb_config)
targets+=(fuzz_drune5a_net)
targets+=(fuzz_drune4a_config)
targets+=(fuzz_nsa_show_decoder)
targets+=(fuzz_fat_tree)
targets+=(fuzz_brand_list)
targets+=(fuzz_calendar_triggers)
targets+=(fuzz_library_file)
targets+=(fuzz_intercom_reply)

# The second builds: ThreadSanitizer's programs that hold concurrency tests, each built from
# the files that hold them (tests/CMakeLists.txt); the library without sanitizers for memcheck,
# with the app and its tour, at the release build's optimisation; the fuzz targets. They run at
# the lowest priority beside the main tests, which leave most of the processor idle while they
# wait.
# A build that fails is told with the machine's room (a full disk or memory fails a compiler
# with no error of the code's own), then tried once more on two jobs.
build_once_more() {
  local dir=$1
  shift
  cmake --build "$dir" -j "$jobs" "$@" && return 0
  echo "second builds: $dir failed; room then:"
  df -h "$root" || true
  free -m || true
  cmake --build "$dir" -j 2 "$@"
}
second_builds() {
  set -euo pipefail
  cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$second_flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$second_flags" \
    -DQOR_TSAN=ON -DQOR_WERROR=ON -DQOR_BENCH=OFF
  build_once_more "$root/build/tsan" --target concurrency_tests
  cmake -S "$root" -B "$root/build/memcheck" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$release_flags" -DCMAKE_C_FLAGS_RELEASE="$release_flags" \
    -DQOR_WERROR=ON -DQOR_TESTS=OFF -DQOR_BENCH=OFF
  # Everything it installs, for the check of the installed tree (scripts/install-check.sh).
  build_once_more "$root/build/memcheck"
  if ((fuzzing)); then
    CC="$clangcc" CXX="$clangxx" cmake -S "$root" -B "$root/build/fuzz" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$fuzz_flags" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="$fuzz_flags" -DQOR_FUZZ=ON -DQOR_SANITIZE=ON -DQOR_TESTS=OFF -DQOR_BENCH=OFF \
      -DCMAKE_CXX_FLAGS=-fconstexpr-steps=100000000
    build_once_more "$root/build/fuzz" --target "$@"
  fi
}
mkdir -p "$root/build"
export root jobs second_flags release_flags fuzz_flags fuzzing clangxx clangcc
export -f build_once_more second_builds
# A process group of their own, so that they stop with the script.
setsid nice -n 19 bash -c 'second_builds "$@"' second_builds "${targets[@]}" \
  >"$root/build/second-builds.log" 2>&1 &
second_pid=$!
trap 'kill -- -"$second_pid" 2>/dev/null || true' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that fails is run once more: two timing-bound tests (a disk request count and a USB
# screen chunk) have failed once each under the full parallel run and passed alone every time.
ctest --test-dir "$root/build/test" -j "$test_jobs" --output-on-failure --timeout 300 \
  --repeat until-pass:2 | tee "$root/build/test/ctest.log"
echo "time: the build and every test took $SECONDS s"

second_failed() {
  # The failed steps with what they printed, not only the last lines of jobs still running.
  grep -n -A 30 -E '^FAILED:|^second builds:' "$root/build/second-builds.log" | head -n 300 || true
  tail -n 40 "$root/build/second-builds.log"
  df -h "$root" || true
  free -m || true
  echo "the second builds failed"
  exit 1
}
wait "$second_pid" || second_failed
echo "time: the second builds done at $SECONDS s"

# The suite as installed, from the memcheck build: a fresh prefix, the Debian packages under
# lintian, the installed app's tour with the trees out of reach, programs built against the
# installed libraries. Beside the steps below (the tour keeps its normal priority); needs root.
install_pid=""
if [[ $(id -u) -eq 0 ]]; then
  setsid "$root/scripts/install-check.sh" "$root/build/memcheck" \
    "$root/build/test/tests/support/OrbNetEmulator/orbnet-emulator" >"$root/build/install-check.log" 2>&1 &
  install_pid=$!
  trap 'kill -- -"$second_pid" 2>/dev/null || true; [[ -z $install_pid ]] || kill -- -"$install_pid" 2>/dev/null || true' EXIT
else
  echo "install: skipped, the check of the installed tree needs root (its namespaces)"
fi

# Locks, threads and the pool once more under ThreadSanitizer, and the OrbNet bus's suite.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
ctest --test-dir "$root/build/tsan" -j "$test_jobs" --output-on-failure --timeout 300 -R 'Concurrency' --no-tests=error \
  --repeat until-pass:2
# The OrbNet bus suite whole (QOR_TSAN_WHOLE_DIRS in tests/CMakeLists.txt): its devices' records,
# sockets and teardown are shared by the API, the receive thread and the pool.
ctest --test-dir "$root/build/tsan" -j "$test_jobs" --output-on-failure --timeout 300 \
  -L '^common/OrbDevices/OrbNet/Bus$' -E 'Concurrency' --no-tests=error --repeat until-pass:2
echo "time: ThreadSanitizer done at $SECONDS s"

# The C clients under valgrind's memcheck, against a library built without sanitizers:
# the clients built by gcc; any error or definite leak fails the run.
for client in qor_c_client qor_c_nsa_client qor_c_production_client; do
  program="$root/build/memcheck/$client"
  gcc -std=c11 -Wall -Werror -g -I"$root/source/Wrapper/C" "$root/tests/Wrapper/C/client/$client.c" \
    -o "$program" "$root/build/memcheck/libQorvane.so" -Wl,-rpath,"$root/build/memcheck"
  valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --log-file="$program.memcheck" "$program" "$program.xml" >/dev/null ||
    { cat "$program.memcheck"; exit 1; }
done
echo "time: memcheck done at $SECONDS s"

# The fuzz targets share a bounded time (QOR_FUZZ_TOTAL_SECONDS, 600 by default, split
# evenly; QOR_FUZZ_SECONDS sets one target's time instead),
# when clang with libFuzzer is there; a crash fails the run, a missing clang not.
if ((fuzzing)); then
  seconds=${QOR_FUZZ_SECONDS:-$(( ${QOR_FUZZ_TOTAL_SECONDS:-600} / ${#targets[@]} ))}
  # Targets run side by side, each for its own share of the time: the step's wall time is the
  # shared time divided by the runs at once (QOR_FUZZ_JOBS; a run may take 2 GiB).
  fuzz_jobs=${QOR_FUZZ_JOBS:-$(( jobs / 2 < 1 ? 1 : (jobs / 2 > 6 ? 6 : jobs / 2) ))}
  fuzz_one() {
    local target=$1
    local corpus="$root/build/fuzz/corpus/$target" log="$root/build/fuzz/$target.log"
    mkdir -p "$corpus"
    # A target starts from the seeds kept in fuzz/corpus under its name: records of a device's
    # size, which mutations from nothing do not reach in the target's time, and documents the
    # XML readers (not instrumented) would never form. The rule reader and the project reader
    # take no dictionary; the show reader takes the show's names.
    local options=(-dict="$root/fuzz/orbnet.dict")
    if [[ $target == fuzz_nsa_tca || $target == fuzz_project_xml ]]; then options=(); fi
    if [[ $target == fuzz_show_xml ]]; then options=(-dict="$root/fuzz/show_xml.dict"); fi
    # A target whose input has key names or tags of its own takes a dictionary of its own.
    if [[ -f $root/fuzz/$target.dict ]]; then options=(-dict="$root/fuzz/$target.dict"); fi
    if [[ -d $root/fuzz/corpus/${target#fuzz_} ]]; then
      cp -n "$root/fuzz/corpus/${target#fuzz_}/"* "$corpus/"
    fi
    if "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 "${options[@]}" "$corpus" >"$log" 2>&1; then
      echo "fuzz: $target for $seconds s, $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs"
    else
      echo "fuzz: $target failed:"
      tail -n 80 "$log"
      return 1
    fi
  }
  fuzz_failed=0
  running=0
  for target in "${targets[@]}"; do
    if ((running >= fuzz_jobs)); then
      wait -n || fuzz_failed=1
      running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
  done
  while ((running > 0)); do
    wait -n || fuzz_failed=1
    running=$((running - 1))
  done
  ((fuzz_failed == 0)) || { echo "fuzz: a target found a fault"; exit 1; }
else
  echo "fuzz: skipped, no clang with libFuzzer on this machine"
fi
echo "time: fuzzing done at $SECONDS s"

if [[ -n $install_pid ]]; then
  wait "$install_pid" || { cat "$root/build/install-check.log"; echo "install: the installed tree failed its check"; exit 1; }
  grep '^install:' "$root/build/install-check.log"
  install_pid=""
  echo "time: the check of the installed tree done at $SECONDS s"
fi

# The closing line: the main run's count, after the sanitizer and fuzz steps passed.
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$root/build/test/ctest.log" | tail -n 1)
skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$root/build/test/ctest.log" || true)
echo "tests: $(( ${total:-0} - skipped )) passed, 0 failed, ${skipped} skipped"
