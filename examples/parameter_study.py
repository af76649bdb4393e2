#!/usr/bin/env python3
"""A parameter study of the line shaft with zelm_shaft and dask.distributed.

The line shaft (14 m, 25 sections, two bearings, 15 pulleys; the driving gear is load station 1 at
600 mm, where 700 N*m come in) is calculated for every combination of

  * the base diameter of its sections (the sections step +0, +10, +20 mm around it),
  * the position of bearing 1 (from the shaft's left end) and
  * the position of bearing 2 (from the shaft's right end),

and for each variant the largest reduced stress along the shaft and the deflection under the gear
are collected. The variants are sent to the workers in chunks, so that the scheduler's overhead
per task is shared by many designs.

On one machine (a LocalCluster of one process per core):

    python3 examples/parameter_study.py --variants 100000 --out study.csv --plot study.png

On several machines with the same code: start a scheduler on one of them and a worker on each
(every machine needs python3-zelm-shaft, or the build tree on PYTHONPATH, and python3-distributed):

    dask scheduler                                   # prints tcp://HOST:8786
    dask worker tcp://HOST:8786 --nthreads 1 --nworkers auto     # on every machine
    python3 examples/parameter_study.py --scheduler tcp://HOST:8786 --variants 100000

zelm_shaft releases the GIL while it calculates, so a worker may also run several threads
(--nthreads); one process per core keeps the workers independent.
"""

from __future__ import annotations

import argparse
import itertools
import math
import os
import sys
import time
from typing import Iterable, Iterator, NamedTuple, Sequence

import zelm_shaft

SECTIONS = 25
SHAFT_LENGTH_M = 14.0
SECTION_LENGTH_M = SHAFT_LENGTH_M / SECTIONS
GEAR_LOAD = 0  # load station 1: the driving gear


class Variant(NamedTuple):
    """One design of the study: base diameter (m) and bearing positions from each end (m)."""

    diameter: float
    bearing1: float
    bearing2: float


class Outcome(NamedTuple):
    """What the study collects for a variant."""

    variant: Variant
    largest_reduced_stress_MPa: float
    gear_deflection_mm: float


def line_shaft(variant: Variant) -> zelm_shaft.Design:
    """The line shaft with the variant's diameters and bearing positions."""
    sections = [{"diameter": variant.diameter + 0.010 * (i % 3), "length": SECTION_LENGTH_M} for i in range(SECTIONS)]
    loads = []
    for i in range(15):
        x = 0.6 + 0.9 * i
        section = int(x / SECTION_LENGTH_M)
        loads.append({
            "section": section + 1,
            "distance": round(x - section * SECTION_LENGTH_M, 9),
            "force_xy": 1500.0,
            "force_xz": 500.0 if i % 2 else -500.0,
            "torque": 700.0 if i == 0 else -50.0,
        })
    supports = [
        {"section": 1, "distance": variant.bearing1, "axially_rigid": True},
        {"section": SECTIONS, "distance": round(SECTION_LENGTH_M - variant.bearing2, 9)},
    ]
    return zelm_shaft.Design(sections=sections, supports=supports, loads=loads)


GRID_SIZE = 50 * 40 * 50


