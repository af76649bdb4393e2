#!/usr/bin/env python3
"""Random valid designs built to STEP and STL by zelm-shaft, read back with FreeCAD.

A seeded generator makes designs of 1 to 25 sections with every section type, by the rules the
designer applies to their fields, with edge cases among them: a locknut slot whose neighbour
stands just below, at or just above its bottom, is short or a cone, a run-out as long as the slot
or a flat bottom of a nanometre, grooves and keyways a micrometre from a section end. Each is
built with `zelm-shaft build --step --stl`; FreeCAD (an independent reader) then checks that the
STEP file holds one valid solid whose volume lies within the closed-form bounds, that every
section without a cut of its own (up to two sections from a keyway or locknut slot) has exactly the
volume of its closed form, and that the STL mesh is closed and oriented.

Usage: property_test.py ZELM_SHAFT [--count N] [--seed S] [--keep DIR]
"""

import argparse
import concurrent.futures
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

FREECAD_LIB = "/usr/lib/freecad-python3/lib"

PLAIN, RING, KEYWAY, LOCKNUT, CONE = range(5)


def number(value):
    return repr(float(value))


class Section:
    def __init__(self, kind, diameter, length):
        self.kind = kind
        self.diameter = diameter
        self.length = length
        self.right = False  # the feature side
        self.fields = []  # the feature fields, m
        self.second = diameter  # a cone's diameter at its right end
        self.removed = 0.0  # at most this much volume (mm³) is cut from the section

    def text(self):
        return [str(self.kind), number(self.diameter), number(self.length), "True" if self.right else "False"] + [
            number(f) for f in self.fields
        ]


def ring_groove(rng, s):
    width = s.length * rng.uniform(0.05, 0.5)
    rest = s.length - width
    distance = rest * rng.uniform(0.02, 0.98)
    edge = rng.random()
    if edge < 0.1:
        distance = 2e-6
    elif edge < 0.2:
        distance = rest - 2e-6
    bottom = s.diameter * rng.uniform(0.15, 0.98)
    s.right = rng.random() < 0.5
    s.fields = [distance, width, bottom, s.length - distance - width]
    s.kind = RING


def keyway(rng, s):
    width = min(s.length, s.diameter) * rng.uniform(0.1, 0.9)
    length = min(width * rng.uniform(1.001, 4.0), s.length * 0.98)
    if not width < length:
        width = 0.5 * length
    distance = (s.length - length) * rng.uniform(0.02, 0.98)
    if rng.random() < 0.1:
        distance = 2e-6
    depth = s.diameter * rng.uniform(0.05, 0.6)
    s.right = rng.random() < 0.5
    s.fields = [width, depth, length, distance]
    s.kind = KEYWAY
    s.removed = (length * 1000) * (width * 1000) * (depth * 1000)


def runout(radius, depth):
    return math.sqrt(radius * radius - (radius - depth) ** 2)


def locknut(rng, s):
    width = s.diameter * rng.uniform(0.1, 0.6)
    depth = s.diameter * rng.uniform(0.05, 0.45)
    zone = s.length * rng.uniform(0.2, 0.95)
    depth = min(depth, zone * 0.9)
    radius = depth * rng.uniform(1.0, 4.0)
    if runout(radius, depth) > zone:
        radius = depth
    edge = rng.random()
    if edge < 0.15:
        radius = (zone * zone + depth * depth) / (2 * depth)  # no flat bottom
    elif edge < 0.25:
        zone = runout(radius, depth) + 1e-9  # a flat of a nanometre
    s.right = rng.random() < 0.5
    s.fields = [width, depth, zone, radius, s.length - zone, zone * 0.9]
    s.kind = LOCKNUT
    s.removed = (zone * 1000) * (width * 1000) * (depth * 1000 + 0.002)


