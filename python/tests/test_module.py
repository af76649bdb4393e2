"""The zelm_shaft module against the command line: the same design texts, the same numbers to the
last bit, the same refusals, named by their field."""

import json
import math
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import unittest
from pathlib import Path

import numpy as np

import zelm_shaft

CLI = os.environ["ZELM_CLI"]
DESIGNS = Path(os.environ["ZELM_SOURCE_DIR"]) / "tests" / "cli" / "golden" / "calc"
NAMES = ["line-shaft.txt", "gearbox-shaft.txt", "default-shaft.txt", "half-millimetre-shaft.txt"]


def cli(*arguments: str, check: bool = True) -> subprocess.CompletedProcess:
    return subprocess.run([CLI, *arguments], capture_output=True, text=True, check=check)


def cli_json(*arguments: str) -> dict:
    return json.loads(cli(*arguments).stdout)


def design_text(name: str) -> str:
    return (DESIGNS / name).read_text().strip()


def gearbox_dict() -> dict:
    return zelm_shaft.Design(design_text("gearbox-shaft.txt")).to_dict()


class DesignTest(unittest.TestCase):
    def test_text_is_written_back_as_normalize_writes_it(self):
        for name in NAMES:
            with self.subTest(name):
                design = zelm_shaft.Design(design_text(name))
                self.assertEqual(design.to_text(), cli("normalize", str(DESIGNS / name)).stdout.strip())

    def test_a_dict_and_keywords_build_the_same_design(self):
        for name in NAMES:
            with self.subTest(name):
                design = zelm_shaft.Design(design_text(name))
                self.assertEqual(zelm_shaft.Design(design.to_dict()), design)
                self.assertEqual(zelm_shaft.Design(**design.to_dict()).to_text(), design.to_text())

    def test_a_small_dict_takes_the_defaults(self):
        design = zelm_shaft.Design(
            sections=[{"diameter": 0.03, "length": 0.1},
                      {"type": "ring_groove", "diameter": 0.03, "length": 0.06, "groove_distance": 0.02,
                       "groove_width": 0.002, "groove_diameter": 0.027}],
            supports=[{"section": 1, "distance": 0.01, "axially_rigid": True}, {"section": 2, "distance": 0.05}],
            loads=[{"section": 1, "distance": 0.08, "force_xy": 1000}])
        # The annotated example of docs/design-text.md.
        self.assertEqual(
            design.to_text(),
            "ZELMSH1#ER#2#ER#2#ER#1#ER#0#ER#0.03#ER#0.1#ER#False#ER#1#ER#0.03#ER#0.06#ER#False#ER#0.02#ER#0.002"
            "#ER#0.027#ER#0.038#ER#1#ER#0.01#ER#True#ER#2#ER#0.05#ER#False#ER#1#ER#0.08#ER#1000#ER#0#ER#0#ER#0"
            "#ER#0#ER#0#ER#0#ER#210000#ER#81000#ER#7850")

    def test_refusals_name_the_field(self):
        text = design_text("gearbox-shaft.txt")
        bad_text = text.replace("#ER#0.035#ER#", "#ER#-0.035#ER#", 1)
        with self.assertRaises(zelm_shaft.DesignError) as raised:
            zelm_shaft.Design(bad_text)
        self.assertEqual(raised.exception.field, 6)
        self.assertIsInstance(raised.exception, ValueError)
        # The command line refuses it with the same words.
        run = subprocess.run([CLI, "normalize", "-"], input=bad_text, capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertIn(str(raised.exception).split(": ", 1)[1], run.stderr)

        cases = [
            (lambda d: d["sections"][3].update(diameter=-0.055), "sections[3].diameter", "greater than 0"),
            (lambda d: d["sections"][0].update(colour="red"), "sections[0].colour", "not a key"),
            (lambda d: d["sections"][1].update(type="hexagon"), "sections[1].type", "not a section type"),
            (lambda d: d["supports"][0].update(axially_rigid=1), "supports[0].axially_rigid", "True or False"),
            (lambda d: d["loads"][0].pop("distance"), "loads[0].distance", "missing"),
            (lambda d: d["material"].update(E="steel"), "material.E", "a number"),
            (lambda d: d.update(standard=9), "standard", "standard 9 is outside 1 to 4"),
            (lambda d: d.update(sections=[d["sections"][0]] * 26), "sections", "sections"),
        ]
        for change, field, words in cases:
            with self.subTest(field):
                d = gearbox_dict()
                change(d)
                with self.assertRaises(zelm_shaft.DesignError) as raised:
                    zelm_shaft.Design(d)
                self.assertEqual(raised.exception.field, field)
                self.assertIn(words, str(raised.exception))


class CalculateTest(unittest.TestCase):
    def test_results_equal_calc_json_to_the_last_bit(self):
        for name in NAMES:
            with self.subTest(name):
                expected = cli_json("calc", "--json", "--tables", str(DESIGNS / name))
                result = zelm_shaft.calculate(zelm_shaft.Design(design_text(name)))
                self.assertEqual(result.to_dict(tables=True), expected)
                self.assertEqual(result.length_mm, expected["total_length_mm"])
                supports = expected["supports"]
                np.testing.assert_array_equal(
                    result.reactions_N, [[s["reaction_xy_N"], s["reaction_xz_N"]] for s in supports])
                np.testing.assert_array_equal(
                    result.slopes_rad, [[s["rotation_xy_rad"], s["rotation_xz_rad"]] for s in supports])
                np.testing.assert_array_equal(result.support_positions_mm, [s["position_mm"] for s in supports])
                np.testing.assert_array_equal(
                    result.deflections_mm,
                    np.reshape([[math.nan if v is None else v for v in (l["deflection_xy_mm"], l["deflection_xz_mm"])]
                                for l in expected["loads"]], (-1, 2)))
                for key, values in expected["tables"].items():
                    np.testing.assert_array_equal(result.tables[key], values)

    def test_the_exact_method_equals_calc_json_method_exact(self):
        for name in NAMES:
            with self.subTest(name):
                expected = cli_json("calc", "--json", "--tables", "--method", "exact", str(DESIGNS / name))
                result = zelm_shaft.calculate(zelm_shaft.Design(design_text(name)), method="exact")
                self.assertEqual(result.to_dict(tables=True), expected)
                self.assertEqual(expected["method"], "exact")

    def test_tables_are_read_only_views_of_the_result(self):
        result = zelm_shaft.calculate(zelm_shaft.Design(design_text("line-shaft.txt")))
        table = result.tables["deflection_sum_mm"]
        self.assertFalse(table.flags.owndata)
        self.assertFalse(table.flags.writeable)
        self.assertEqual(table.dtype, np.float64)
        self.assertTrue(np.shares_memory(table, result.tables["deflection_sum_mm"]))
        del result  # the array keeps the result's memory alive
        self.assertEqual(len(table), 14001)
        self.assertTrue(np.all(np.isfinite(table)))

    def test_evaluate_equals_calc_at(self):
        name = "gearbox-shaft.txt"
        positions = [0.0, 12.5, 60.0, 200.5, 333.3]  # 200.5 mm lies on the cone
        for method in ("millimetre", "exact"):
            with self.subTest(method):
                expected = cli_json("calc", "--json", "--method", method, "--at", ";".join(map(str, positions)),
                                    str(DESIGNS / name))
                result = zelm_shaft.calculate(zelm_shaft.Design(design_text(name)), method=method)
                for x, point in zip(positions, expected["points"]):
                    self.assertEqual(result.evaluate(x), point)
        with self.assertRaises(zelm_shaft.DesignError) as raised:
            result.evaluate(1e6)
        self.assertIn("lies beyond the shaft", str(raised.exception))

    def test_largest_values_match_the_tables(self):
        result = zelm_shaft.calculate(zelm_shaft.Design(design_text("line-shaft.txt")))
        value, x = result.largest["deflection_mm"]
        table = result.tables["deflection_sum_mm"]
        self.assertAlmostEqual(abs(value), np.max(np.abs(table)), places=12)
        self.assertEqual(abs(table[int(x)]), abs(value))

    def test_a_refused_design_raises_calculation_error(self):
        for name, words in [("three-supports.txt", "3 supports"), ("coinciding-supports.txt", "")]:
            with self.subTest(name):
                run = cli("calc", str(DESIGNS / name), check=False)
                self.assertEqual(run.returncode, 3)
                with self.assertRaises(zelm_shaft.CalculationError) as raised:
                    zelm_shaft.calculate(zelm_shaft.Design(design_text(name)))
                self.assertIn(str(raised.exception), run.stderr)
                self.assertIn(words, str(raised.exception))
        with self.assertRaises(zelm_shaft.DesignError) as raised:
            zelm_shaft.calculate(zelm_shaft.Design(design_text(NAMES[0])), method="magic")
        self.assertEqual(raised.exception.field, "method")

    def test_threads_calculate_side_by_side(self):
        designs = [zelm_shaft.Design(design_text(name)) for name in NAMES[:3]] * 4
        serial = [zelm_shaft.calculate(d).to_dict() for d in designs]
        parallel = [None] * len(designs)

        def work(i):
            parallel[i] = zelm_shaft.calculate(designs[i]).to_dict()

        threads = [threading.Thread(target=work, args=(i,)) for i in range(len(designs))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(parallel, serial)


class CheckAndReportTest(unittest.TestCase):
    def test_checks_equal_check_json(self):
        name = "gearbox-shaft.txt"
        design = zelm_shaft.Design(design_text(name))
        expected = cli_json("check", "--json", str(DESIGNS / name))
        self.assertEqual(zelm_shaft.check(design), expected)
        self.assertEqual(zelm_shaft.calculate(design).check(), expected)
        self.assertEqual(zelm_shaft.calculate(design).strength(), expected["strength"])
        self.assertEqual(
            zelm_shaft.check(design, {"yield": 355, "speed": 1450}, bearing1="cylindrical-roller"),
            cli_json("check", "--json", "--yield", "355", "--speed", "1450", "--bearing1", "cylindrical-roller",
                     str(DESIGNS / name)))
        for settings, field in [({"speed": -1}, "speed"), ({"bearing2": "magnetic"}, "bearing2"),
                                ({"colour": 1}, "colour")]:
            with self.subTest(field):
                with self.assertRaises(zelm_shaft.DesignError) as raised:
                    zelm_shaft.check(design, settings)
                self.assertEqual(raised.exception.field, field)

    def test_check_takes_the_check_settings_and_the_method_of_check(self):
        name = "gearbox-shaft.txt"
        design = zelm_shaft.Design(design_text(name))
        record_file = DESIGNS / "gearbox-checks.json"
        expected = cli_json("check", "--json", "--method", "exact", "--settings", str(record_file),
                            "--default-radius", "1.6", str(DESIGNS / name))
        self.assertEqual(expected["method"], "exact")
        self.assertEqual(zelm_shaft.check(design, settings_file=record_file, method="exact", default_radius=1.6),
                         expected)
        self.assertEqual(zelm_shaft.calculate(design, method="exact").check(settings_file=record_file,
                                                                            default_radius=1.6), expected)
        # The record itself in the settings (format and version may be left out); its bearing file
        # is read from the working folder.
        record = json.loads(record_file.read_text())
        del record["format"], record["version"]
        here = os.getcwd()
        os.chdir(DESIGNS)
        try:
            self.assertEqual(zelm_shaft.check(design, {**record, "default_radius": 1.6}, method="exact"), expected)
        finally:
            os.chdir(here)
        for call, field in [(lambda: zelm_shaft.check(design, {"fatigue": {"torsion": "spinning"}}), "settings"),
                            (lambda: zelm_shaft.check(design, default_radius=0), "default_radius"),
                            (lambda: zelm_shaft.check(design, settings_file=DESIGNS / "no-such.json"), None),
                            (lambda: zelm_shaft.check(design, method="magic"), "method")]:
            with self.subTest(field):
                with self.assertRaises(zelm_shaft.DesignError) as raised:
                    call()
                self.assertEqual(raised.exception.field, field)

    def test_report_writes_the_page_and_the_tables(self):
        design = zelm_shaft.Design(design_text("gearbox-shaft.txt"))
        with tempfile.TemporaryDirectory() as folder:
            html, csv = Path(folder) / "r.html", Path(folder) / "r.csv"
            zelm_shaft.report(design, html=str(html), csv=str(csv), settings={"speed": 900}, name="gearbox")
            self.assertTrue(html.read_text().lstrip().lower().startswith("<!doctype html"))
            self.assertIn("gearbox", html.read_text())
            self.assertGreater(len(csv.read_text().splitlines()), 400)
            with self.assertRaises(OSError):
                zelm_shaft.report(design, html=str(Path(folder) / "no-folder" / "r.html"))

    def test_help_and_pickling(self):
        import pickle

        self.assertIn("design text", zelm_shaft.Design.__doc__)
        self.assertIn("calc --json", zelm_shaft.Result.to_dict.__doc__)
        design = zelm_shaft.Design(design_text("default-shaft.txt"))
        self.assertEqual(pickle.loads(pickle.dumps(design)), design)


FREECAD = shutil.which("freecadcmd") or shutil.which("FreeCADCmd")

# Prints what FreeCAD reads in each STEP file: solids, volume and bounding box.
FREECAD_READER = """
import os
import Part
for name in os.environ["ZELM_STEP_FILES"].split(os.pathsep):
    shape = Part.Shape()
    shape.read(name)
    box = shape.BoundBox
    print("READ", len(shape.Solids), repr(shape.Volume), *(repr(v) for v in (box.XMin, box.YMin, box.ZMin,
                                                                          box.XMax, box.YMax, box.ZMax)))
"""


def freecad_read(*files: Path) -> list:
    """What FreeCAD reads in the STEP files: [solids, volume, xmin, ymin, zmin, xmax, ymax, zmax]."""
    with tempfile.TemporaryDirectory() as home:
        script = Path(home) / "read.py"
        script.write_text(FREECAD_READER)
        environment = {key: value for key, value in os.environ.items() if key not in ("LD_PRELOAD", "PYTHONPATH")}
        environment.update(HOME=home, FREECAD_USER_HOME=home, QT_QPA_PLATFORM="offscreen",
                           ZELM_STEP_FILES=os.pathsep.join(map(str, files)))
        run = subprocess.run([FREECAD, str(script)], capture_output=True, text=True, env=environment, timeout=300)
    rows = [line.split()[1:] for line in run.stdout.splitlines() if line.startswith("READ ")]
    if len(rows) != len(files):
        raise AssertionError("FreeCAD did not read the parts:\n" + run.stdout + run.stderr)
    return [[int(row[0])] + [float(v) for v in row[1:]] for row in rows]


@unittest.skipUnless(zelm_shaft.HAS_PART_BUILDER, "the module was built without the part builder")
class BuildTest(unittest.TestCase):
    def test_build_writes_the_part_of_zelm_shaft_build(self):
        name = "gearbox-shaft.txt"
        design = zelm_shaft.Design(design_text(name))
        with tempfile.TemporaryDirectory() as folder:
            step, stl, cli_step = Path(folder) / "py.step", Path(folder) / "py.stl", Path(folder) / "cli.step"
            zelm_shaft.build(design, step=step, stl=stl)
            cli("build", str(DESIGNS / name), "--step", str(cli_step))
            # The design stored in the part, as the command line reads it back.
            self.assertEqual(cli("read-design", str(step)).stdout, cli("read-design", str(cli_step)).stdout)
            self.assertEqual(zelm_shaft.Design(cli("read-design", str(step)).stdout.strip()), design)
            # A binary STL: 80 bytes of header, the triangle count, 50 bytes a triangle.
            data = stl.read_bytes()
            (triangles,) = struct.unpack_from("<I", data, 80)
            self.assertGreater(triangles, 100)
            self.assertEqual(len(data), 84 + 50 * triangles)
            if FREECAD:
                ours, theirs = freecad_read(step, cli_step)
                self.assertEqual(ours[0], 1)
                for a, b in zip(ours[1:], theirs[1:]):
                    self.assertAlmostEqual(a, b, delta=1e-6 * max(1.0, abs(b)))
                extent = max(ours[5] - ours[2], ours[6] - ours[3], ours[7] - ours[4])
                self.assertAlmostEqual(extent, zelm_shaft.calculate(design).length_mm, places=6)

            # Nothing is written when a file cannot be; the arguments are checked first.
            with self.assertRaises(OSError):
                zelm_shaft.build(design, step=step, stl=Path(folder) / "no-folder" / "x.stl")
            self.assertEqual(sorted(p.name for p in Path(folder).iterdir()), ["cli.step", "py.step", "py.stl"])
            for arguments, field in [({"step": ""}, "step"), ({"step": step, "deflection": 0}, "deflection")]:
                with self.subTest(field):
                    with self.assertRaises(zelm_shaft.DesignError) as raised:
                        zelm_shaft.build(design, **arguments)
                    self.assertEqual(raised.exception.field, field)


if __name__ == "__main__":
    unittest.main()
