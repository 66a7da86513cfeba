#!/usr/bin/env python3
"""The speed table (docs/speed.md) from one run of the benchmarks.

Runs each benchmark program the table names once (its report in JSON), in a network
namespace of its own when run as root (the device benchmarks talk to emulators on loopback),
and writes the table between the bench-table markers of docs/speed.md with the host's load during the
run, said once: a run whose load average stayed at most 3 fills the quiet host's table, any other
the loaded host's, so the two tables stand side by side. A program not built is left out of the run and its rows say "not run"; one that
gives no figure is run again once.

  scripts/bench-table.py [--make] [--build build/release] [--debug-build build/test]
                         [--netns bench-table] [--json-dir DIR] [--dry-run] [--only NAME...]
                         [--load-note TEXT]

--make first configures the Release tree when it has none and builds the programs the table
names in both trees (nice, 5 jobs), so that one command makes the table from the source.

--load-note says what loaded the host (a parallel build on the other cores, say).

--netns names the namespace the device benchmarks run in; the benchmarks that make namespaces
of their own start their names with it too.
"""

import argparse
import datetime
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# One table for a quiet host and one for a loaded host, each between markers of its own.
def BEGIN(host):
    return f"<!-- bench-table:{host}:begin -->"


def END(host):
    return f"<!-- bench-table:{host}:end -->"


QUIET_LOAD = 3.0
# Programs that make network namespaces of their own run outside the table's.
OWN_NAMESPACES = {"Plendra_StartWindow_bench", "Plendra_Memory_bench",
                  "Qor_OrbNetForgedReplies_bench"}


def ms(us):
    return f"{us / 1000:.2f} ms"


def times(x):
    return f"{x:.2f}×"


class Run:
    """One program's benchmarks of one run, by name (the part before the first '/' too)."""

    def __init__(self, report):
        self.byName = {}
        for b in report.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            self.byName.setdefault(b["name"], b)
            self.byName.setdefault(b["name"].split("/")[0], b)
            # Without the run's settings ("iterations:200"): its arguments alone.
            self.byName.setdefault("/".join(p for p in b["name"].split("/") if ":" not in p), b)

    def __call__(self, name, counter):
        b = self.byName.get(name)
        if b is None or counter not in b:
            raise KeyError(f"{name}:{counter}")
        return float(b[counter])