def design(rng):
    count = rng.choice([1, 2, 3, rng.randint(1, 25), rng.randint(1, 25)])
    sections = []
    used = {}  # (kind, side): count, at most four of each as in the designer
    for _ in range(count):
        s = Section(PLAIN, rng.uniform(0.01, 0.1), rng.uniform(0.004, 0.12))
        kind = rng.choice([PLAIN, RING, KEYWAY, LOCKNUT, CONE])
        if kind == RING:
            ring_groove(rng, s)
        elif kind == KEYWAY:
            keyway(rng, s)
        elif kind == LOCKNUT:
            locknut(rng, s)
        elif kind == CONE:
            s.kind = CONE
            s.second = rng.uniform(0.01, 0.1)
            s.fields = [s.second]
        # At most four locknut slots on each side, four ring grooves and four keyways: the
        # template's variables.
        key = (s.kind, s.right if s.kind == LOCKNUT else None)
        if s.kind in (RING, KEYWAY, LOCKNUT) and used.get(key, 0) >= 4:
            s = Section(PLAIN, s.diameter, s.length)
            key = (PLAIN, None)
        used[key] = used.get(key, 0) + 1
        sections.append(s)
    # The neighbour at a locknut slot's open end: just below, at or just above its bottom, short
    # and below it (an undercut before a shoulder), or a cone rising past it.
    for i, s in enumerate(sections):
        j = i + 1 if s.right else i - 1
        if s.kind != LOCKNUT or not 0 <= j < len(sections) or sections[j].kind != PLAIN:
            continue
        n = sections[j]
        bottom = s.diameter - 2 * s.fields[1]
        edge = rng.random()
        if edge < 0.25:
            n.diameter = bottom + rng.choice([-3e-8, 0.0, 3e-8, -1.5e-6, 1.5e-6])
        elif edge < 0.5:
            n.diameter = bottom * rng.uniform(0.5, 0.98)
            n.length = rng.uniform(0.0002, 0.003)
            k = j + 1 if s.right else j - 1
            if 0 <= k < len(sections) and sections[k].kind == PLAIN:
                sections[k].diameter = s.diameter * 1.4
        elif edge < 0.7:
            n.kind = CONE
            low, high = bottom * 0.9, s.diameter * 1.3
            n.diameter, n.second = (high, low) if not s.right else (low, high)
            n.fields = [n.second]
    fields = ["ZELMSH1", str(len(sections)), "0", "0"]
    for s in sections:
        fields += s.text()
    fields += ["0", "210000", "81000", "7850"]
    return "#ER#".join(fields), sections


def frustum(length, r1, r2):
    return math.pi * length * (r1 * r1 + r1 * r2 + r2 * r2) / 3.0


def closed_form(s):
    """The section's volume in mm³ and whether it is exact."""
    length, r = s.length * 1000, s.diameter * 500
    if s.kind == CONE:
        return frustum(length, r, s.second * 500), True
    volume = math.pi * r * r * length
    if s.kind == RING:
        width, bottom = s.fields[1] * 1000, s.fields[2] * 500
        return volume - math.pi * (r * r - bottom * bottom) * width, True
    return volume, s.kind == PLAIN


def build(zelm, folder, index, text):
    base = os.path.join(folder, "d%03d" % index)
    with open(base + ".txt", "w") as f:
        f.write(text + "\n")
    try:
        run = subprocess.run(
            [zelm, "build", base + ".txt", "--step", base + ".step", "--stl", base + ".stl"],
            capture_output=True,
            text=True,
        )
    except OSError as error:
        return -1, str(error)
    return run.returncode, (run.stdout + run.stderr).strip()


