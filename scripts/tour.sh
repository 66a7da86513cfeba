#!/usr/bin/env bash
# Starts the design app next to an emulated OrbNet device (a Varn 1A) in a private network
# namespace: with a display its window opens, without one the tour program walks a road
# under Xvfb and saves a picture of each step. scripts/run.sh calls it on the programs it
# built; scripts/install-check.sh on the installed ones, with the build tree out of reach.
#   tour.sh --app PROGRAM --tour PROGRAM --emulator PROGRAM [--idiom tablet|phone]
#           [--screen WxH] [--job first|facade] [--keep yes|no]
# Needs root for the namespace. Ends with the tour's status. Its files (pictures, the device's
# drives, the secrets) go at the end unless --keep yes or the tour failed, when it says where.
set -euo pipefail
idiom=tablet
screen=1280x800
job=first
keep=no
app="" tour="" emulator=""
while [[ $# -gt 0 ]]; do
    case $1 in
    --app) app=$2 ;;
    --tour) tour=$2 ;;
    --emulator) emulator=$2 ;;
    --idiom) idiom=$2 ;;
    --screen) screen=$2 ;;
    --job) job=$2 ;;
    --keep) keep=$2 ;;
    *)
        echo "tour: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
for program in "$app" "$tour" "$emulator"; do
    [[ -x $program ]] || { echo "tour: no program \"$program\"" >&2; exit 2; }
done

run=$(mktemp -d /tmp/plendra-run.XXXXXX)
chmod 700 "$run"
ns="plendra-run-$$"
pids=()
stopped=0
cleanup() {
    local status=$?
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    ip netns del "$ns" 2>/dev/null || true
    # A failed run's files are what tells why; a passed or stopped one's are litter in /tmp.
    if [[ $keep == yes ]] || ((status != 0 && stopped == 0)); then
        echo "run: files kept in $run" >&2
    else
        rm -rf "$run"
    fi
}
trap cleanup EXIT
trap 'stopped=1; exit 143' TERM INT HUP

# The namespace: loopback and a veth pair, the app at .1, the device at .5.
ip netns add "$ns"
ip -n "$ns" link set lo up
ip -n "$ns" link add va type veth peer name vb
ip -n "$ns" addr add 10.77.0.1/24 dev va
ip -n "$ns" addr add 10.77.0.5/24 dev va
ip -n "$ns" link set va up
ip -n "$ns" link set vb up
ip -n "$ns" route add default dev va

# Secrets made for this run only, readable by the owner alone.
hex() { od -An -tx1 -v -N "$1" /dev/urandom | tr -d ' \n'; }
secrets="$run/secrets"
ecc=$(hex 32)
ecc="$(printf '%02x' $((0x${ecc:0:2} & 0x7f)))${ecc:2}"
iv=$(hex 16)
aes=$(hex 32)
umask 077
{
    echo "# made by scripts/run.sh for one run"
    echo "login_key_prefix = $(hex 15)"
    echo "orbnet_emulator.ecc_private = $ecc"
    echo "orbnet_emulator.link_iv = $iv"
    echo "orbnet_emulator.aes_key = $aes"
} >"$secrets"

# The device's drives: a flash disk and an SD card, where Write All puts the show.
truncate -s 16M "$run/flash.img" && mkfs.fat -F 16 -S 512 "$run/flash.img" >/dev/null
truncate -s 32M "$run/sd.img" && mkfs.fat -F 16 -S 512 "$run/sd.img" >/dev/null

# A Varn 1A: reached on its record's port with the login "software".
ip netns exec "$ns" "$emulator" --address 10.77.0.5 --family Varn__1A --cipher ecc-aes128 \
    --login software --tcp-port 2431 --firmware 200 \
    --broadcast 255.255.255.255 --broadcast 10.77.0.255 --peer-net 10.77.0.0/24 \
    --secrets "$secrets" --serial 470005 --disk-image "$run/flash.img,$run/sd.img" \
    --record "$run/emulator.record" --time-limit 900 >"$run/emulator.out" 2>"$run/emulator.err" &
pids+=($!)
for _ in $(seq 50); do
    grep -q '^ready' "$run/emulator.out" 2>/dev/null && break
    sleep 0.1
done
if ! grep -q '^ready' "$run/emulator.out"; then
    echo "run: the emulated device did not start:"; cat "$run/emulator.err"; exit 1
fi
# The app's link settings hold the device's public key and the link keys.
key=$(sed -n 's/.*public-key=\([0-9a-f]*\).*/\1/p' "$run/emulator.out")
{
    [[ -n $key ]] && echo "varn1a.ecc_qf = $key"
    echo "varn1a.link_iv = $iv"
} >>"$secrets"

# Empty documents, settings and state: a first start.
mkdir -p "$run/home" "$run/data" "$run/state" "$run/config"
appenv=(env HOME="$run/home" XDG_DATA_HOME="$run/data" XDG_STATE_HOME="$run/state"
    XDG_CONFIG_HOME="$run/config" QOR_SECRETS_FILE="$secrets" PLENDRA_IDIOM="$idiom")

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    echo "run: Plendra starts; close its window to end. Files in $run"
    ip netns exec "$ns" "${appenv[@]}" DISPLAY="${DISPLAY:-}" WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" \
        XAUTHORITY="${XAUTHORITY:-}" "$app" &
    pids+=($!)
    wait "${pids[-1]}" || true
    exit 0
fi

shots="$run/screenshots"
echo "run: no display: the tour runs under Xvfb and saves its pictures in $shots"
status=0
# In the foreground, its lines shown as they come and kept for the summary below.
ip netns exec "$ns" "${appenv[@]}" PLENDRA_ROAD_RECORD="$run/emulator.record" \
    PLENDRA_ROAD_CARD="$run/sd.img" PLENDRA_ROAD_JOB="$job" xvfb-run -a -s "-screen 0 ${screen}x24" \
    "$tour" "$shots" > >(tee "$run/tour.log") || status=$?
sleep 0.2
ls -1 "$shots" 2>/dev/null | sed 's/^/run:   /'
# What the device itself saw: live frames with a lit channel, and the show on its card.
lit=$(grep '^dmx op=25 .*decrypted=1' "$run/emulator.record" 2>/dev/null |
    grep -c ' data=[0-9a-f]*[1-9a-f]' || true)
echo "run: the emulated device received $lit DMX frames with a lit channel"
grep '^road: info \(show\|scene\|card\)' "$run/tour.log" | sed 's/^road: info /run:   written /' || true
if [[ $keep == yes ]]; then
    echo "run: the tour ended with $status; pictures in $shots"
else
    echo "run: the tour ended with $status"
fi
exit "$status"
