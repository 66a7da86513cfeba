#!/usr/bin/env bash
# Builds everything in release mode and starts the design app, Plendra, next to
# an emulated OrbNet device in a private network namespace (nothing reaches this
# machine's own adapters). With a display the window opens; without one a tour
# runs under Xvfb and saves a picture of each step (scripts/tour.sh, on the programs built
# here), kept in the run's folder for looking at after. Needs root for the namespace.
# `scripts/run.sh --phone` walks the tour in the phone layout at 390 x 844; `--job facade`
# walks the façade job (two areas, many fixtures on two universes, favourites, triggers, the
# show written, replayed and written again) instead of the first day's road.
set -euo pipefail
idiom=tablet
screen=1280x800
job=first
while [[ $# -gt 0 ]]; do
    case $1 in
    --phone) idiom=phone screen=390x844 ;;
    --job)
        job=${2:-}
        shift
        ;;
    --job=*) job=${1#--job=} ;;
    *)
        echo "run: unknown option $1 (use --phone and --job first|facade)" >&2
        exit 2
        ;;
    esac
    shift
done
if [[ $job != first && $job != facade ]]; then
    echo "run: unknown job \"$job\" (first or facade)" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target Plendra plendra-tour orbnet-emulator

if [[ $(id -u) -ne 0 ]]; then
    echo "run: built $build/Plendra/Plendra, but not started: the emulated device and the app"
    echo "run: run in a private network namespace, and making one (ip netns add) needs root."
    exit 2
fi

emulator="$build/tests/support/OrbNetEmulator/orbnet-emulator"
[[ -x $emulator ]] || emulator=$(find "$build" -name orbnet-emulator -type f -perm -u+x | head -1)
exec "$root/scripts/tour.sh" --app "$build/Plendra/Plendra" --tour "$build/tools/plendra-tour/plendra-tour" \
    --emulator "$emulator" --idiom "$idiom" --screen "$screen" --job "$job" --keep yes