def stl_problem(path):
    """None when every edge of the binary STL is run along once each way, else what is wrong."""
    with open(path, "rb") as f:
        data = f.read()
    (count,) = struct.unpack_from("<I", data, 80)
    if len(data) != 84 + 50 * count:
        return "size %d does not match %d triangles" % (len(data), count)
    runs = {}
    for t in range(count):
        values = struct.unpack_from("<12f", data, 84 + 50 * t)
        corners = [values[3:6], values[6:9], values[9:12]]
        for a, b in ((0, 1), (1, 2), (2, 0)):
            edge = (corners[a], corners[b])
            runs[edge] = runs.get(edge, 0) + 1
    bad = sum(1 for (a, b), n in runs.items() if n != 1 or runs.get((b, a)) != 1)
    return "%d of %d edges not used once each way" % (bad, len(runs)) if bad else None


def check(Part, Mesh, base, sections):
    problems = []
    shape = Part.Shape()
    shape.read(base + ".step")
    if not shape.isValid():
        problems.append("FreeCAD finds the solid invalid")
    if len(shape.Solids) != 1:
        problems.append("%d solids" % len(shape.Solids))
    if problems:
        return problems
    largest = max(max(s.diameter, s.second) for s in sections) * 1000
    low = high = 0.0
    start = 0.0
    for i, s in enumerate(sections):
        volume, exact = closed_form(s)
        low += volume - s.removed
        high += volume
        end = start + s.length * 1000
        # Two sections on each side: a cutter that reaches past a short neighbour notches the next.
        neighbours = [sections[k] for k in (i - 2, i - 1, i + 1, i + 2) if 0 <= k < len(sections)]
        if exact and any(n.kind in (KEYWAY, LOCKNUT) for n in neighbours):
            box = Part.makeBox(end - start, 2 * largest, 2 * largest, FreeCAD.Vector(start, -largest, -largest))
            slab = shape.common(box).Volume
            if abs(slab - volume) > 1e-5 * volume + 1e-3:
                problems.append("section %d: volume %.9g, closed form %.9g" % (i + 1, slab, volume))
        start = end
    if not low * (1 - 1e-6) - 1e-6 <= shape.Volume <= high * (1 + 1e-6) + 1e-6:
        problems.append("volume %.9g outside %.9g to %.9g" % (shape.Volume, low, high))
    stl = stl_problem(base + ".stl")
    if stl:
        problems.append("STL: " + stl)
    mesh = Mesh.Mesh(base + ".stl")
    if not mesh.isSolid() or mesh.hasNonManifolds():
        problems.append("FreeCAD finds the STL mesh open or not manifold")
    elif abs(mesh.Volume - shape.Volume) > 0.02 * shape.Volume:
        problems.append("STL volume %.9g, solid %.9g" % (mesh.Volume, shape.Volume))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zelm")
    parser.add_argument("--count", type=int, default=300)
    parser.add_argument("--seed", type=int, default=21)
    parser.add_argument("--keep", help="leave the files in this folder")
    args = parser.parse_args()

    sys.path.append(FREECAD_LIB)
    global FreeCAD
    import FreeCAD  # noqa: E402
    import Mesh  # noqa: E402
    import Part  # noqa: E402

    rng = random.Random(args.seed)
    designs = [design(rng) for _ in range(args.count)]
    folder = args.keep or tempfile.mkdtemp(prefix="zelm-property-")
    os.makedirs(folder, exist_ok=True)
    failures = 0
    # Each part is checked as soon as it is built, while the next ones are being built.
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        builds = [pool.submit(build, args.zelm, folder, index, text) for index, (text, _) in enumerate(designs)]
        for index, ((text, sections), built) in enumerate(zip(designs, builds)):
            status, output = built.result()
            base = os.path.join(folder, "d%03d" % index)
            problems = ["build: exit %d: %s" % (status, output)] if status != 0 else check(Part, Mesh, base, sections)
            if problems:
                failures += 1
                print("design %d (%s.txt): %s" % (index, base, "; ".join(problems)), flush=True)
    print("%d of %d random designs built and passed every check" % (len(designs) - failures, len(designs)))
    if failures:
        print("the designs and their files are kept in " + folder)
    elif not args.keep:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