def timeMs(b):
    """A benchmark's time per iteration in ms, whatever its unit."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return float(b["real_time"]) * scale


def appTickCpu(r):
    return (f"{ms(r('BM_AppTickToFourDevices', 'tick_cpu_us'))} "
            f"(sends {ms(r('BM_AppTickToFourDevices', 'sends_cpu_us'))}, "
            f"effects {ms(r('BM_AppTickToFourDevices', 'effects_cpu_us'))}, "
            f"canvas {ms(r('BM_AppTickToFourDevices', 'canvas_cpu_us'))}); "
            f"{times(r('BM_AppTickToFourDevices', 'tick_over_bare_sends'))} the bare sends")


def appTickLate(r):
    name = "BM_AppTickToFourDevices"
    return (f"{ms(r(name, 'send_late_us_p99'))}, "
            f"{times(r(name, 'send_late_over_bare_p99'))} the one-thread sendmmsg floor's "
            f"{ms(r(name, 'bare_send_late_us_p99'))}")


def appTickGso(r):
    name = "BM_AppTickToFourDevices"
    return (f"{ms(r(name, 'send_late_us_p99'))}, {times(r(name, 'send_p99_over_gso'))} the "
            f"GSO floor's {ms(r(name, 'gso_send_late_us_p99'))} on "
            f"{r(name, 'gso_threads'):.0f} threads")


def effectFrame(cells):
    def read(r):
        name = f"BM_EffectFrameAgainstOneLockFloor/{cells}/1"
        return (f"{r(name, 'frame_ms'):.2f} ms, "
                f"{times(r(name, 'effects_over_one_lock_floor'))} the one-lock floor "
                f"({r(name, 'one_lock_floor_ms'):.3f} ms), "
                f"{r(name, 'layers_computed'):.0f} layers computed")
    return read


def effectGrowth(r):
    name = "BM_EffectGrowth4x"
    return (f"{times(r(name, 'effects_growth_4x'))} ({r(name, 'frame_40120_ms'):.2f} ms against "
            f"4 × {r(name, 'frame_10030_ms'):.2f} ms)")


def firstFrame(r):
    name = "BM_FirstFrameFromTap"
    return (f"{r(name, 'first_frame_ms'):.1f} ms, {times(r(name, 'first_frame_over_tick'))} "
            f"the tick")


def tickOverFloors(r):
    name = "BM_AppTickToFourDevices"
    return (f"{times(r(name, 'tick_over_floors'))} the floors' "
            f"{ms(r(name, 'floors_cpu_us'))} (GSO sends {ms(r(name, 'gso_sends_cpu_us'))}, "
            f"their frames made and enciphered in {ms(r(name, 'gso_making_cpu_us'))} of it, "
            f"one-lock bytes {ms(r(name, 'effects_floor_cpu_us'))}, cells' pixels "
            f"{ms(r(name, 'canvas_floor_cpu_us'))}), {r(name, 'layers_computed'):.0f} layers")


def planDrag(r):
    name = "BM_PlanDragAgainstFloor"
    equal = "" if r(name, "equal_to_full_repaint") == 1 else ", NOT equal to a full repaint"
    return (f"{r(name, 'drag_image_ms'):.2f} ms, {times(r(name, 'plan_drag_over_floor'))} the "
            f"floor ({r(name, 'drag_floor_ms'):.3f} ms){equal}")


def firstSave(r):
    return (f"{timeMs(r.byName['BM_FirstSave']):.1f} ms, "
            f"{times(r('BM_FirstSave', 'vs_prepared_inserts'))} prepared inserts in one "
            f"transaction ({r('BM_FirstSave', 'prepared_inserts_ms'):.1f} ms); "
            f"{times(r('BM_FirstSave', 'vs_sqlite3'))} the sqlite3 command")


def openAll(r):
    return f"{timeMs(r.byName['BM_OpenEveryRelationship']):.1f} ms"


def layerOnMatrices(r):
    return (f"{r('BM_BasicLayerOnTenMatrices', 'main_ms'):.1f} ms, "
            f"{times(r('BM_BasicLayerOnTenMatrices', 'vs_floor'))} the rows written in one "
            f"transaction ({r('BM_BasicLayerOnTenMatrices', 'floor_ms'):.1f} ms)")


def writeAll(r):
    return (f"{r('writeAllOfTenScenes', 'write_all_ms'):.0f} ms, "
            f"{times(r('writeAllOfTenScenes', 'write_all_over_bare'))} the bare writes")


def canvasPaint(r):
    name = "BM_FiftyNineMatricesAgainstTheFloor"
    return (f"{ms(r(name, 'canvas_us'))}, {times(r(name, 'canvas_over_cells_floor'))} the "
            f"cells-only floor ({ms(r(name, 'cells_floor_us'))})")


def startWindow(r):
    name = "BM_StartToFirstWindow"
    return (f"{r(name, 'with_ms'):.0f} ms against {r(name, 'without_ms'):.0f} ms, "
            f"{times(r(name, 'with_over_without'))}")


def memory(r):
    name = "BM_ResidentSetPerStep"
    return f"{r(name, 'project_list_MB'):.1f} MB, {r(name, 'playing_MB'):.1f} MB"


def dmxTick(r):
    name = "tickAppAgainstLibrary"
    return (f"{times(r(name, 'app_over_library'))} by buffers, "
            f"{times(r(name, 'values_over_library'))} by values "
            f"(the library's {r(name, 'library_tick_cpu_us'):.0f} µs)")


def druneTick(r):
    return (f"{times(r('tickCost', 'models_over_per_call_floor'))}, the floor "
            f"{r('tickCost', 'per_call_floor_us_per_tick'):.0f} µs a tick; "
            f"{times(r('tickCost', 'models_over_floor'))} the batch's floor")


def druneBatched(r):
    return (f"{times(r('tickCost', 'batched_over_floor'))}, the floor "
            f"{r('tickCost', 'floor_us_per_tick'):.0f} µs a tick")


def parvoTick(r):
    return (f"{times(r('tickCost', 'models_over_floor'))}, the floor "
            f"{r('tickCost', 'floor_us_per_tick'):.0f} µs a tick")


def portPolling(r):
    return f"{r('HundredReaders', 'usb_reads_per_s'):.0f} a second"


def productionToken(r):
    return times(r("BM_TokenCheck", "vs_nettle"))


def crypto(r):
    return (f"{times(r('Aes128Cbc/1048576', 'vs_openssl'))} / "
            f"{times(r('P256Ecdh', 'vs_openssl'))}")


def forgedDiscovery(r):
    return f"{r('BM_DiscoveryUnderForgedReplies', 'discovery_ms'):.0f} ms"


def forgedMemory(r):
    return f"{r('BM_MemoryOverFlood', 'rss_growth_mb'):.1f} MB"


def cloudAnswers(r):
    ours, raw = r("CloudAnswers", "stall_ms"), r("RawAnswersBaseline", "stall_ms")
    return f"{ours:.2f} ms, {times(ours / raw)} the raw hand-over ({raw:.3f} ms)"


# (program, cores or None, build, figure, goal, how the figure reads from the run)
ROWS = [
    ("Plendra_AppTick_bench", "0-2", "release", "CPU a tick, 59 matrices to four devices, 3 cores",
     "5 ms", appTickCpu),
    ("Plendra_AppTick_bench", "0-2", "release", "the tick's sends after the mark, p99, 3 cores",
     "1.3× the bare sends", appTickLate),
    ("Plendra_AppTick_bench", "0-2", "release",
     "the tick's sends after the mark, p99, against the GSO floor on the program's send threads, 3 cores",
     "1.3×", appTickGso),
    ("Plendra_AppTick_bench", "0-2", "release",
     "CPU a tick with four showing layers, against its floors, 3 cores", "2×", tickOverFloors),
    ("Plendra_AppTick_bench", "0-7", "release", "the tick's sends after the mark, p99, 8 cores",
     "1.3× the bare sends", appTickLate),
    ("Plendra_AppTick_bench", "0-7", "release",
     "the tick's sends after the mark, p99, against the GSO floor on the program's send threads, 8 cores",
     "1.3×", appTickGso),
    ("Plendra_EffectFrame_bench", None, "release",
     "10,030 cells, four showing layers, steady frame, against its bytes written with one lock a universe",
     "20×", effectFrame(10030)),
    ("Plendra_EffectFrame_bench", None, "release",
     "40,120 cells, four showing layers, steady frame, against its bytes written with one lock a universe",
     "20×", effectFrame(40120)),
    ("Plendra_EffectFrame_bench", None, "release",
     "four showing layers, the frame at 40,120 cells over 4 × the frame at 10,030", "1.25×",
     effectGrowth),
    ("Plendra_EffectFrame_bench", None, "release",
     "a tapped 10,030-cell scene's first frame from the tap, its engine built, over a 40 ms tick",
     "1×", firstFrame),
    ("Plendra_CanvasPaint_bench", None, "release", "the 59-matrix canvas image, against only the cells' pixels written into the kept image",
     "1.5×", canvasPaint),
    ("Plendra_CanvasPaint_bench", None, "release",
     "the 1,000-fixture plan at 1920 × 1080, 100 fixtures dragged a point an image (median), against copying pre-rendered images of them",
     "1.5×", planDrag),
    ("Plendra_StartWindow_bench", None, "release",
     "the first window with a network, against without one", "1.3×", startWindow),
    ("Plendra_Memory_bench", None, "release",
     "resident set on the project list, and playing the 59 matrices", "110 MB, 134 MB", memory),
    ("Plendra_Store_bench", None, "release", "first save, 15,000 rows", "40 ms", firstSave),
    ("Plendra_Store_bench", None, "release", "open, every relationship, close", "60 ms",
     openAll),
    ("Plendra_LayerOnMatrices_bench", None, "release",
     "main thread, a Basic layer on ten 7 × 4 matrices while a scene plays", "50 ms",
     layerOnMatrices),
    ("Plendra_WriteAll_bench", None, "release", "Write All, 10 scenes, against bare writes of bytes the card lacks",
     "1.5×", writeAll),
    ("Wayfernlink_CloudAnswers_bench", None, "release",
     "main thread's longest stall, a 100,000-record listing and a 32 MiB download, against the raw hand-over",
     "16 ms", cloudAnswers),
    ("Qorvane_DmxTick_bench", None, "release", "the app's DMX tick against the library's own",
     "1.5×", dmxTick),
    ("Qor_DruneDmx_bench", None, "release",
     "32 devices at 25 fps, each universe on its own call, against encrypt and one sendto a datagram",
     "1.5×", druneTick),
    ("Qor_DruneDmx_bench", None, "release",
     "32 devices at 25 fps, batched as the app sends, against encrypt and one sendmmsg of a cut message a device",
     "1.5×", druneBatched),
    ("Qor_Parvo7B10ADmx_bench", None, "release",
     "32 devices at 25 fps, against encrypt and one sendmmsg of a cut message a device", "—", parvoTick),
    ("Qor_PortPolling_bench", None, "release", "USB reads, 100 `readPort` callers", "≤ 100 a second",
     portPolling),
    ("Qor_ProductionToken_bench", None, "release", "hash and token check of 512 KiB, against nettle",
     "—", productionToken),
    ("Qor_Crypto_bench", None, "release", "AES-CBC 1 MiB / P-256 agreement, against OpenSSL", "—",
     crypto),
    ("Qor_OrbNetForgedReplies_bench", None, "debug",
     "device listed under 250 forged replies a second (Debug ASan)", "2 s", forgedDiscovery),
    ("Qor_OrbNetForgedReplies_bench", None, "debug",
     "peak memory growth, 10,000 datagrams a second (Debug ASan)", "flat within 16 MB",
     forgedMemory),
]


def loadAverage():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def runProgram(path, cores, netns, environment):
    # The report goes to a file of its own: some programs log on standard output.
    with tempfile.TemporaryDirectory(prefix="bench-table-") as folder:
        out = os.path.join(folder, "report.json")
        command = [path, f"--benchmark_out={out}", "--benchmark_out_format=json"]
        if cores:
            command = ["taskset", "-c", cores] + command
        if netns:
            command = ["ip", "netns", "exec", netns] + command
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=ROOT,
                       check=False, env=environment)
        try:
            with open(out, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, json.JSONDecodeError):
            return {"benchmarks": []}


def makeNamespace(name):
    if os.geteuid() != 0:
        return None
    subprocess.run(["ip", "netns", "add", name], check=True)
    subprocess.run(["ip", "netns", "exec", name, "ip", "link", "set", "lo", "up"], check=True)
    return name


def commit():
    done = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    return done.stdout.decode().strip() or "unknown"


def table(runs, loads, started, load_note):
    low, high = min(loads), max(loads)
    host = "quiet" if high <= QUIET_LOAD else "loaded"
    lines = [
        BEGIN(host),
        f"  One run of the benchmarks at {commit()} on {started:%Y-%m-%d %H:%M} UTC "
        f"(`scripts/bench-table.py`), on a {host} host: load average {low:.1f}–{high:.1f} "
        f"on {os.cpu_count()} cores" + (f", {load_note}." if load_note else "."),
        "",
        "  | benchmark | figure | goal | measured |",
        "  |---|---|---|---|",
    ]
    for program, cores, build, figure, goal, read in ROWS:
        run = runs.get((program, cores, build))
        if run is None:
            value = "not run"
        else:
            try:
                value = read(run)
            except (KeyError, ZeroDivisionError):
                value = "no figure"
        lines.append(f"  | `{program}` | {figure} | {goal} | {value} |")
    lines.append("  " + END(host))
    return host, "\n".join(lines)


def writeReadme(host, text):
    path = os.path.join(ROOT, "docs", "speed.md")
    with open(path, encoding="utf-8") as f:
        readme = f.read()
    first = readme.find(BEGIN(host))
    last = readme.find(END(host))
    if first < 0 or last < first:
        sys.exit(f"docs/speed.md has no bench-table markers for a {host} host")
    with open(path, "w", encoding="utf-8") as f:
        f.write(readme[:first] + text + readme[last + len(END(host)):])


def makePrograms(options):
    release = os.path.join(ROOT, options.build)
    if not os.path.exists(os.path.join(release, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", release, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DQOR_BENCH=ON", "-DQOR_TESTS=ON"],
                       check=True)
    for build, folder in (("release", options.build), ("debug", options.debug_build)):
        targets = sorted({program for program, _, b, *_ in ROWS if b == build and
                          (not options.only or program in options.only)})
        if targets and os.path.exists(os.path.join(ROOT, folder, "CMakeCache.txt")):
            subprocess.run(["nice", "cmake", "--build", os.path.join(ROOT, folder), "-j", "5",
                            "--target"] + targets, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--debug-build", default="build/test")
    parser.add_argument("--netns", default="bench-table")
    parser.add_argument("--json-dir")
    parser.add_argument("--load-note", help="what loaded the host, said after its load")
    parser.add_argument("--dry-run", action="store_true", help="print the table only")
    parser.add_argument("--make", action="store_true",
                        help="build the programs the table names first")
    parser.add_argument("--only", nargs="*", help="run only these programs")
    options = parser.parse_args()
    if options.make:
        makePrograms(options)

    started = datetime.datetime.now(datetime.timezone.utc)
    loads = [loadAverage()]
    namespace = makeNamespace(options.netns)
    # The programs that make namespaces name theirs after the table's.
    environment = dict(os.environ, BENCH_NETNS_PREFIX=options.netns)
    runs = {}
    try:
        for program, cores, build, *_ in ROWS:
            key = (program, cores, build)
            if key in runs or (options.only and program not in options.only):
                continue
            folder = options.build if build == "release" else options.debug_build
            path = os.path.join(ROOT, folder, "bench", program)
            if not os.access(path, os.X_OK):
                continue
            print(f"running {program}" + (f" on cores {cores}" if cores else ""), file=sys.stderr)
            netns = None if program in OWN_NAMESPACES else namespace
            report = runProgram(path, cores, netns, environment)
            if not Run(report).byName:
                # A device emulator that did not come up in time fails the whole program:
                # it is run again once.
                print(f"  no figure from {program}: running it again", file=sys.stderr)
                report = runProgram(path, cores, netns, environment)
            loads.append(loadAverage())
            if options.json_dir:
                os.makedirs(options.json_dir, exist_ok=True)
                name = program + (f"-cores{cores}" if cores else "") + ".json"
                with open(os.path.join(options.json_dir, name), "w") as f:
                    json.dump(report, f, indent=1)
            runs[key] = Run(report)
    finally:
        if namespace:
            subprocess.run(["ip", "netns", "delete", namespace], check=False)
    host, text = table(runs, loads, started, options.load_note)
    print(text)
    if not options.dry_run:
        writeReadme(host, text)


if __name__ == "__main__":
    main()
