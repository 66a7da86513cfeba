#!/usr/bin/env bash
# The suite as installed: installs a build folder into a fresh prefix (with the tour program,
# component Tour), makes its Debian packages and runs lintian on them, then, with the source
# and build trees out of reach (a private mount namespace lays an empty folder over the
# repository), runs the installed app's tours beside the emulated device (both roads, each at
# both sizes) and builds a C and a C++ program against the installed libraries through
# pkg-config and through find_package, and runs them.
#   install-check.sh BUILD_FOLDER EMULATOR_PROGRAM
# Needs root (the mount and network namespaces). scripts/test.sh calls it on build/memcheck.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
emulator=$2
work=$(mktemp -d /tmp/plendra-install.XXXXXX)
# Kept when the check failed, to tell why; removed when it passed or was stopped.
stopped=0
finish() {
    local status=$?
    if ((status != 0 && stopped == 0)); then
        echo "install: files kept in $work"
    else
        rm -rf "$work"
    fi
}
trap finish EXIT
trap 'stopped=1; exit 143' TERM INT HUP
prefix="$work/prefix"
# The folders the build installs into, below the prefix.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
libexecdir=$(sed -n 's/^CMAKE_INSTALL_LIBEXECDIR:PATH=//p' "$build/CMakeCache.txt")
echo "install: files in $work (deleted when the check passes)"

cmake --install "$build" --prefix "$prefix" >/dev/null
cmake --install "$build" --prefix "$prefix" --component Tour >/dev/null
echo "install: installed into a fresh prefix, $(find "$prefix" -type f | wc -l) files"
for library in Qorvane Tarnwick Wayfernlink WayfernlinkViews Reorderkit; do
    [[ -e $prefix/$libdir/lib$library.so.1 ]] || { echo "install: lib$library.so.1 missing"; exit 1; }
done
if find "$prefix" -name 'libQorvaneInternal*' | grep -q .; then
    echo "install: the internal library was installed"
    exit 1
fi

# The Debian packages, and lintian on them: any error fails.
(cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; exit 1; }
packages=("$work"/packages/*.deb)
echo "install: ${#packages[@]} Debian packages: $(cd "$work/packages" && echo *.deb)"
lintian --fail-on error "${packages[@]}" 2>/dev/null | tee "$work/lintian.log" || { echo "install: lintian found errors"; exit 1; }
echo "install: lintian: $(grep -c '^E:' "$work/lintian.log" || true) errors," \
    "$(grep -c '^W:' "$work/lintian.log" || true) warnings"

# What runs after the trees are gone, copied out first.
cp "$emulator" "$work/orbnet-emulator"
cp "$root/scripts/tour.sh" "$work/tour.sh"
cp -r "$root/tests/install" "$work/clients"

installed() {
    set -euo pipefail
    mount -t tmpfs -o size=1m,mode=0755 none "$root"
    [[ -z $(ls -A "$root") ]] || { echo "install: the repository is still there"; exit 1; }
    # The installed binaries reach nothing of the trees.
    for binary in "$prefix"/bin/Plendra "$prefix/$libexecdir/plendra/plendra-tour" "$prefix/$libdir"/*.so.1; do
        if ldd "$binary" | grep -E "not found|$root"; then
            echo "install: $binary needs a library it cannot find"
            exit 1
        fi
    done

    # The installed program itself starts (offscreen, in an empty namespace of its own).
    ip netns add "$ns"
    local status=0
    ip netns exec "$ns" env HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        XDG_STATE_HOME="$work/home/state" XDG_CONFIG_HOME="$work/home/config" \
        QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/Plendra" >"$work/app.log" 2>&1 || status=$?
    ip netns del "$ns"
    if ((status != 124)); then
        echo "install: the installed program ended with $status:"
        cat "$work/app.log"
        exit 1
    fi
    echo "install: the installed program starts and runs"

    # The installed app's tours beside the emulated device, all at once: the first road and the
    # façade road, each at the tablet's size and in the phone layout at the phone's.
    local runs=("first tablet 1280x800" "first phone 390x844" "facade tablet 1280x800"
        "facade phone 390x844")
    local pids=() run job idiom screen log failed=0 i
    for run in "${runs[@]}"; do
        read -r job idiom screen <<<"$run"
        "$work/tour.sh" --app "$prefix/bin/Plendra" \
            --tour "$prefix/$libexecdir/plendra/plendra-tour" --emulator "$work/orbnet-emulator" \
            --job "$job" --idiom "$idiom" --screen "$screen" >"$work/tour-$job-$idiom.log" 2>&1 &
        pids+=($!)
        # Each Xvfb takes its display before the next looks for a free one.
        sleep 3
    done
    for i in "${!runs[@]}"; do
        read -r job idiom screen <<<"${runs[$i]}"
        log="$work/tour-$job-$idiom.log"
        if ! wait "${pids[$i]}"; then
            cat "$log"
            echo "install: the installed app's $job tour at $screen failed"
            failed=1
            continue
        fi
        echo "install: the installed app's $job tour at $screen passed," \
            "$(grep -c ': ok$' "$log") steps;" \
            "$(sed -n 's/^run: the emulated device received \([0-9]*\).*/\1/p' "$log") lit frames"
    done
    ((failed == 0)) || exit 1

    # Programs built against the installed libraries, through pkg-config and find_package. Each
    # client's end is told, so a failing one never stops the check without a word.
    client() {
        local status=0
        "$@" || status=$?
        if ((status != 0)); then
            echo "install: the client $* ended with $status"
            exit 1
        fi
    }
    export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" QT_QPA_PLATFORM=offscreen
    local clients="$work/clients" rpath="-Wl,-rpath,$prefix/$libdir" c_flags cxx_flags
    read -ra c_flags <<<"$(pkg-config --cflags --libs Qorvane)"
    read -ra cxx_flags <<<"$(pkg-config --cflags --libs Qorvane Tarnwick Wayfernlink WayfernlinkViews Reorderkit)"
    gcc -std=c11 -Wall -Werror "$clients/client.c" -o "$work/client_c" "${c_flags[@]}" "$rpath"
    g++ -std=c++20 -fPIC -Wall -Werror "$clients/client.cpp" -o "$work/client_cpp" \
        "${cxx_flags[@]}" "$rpath"
    client "$work/client_c"
    client "$work/client_cpp"
    if ! { cmake -S "$clients" -B "$work/clients-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_BUILD_RPATH="$prefix/$libdir" && cmake --build "$work/clients-build"; } \
        >"$work/clients.log" 2>&1; then
        cat "$work/clients.log"
        exit 1
    fi
    client "$work/clients-build/client_c"
    client "$work/clients-build/client_cpp"
    echo "install: the C and C++ clients built through pkg-config and find_package and ran"
}
export root work prefix libdir libexecdir ns="plendra-install-$$"
export -f installed
unshare --mount --propagation private bash -c installed
echo "install: passed"
