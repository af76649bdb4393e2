# New shaft and Edit shaft in FreeCAD, headless: from the start of the designer (zelm-shaft replay
# through the remote host, the script clicking Create or Update at once) to the shaft object in
# the document. Run by freecadcmd (scripts/bench): ZELM_SHAFT_ADDON, ZELM_SHAFT_PROGRAM,
# ZELM_BENCH_SOURCE (bench/freecad), ZELM_BENCH_DESIGN (a design for Edit shaft). Edit shaft and
# the recompute also run on the largest shaft the product builds (largest-shaft.txt: 25 sections,
# 41 features, the most the part's lists hold: locknut grooves at both ends, keyways and ring
# grooves measured from either end, cones; 2 supports, 15 load stations).

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.environ["ZELM_SHAFT_ADDON"])

import FreeCAD  # noqa: E402

import ZelmShaftHost  # noqa: E402
import ZelmShaftObject  # noqa: E402

PROGRAM = os.environ["ZELM_SHAFT_PROGRAM"]
SOURCE = os.environ["ZELM_BENCH_SOURCE"]
RUNS = 5


def timed(update, script, selection=()):
    doc = FreeCAD.ActiveDocument
    start = time.perf_counter()
    result = ZelmShaftHost.HostSession(doc, update, selection, standard=1).run(
        [PROGRAM, "replay", "--remote-host", "{fd}", os.path.join(SOURCE, script)])
    elapsed = time.perf_counter() - start
    if result.returncode != 0 or not (result.created or result.updated):
        raise RuntimeError(result.errors or result.output)
    return elapsed


def report(name, times, target):
    print("\n" + "{:<58} median {:6.3f} s  (min {:.3f}, max {:.3f})  target under {} s".format(
        name, statistics.median(times), min(times), max(times), target))


def main():
    doc = FreeCAD.newDocument("Bench")
    report("New shaft -> object, default shaft", [timed(False, "create.txt") for _ in range(RUNS)], 1)
    for name in (os.environ["ZELM_BENCH_DESIGN"], os.path.join(SOURCE, "largest-shaft.txt")):
        with open(name, encoding="utf-8") as text:
            design = text.read().strip()
        shaft = ZelmShaftObject.makeShaft(doc, design)
        doc.recompute()
        report("Edit shaft -> Update, " + os.path.basename(name),
               [timed(True, "update.txt", [shaft]) for _ in range(RUNS)], 2)
        times = []
        for _ in range(RUNS):
            shaft.Proxy.handed = None  # no shape handed over: built by zelm-shaft build
            shaft.touch()
            start = time.perf_counter()
            doc.recompute()
            times.append(time.perf_counter() - start)
        report("Recompute from the design (zelm-shaft build), " + os.path.basename(name), times, 2)

try:
    main()
finally:
    sys.stdout.flush()
    os._exit(0)
