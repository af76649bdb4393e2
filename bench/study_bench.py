#!/usr/bin/env python3
"""Designs per second for parameter studies: `zelm-shaft batch` on 1 and 2 threads, the Python
module in a loop, and examples/parameter_study.py's functions on a LocalCluster of 2 workers, for
the line shaft and the gearbox shaft. Run from scripts/bench (Release build), or:

    PYTHONPATH=build/release/python python3 bench/study_bench.py build/release/app/zelm-shaft
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import zelm_shaft

ROOT = Path(__file__).resolve().parent.parent
DESIGNS = ROOT / "tests" / "cli" / "golden" / "calc"
sys.path.insert(0, str(ROOT / "examples"))


def best_of(runs, work):
    """The best of several runs of work() in seconds: the least disturbed by other load."""
    times = []
    for _ in range(runs):
        started = time.perf_counter()
        work()
        times.append(time.perf_counter() - started)
    return min(times)


def chunked(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)]


def calculate_texts(texts):
    """Dask task: calculate each design text (the module's loop on a worker)."""
    return [zelm_shaft.calculate(zelm_shaft.Design(text)).length_mm for text in texts]


def main():
    cli = sys.argv[1]
    count = int(os.environ.get("ZELM_STUDY_DESIGNS", "2000"))
    rows = []
    from dask.distributed import Client, LocalCluster

    with tempfile.TemporaryDirectory() as folder, \
            LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        for name in ["line-shaft.txt", "gearbox-shaft.txt"]:
            text = (DESIGNS / name).read_text().strip()
            n = count if name.startswith("line") else count * 5
            source = Path(folder) / "designs.txt"
            source.write_text((text + "\n") * n)
            for jobs in (1, 2):
                seconds = best_of(3, lambda: subprocess.run(
                    [cli, "batch", str(source), "--jobs", str(jobs), "--out", str(Path(folder) / "out.jsonl")],
                    check=True))
                rows.append((name, f"batch --jobs {jobs}", n / seconds))
            design = zelm_shaft.Design(text)
            seconds = best_of(3, lambda: [zelm_shaft.calculate(design) for _ in range(n)])
            rows.append((name, "module loop (calculate)", n / seconds))
            per_call = []
            for _ in range(200):
                started = time.perf_counter()
                zelm_shaft.calculate(design)
                per_call.append(time.perf_counter() - started)
            rows.append((name, "module: median time per calculate (µs)", statistics.median(per_call) * 1e6))
            tasks = chunked([text] * n, max(1, n // 20))
            client.gather(client.map(calculate_texts, tasks[:2], pure=False))  # warm the workers
            seconds = best_of(3, lambda: client.gather(client.map(calculate_texts, tasks, pure=False)))
            rows.append((name, "Dask, 2 workers, 20 chunks", n / seconds))
    width = max(len(r[1]) for r in rows)
    for name, what, value in rows:
        print(f"{name:20} {what:{width}} {value:10.0f}")
    print(json.dumps([{"design": r[0], "what": r[1], "value": r[2]} for r in rows]), file=sys.stderr)


if __name__ == "__main__":
    main()