def variants(count: int, spread: bool = False) -> list[Variant]:
    """`count` variants of a grid of 50 diameters x 40 x 50 bearing positions: the first ones, or
    with `spread` every (GRID_SIZE // count)-th, so that a small study covers every diameter."""
    diameters = [0.200 + 0.002 * i for i in range(50)]  # 200 to 298 mm
    bearings1 = [0.050 + 0.010 * i for i in range(40)]  # 50 to 440 mm from the left end
    bearings2 = [0.050 + 0.008 * i for i in range(50)]  # 50 to 442 mm from the right end
    grid = itertools.product(diameters, bearings1, bearings2)
    step = max(1, GRID_SIZE // count) if spread else 1
    return [Variant(*values) for values in itertools.islice(grid, 0, step * count, step)]


def evaluate(variant: Variant) -> Outcome:
    """Calculates and checks one variant."""
    result = zelm_shaft.calculate(line_shaft(variant))
    reduced = result.strength()["largest_reduced_stress_MPa"]
    xy, xz = result.deflections_mm[GEAR_LOAD]
    return Outcome(variant, reduced, math.hypot(xy, xz))


def evaluate_chunk(chunk: Sequence[Variant]) -> list[Outcome]:
    """One task of the study: a chunk of variants on one worker."""
    return [evaluate(variant) for variant in chunk]


def chunks(items: Sequence[Variant], size: int) -> Iterator[Sequence[Variant]]:
    for start in range(0, len(items), size):
        yield items[start:start + size]


def run_study(client, study: Sequence[Variant], chunk_size: int = 250) -> list[Outcome]:
    """Runs the study on the cluster the client is connected to; outcomes in the variants' order."""
    futures = client.map(evaluate_chunk, list(chunks(study, chunk_size)), pure=False)
    return [outcome for chunk in client.gather(futures) for outcome in chunk]


def frame(outcomes: Iterable[Outcome]):
    """The outcomes as a pandas DataFrame, lengths in mm (to the nanometre: the grid's metres times
    1000 are not whole millimetres in binary, 298.00000000000006 for 0.298 m)."""
    import pandas as pd

    def mm(metres: float) -> float:
        return round(metres * 1000, 6)

    return pd.DataFrame(
        [(mm(o.variant.diameter), mm(o.variant.bearing1), mm(o.variant.bearing2),
          o.largest_reduced_stress_MPa, o.gear_deflection_mm) for o in outcomes],
        columns=["diameter_mm", "bearing1_mm", "bearing2_mm", "largest_reduced_stress_MPa", "gear_deflection_mm"])


def plot(table, file: str) -> None:
    """Largest reduced stress and gear deflection over the base diameter, for the bearing positions."""
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, (stress, deflection) = plt.subplots(1, 2, figsize=(11, 4.2), constrained_layout=True)
    groups = table.groupby("diameter_mm")
    for axis, column, label in [(stress, "largest_reduced_stress_MPa", "largest reduced stress (N/mm²)"),
                                (deflection, "gear_deflection_mm", "deflection under the gear (mm)")]:
        low, mid, high = groups[column].min(), groups[column].median(), groups[column].max()
        axis.fill_between(low.index, low, high, alpha=0.25, label="range over the bearing positions")
        axis.plot(mid.index, mid, label="median")
        axis.set_xlabel("base diameter of the sections (mm)")
        axis.set_ylabel(label)
        axis.grid(True, alpha=0.3)
        axis.legend()
    figure.suptitle(f"Line shaft, {len(table)} variants")
    figure.savefig(file, dpi=110)


def main(argv: Sequence[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--variants", type=int, default=100_000, help="number of variants (at most 100000)")
    parser.add_argument("--scheduler", help="address of a running dask scheduler (else a LocalCluster)")
    parser.add_argument("--workers", type=int, default=None, help="LocalCluster workers (default: one per core)")
    parser.add_argument("--chunk", type=int, default=250, help="variants per task")
    parser.add_argument("--spread", action="store_true",
                        help="take the variants spread over the whole grid, not the first ones")
    parser.add_argument("--out", help="write the outcomes to this CSV file")
    parser.add_argument("--plot", help="draw the study into this image file")
    options = parser.parse_args(argv)

    from dask.distributed import Client, LocalCluster

    study = variants(options.variants, options.spread)
    if options.scheduler:
        client = Client(options.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    # Every worker imports this file, so that the tasks' functions and the variants' types reach
    # them by name, on other machines too.
    client.upload_file(os.path.abspath(__file__))
    try:
        started = time.perf_counter()
        outcomes = run_study(client, study, options.chunk)
        seconds = time.perf_counter() - started
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    table = frame(outcomes)
    print(f"{len(table)} variants in {seconds:.1f} s ({len(table) / seconds:.0f} designs/s)", file=sys.stderr)
    best = table.sort_values("largest_reduced_stress_MPa").iloc[0]
    print("lowest largest reduced stress:", best.to_dict(), file=sys.stderr)
    if options.out:
        table.to_csv(options.out, index=False)
    if options.plot:
        plot(table, options.plot)
    return 0


if __name__ == "__main__":
    # Run as a script, the functions would travel to the workers by value as __main__'s, and the
    # NamedTuple types with them do not survive that: run the same code as the module
    # parameter_study, which the workers import.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import parameter_study

    sys.exit(parameter_study.main())
