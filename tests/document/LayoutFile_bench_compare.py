#!/usr/bin/python3
"""Saving and opening a large layout, this build against another (usually main's), in one run.

    LayoutFile_bench_compare.py BUILD/benchmarks/document_LayoutFile_bench [OTHER/benchmarks/document_LayoutFile_bench]

Each size runs in a process of its own, the two builds in turn, three rounds (LAYOUT_BENCH_ROUNDS
sets another number); every figure is the median over the rounds. Per size and build: the first
save of the process, a save, an open, the first open of a process of its own (its wall time from
start to end, and the open alone as that process measured it), and the reference of copying the
file with `cp` and `sync` as processes; then the ratios to cp+sync, twice the objects
against once, and this build against the other. The load average is printed with every round: on
a shared machine it moves the figures more than most changes do.
"""
import json
import os
import statistics
import subprocess
import sys

# Parts, walls, doors: once and twice the objects; the larger is the layout the targets speak of.
SIZES = ("5000/1000/250", "10000/2000/500")
BENCHMARKS = ("FirstSaveLayout", "SaveLayout", "OpenLayout", "FirstOpenLayout", "CopySyncLayoutFile")
ROUNDS = int(os.environ.get("LAYOUT_BENCH_ROUNDS", "3"))
# Wall-clock time by default; LAYOUT_BENCH_CLOCK=cpu_time compares the processor time, which a
# crowded machine moves less (it leaves out the waits for the disk and for a turn on a core).
CLOCK = os.environ.get("LAYOUT_BENCH_CLOCK", "real_time")


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def run(binary, size):
    """The figures of one process: milliseconds by what was measured."""
    pattern = "^(%s)/%s(/|$)" % ("|".join(BENCHMARKS), size)
    command = [binary, "--benchmark_filter=" + pattern, "--benchmark_min_time=0.01",
               "--benchmark_repetitions=3", "--benchmark_format=json"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    output = subprocess.run(command, env=env, capture_output=True, text=True, check=True).stdout
    times = {}
    for result in json.loads(output)["benchmarks"]:
        if result.get("run_type") == "iteration" and not result.get("error_occurred"):
            name = result["run_name"].split("/")[0]
            if name == "FirstOpenLayout":
                # A process of its own: its wall time, and the open's time as it measured it.
                times.setdefault(name, []).append(result["real_time"])
                times.setdefault("child open", []).append(result["open_ms"])
            elif name == "CopySyncLayoutFile":
                # Its work is done by other processes, which this one's processor time leaves out.
                times.setdefault(name, []).append(result["real_time"])
            else:
                times.setdefault(name, []).append(result[CLOCK])
    figures = {}
    # A build without the first-save benchmark saves first in its save benchmark.
    first = times.get("FirstSaveLayout") or times.get("SaveLayout")
    if first:
        figures["first save"] = first[0]
    for key, name in (("save", "SaveLayout"), ("open", "OpenLayout"), ("first open", "FirstOpenLayout"),
                      ("child open", "child open"), ("cp+sync", "CopySyncLayoutFile")):
        if name in times:
            figures[key] = statistics.median(times[name])
    return figures


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    builds = {"this": sys.argv[1]}
    if len(sys.argv) == 3:
        builds["other"] = sys.argv[2]
    rounds = {build: {size: [] for size in SIZES} for build in builds}
    for number in range(ROUNDS):
        loads = [load()]
        for size in SIZES:
            for build, binary in builds.items():
                rounds[build][size].append(run(binary, size))
        loads.append(load())
        print("round %d: load average %s before, %s after" % (number + 1, *loads), flush=True)

    def median(build, size, key):
        values = [figures[key] for figures in rounds[build][size] if key in figures]
        return statistics.median(values) if values else None

    def show(value, unit=" ms"):
        return "-" if value is None else ("%.1f%s" % (value, unit))

    keys = ("first save", "save", "open", "first open", "child open", "cp+sync")
    for size in SIZES:
        print("\n%s (parts/walls/doors), %s, medians of %d" % (size, CLOCK, ROUNDS))
        for build in builds:
            print("  %-6s" % build + "".join("  %s %s" % (key, show(median(build, size, key))) for key in keys))
        copy = median("this", size, "cp+sync")
        for key in keys[:-1]:
            value = median("this", size, key)
            line = "  %-10s x cp+sync %s" % (key, show(value / copy if value and copy else None, ""))
            if "other" in builds:
                other = median("other", size, key)
                line += "   this/other %s" % show(value / other if value and other else None, "")
            print(line)
    print("\ntwice the objects against once (this build)")
    for key in keys:
        once, twice = (median("this", size, key) for size in SIZES)
        print("  %-10s %s" % (key, show(twice / once if once and twice else None, "x")))


if __name__ == "__main__":
    main()
