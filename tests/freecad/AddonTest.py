# The ZELM Shaft add-on in FreeCAD, headless (run by RunAddonTest.sh in freecadcmd): the shaft
# object against the STEP file of `zelm-shaft build`, save and reopen, and the designer driven
# through the remote host by replay scripts (New shaft, Edit shaft and its refusals, a designer
# killed half-way, a refusal of the add-on reaching the designer's messages), and the add-on's
# German texts.

import os
import shutil
import subprocess
import sys
import tempfile
import traceback
import unittest

sys.path.insert(0, os.environ["ZELM_SHAFT_ADDON"])

import FreeCAD  # noqa: E402
import Part  # noqa: E402

import ZelmShaftHost  # noqa: E402
import ZelmShaftObject  # noqa: E402

PROGRAM = os.environ["ZELM_SHAFT_PROGRAM"]
SOURCE = os.environ["ZELM_TEST_SOURCE"]
WORK = os.environ["ZELM_TEST_WORK"]


def zelm(*args, input=None):
    done = subprocess.run([PROGRAM, *args], capture_output=True, text=True, input=input)
    if done.returncode != 0:
        raise AssertionError("zelm-shaft {} failed: {}".format(" ".join(args), done.stderr))
    return done.stdout


def designFile(design, name):
    path = os.path.join(WORK, name)
    with open(path, "w", encoding="utf-8") as out:
        out.write(design)
    return path


def builtShape(design, name):
    step = os.path.join(WORK, name + ".step")
    zelm("build", designFile(design, name + ".txt"), "--step", step)
    return ZelmShaftObject.readShape(step)


def replay(script, *options):
    """The designer as a command: zelm-shaft replay through the remote host."""
    return [PROGRAM, "replay", "--remote-host", "{fd}", *options, os.path.join(SOURCE, script)]


DEFAULT = zelm("default").strip()
# The stored design of tests/cli/replay: a shaft of six sections, read from the ISO/EN standard.
GEARBOX = open(os.path.join(SOURCE, "..", "cli", "replay", "stored-design.txt"), encoding="utf-8").read().strip()
# The largest shaft the part's lists hold (25 sections, 41 features), the benchmarks' too.
LARGEST = open(os.path.join(SOURCE, "..", "..", "bench", "freecad", "largest-shaft.txt"),
               encoding="utf-8").read().strip()


def box(shape):
    b = shape.BoundBox
    return (b.XMin, b.YMin, b.ZMin, b.XMax, b.YMax, b.ZMax)


def unplaced(obj):
    """The object's shape at the origin, as the STEP file has it."""
    shape = obj.Shape.copy()
    shape.Placement = FreeCAD.Placement()
    return shape


class Fixture(unittest.TestCase):
    def setUp(self):
        self.doc = FreeCAD.newDocument("ShaftTest")
        self.doc.UndoMode = 1

    def tearDown(self):
        FreeCAD.closeDocument(self.doc.Name)

    def assertSameShape(self, shape, expected):
        self.assertAlmostEqual(shape.Volume, expected.Volume, delta=1e-6 * expected.Volume)
        for a, b in zip(box(shape), box(expected)):
            self.assertAlmostEqual(a, b, delta=1e-6)

    def assertSamePlacement(self, placement, expected):
        for a, b in zip(placement.toMatrix().A, expected.toMatrix().A):
            self.assertAlmostEqual(a, b, delta=1e-12)

    def shaftObjects(self):
        return [o for o in self.doc.Objects if ZelmShaftObject.isShaft(o)]


class ShaftObjectTest(Fixture):
    def test_recompute_builds_the_part_of_zelm_shaft_build(self):
        obj = ZelmShaftObject.makeShaft(self.doc, GEARBOX)
        self.doc.recompute()
        self.assertTrue(obj.isValid(), obj.getStatusString())
        self.assertSameShape(obj.Shape, builtShape(GEARBOX, "gearbox"))
        # Editing the design property and recomputing rebuilds; a design that cannot be built
        # leaves the object in error with the program's reason.
        obj.Design = DEFAULT
        self.doc.recompute()
        self.assertSameShape(obj.Shape, builtShape(DEFAULT, "default"))
        obj.Design = LARGEST
        self.doc.recompute()
        self.assertEqual(len(obj.Shape.Solids), 1)
        self.assertTrue(obj.Shape.isValid())
        self.assertSameShape(obj.Shape, builtShape(LARGEST, "largest"))
        obj.Design = "ZELMSH1#ER#nonsense"
        self.doc.recompute()
        self.assertFalse(obj.isValid())

    def test_save_and_reopen_keep_design_shape_placement_and_link(self):
        part = self.doc.addObject("App::Part", "Gearbox")
        placement = FreeCAD.Placement(FreeCAD.Vector(10, 20, 30), FreeCAD.Rotation(0, 0, 90))
        obj = ZelmShaftObject.makeShaft(self.doc, GEARBOX, placement=placement, container=part)
        obj.CheckSpeed = 1450
        link = self.doc.addObject("App::Link", "ShaftLink")
        link.LinkedObject = obj
        self.doc.recompute()
        self.assertTrue(obj.isValid(), obj.getStatusString())
        volume = obj.Shape.Volume
        path = os.path.join(WORK, "saved.FCStd")
        self.doc.saveAs(path)
        FreeCAD.closeDocument(self.doc.Name)
        self.doc = FreeCAD.openDocument(path)
        obj = self.doc.getObject("Shaft")
        self.assertIsInstance(obj.Proxy, ZelmShaftObject.Shaft)
        self.assertTrue(ZelmShaftObject.isShaft(obj))
        self.assertEqual(obj.Design.encode("utf-8"), GEARBOX.encode("utf-8"))
        self.assertEqual(obj.CheckSpeed, 1450)
        self.assertSamePlacement(obj.Placement, placement)
        self.assertEqual(self.doc.getObject("ShaftLink").LinkedObject, obj)
        self.assertIn(obj, self.doc.getObject("Gearbox").Group)
        self.assertAlmostEqual(obj.Shape.Volume, volume, delta=1e-6 * volume)
        # Without the add-on the document opens too, the shaft a plain shape from the file.
        probe = os.path.join(WORK, "probe.py")
        answer = os.path.join(WORK, "probe.txt")
        with open(probe, "w", encoding="utf-8") as out:
            out.write("import FreeCAD, os\n"
                      "shaft = FreeCAD.openDocument({!r}).getObject('Shaft')\n"
                      "open({!r}, 'w').write(repr(shaft.Shape.Volume))\n"
                      "os._exit(0)\n".format(path, answer))
        subprocess.run([shutil.which("freecadcmd") or shutil.which("FreeCADCmd"), probe],
                       capture_output=True, timeout=120)
        with open(answer, encoding="utf-8") as text:
            self.assertAlmostEqual(float(text.read()), volume, delta=1e-6 * volume)
        # Reopened, it recomputes from its design as before.
        obj.touch()
        self.doc.recompute()
        self.assertAlmostEqual(obj.Shape.Volume, volume, delta=1e-6 * volume)


class RemoteHostTest(Fixture):
    def run_designer(self, update, script, selection=(), placement=None, container=None, standard=1,
                     session=ZelmShaftHost.HostSession):
        run = session(self.doc, update, selection, placement, container, standard=standard)
        return run.run(replay(script))

    def test_new_shaft_goes_into_the_active_part_on_the_placement(self):
        part = self.doc.addObject("App::Part", "Assembly")
        placement = FreeCAD.Placement(FreeCAD.Vector(5, 0, 0), FreeCAD.Rotation(90, 0, 0))
        undo = self.doc.UndoCount
        result = self.run_designer(False, "create.txt", placement=placement, container=part)
        self.assertEqual(result.returncode, 0, result.errors)
        self.assertEqual(result.hostErrors, [])
        (obj,) = self.shaftObjects()
        self.assertEqual(result.created, [obj.Name])
        self.assertIn(obj, part.Group)
        self.assertSamePlacement(obj.Placement, placement)
        self.assertEqual(self.doc.UndoCount, undo + 1)
        # The stored design is the designer's, and the shape the one built from it.
        self.assertEqual(obj.Design, zelm("normalize", "-", input=obj.Design).strip())
        self.assertSameShape(unplaced(obj), builtShape(obj.Design, "created"))

    @unittest.skipUnless(os.environ.get("ZELM_TEST_DESIGNER"), "the desktop program is not built")
    def test_new_shaft_in_the_desktop_program(self):
        # The window's widgets, offscreen, driven by the same script.
        result = ZelmShaftHost.HostSession(self.doc, False, standard=1).run(
            [os.environ["ZELM_TEST_DESIGNER"], "--remote-host", "{fd}", "--replay",
             os.path.join(SOURCE, "create.txt")])
        self.assertEqual(result.returncode, 0, result.errors)
        (obj,) = self.shaftObjects()
        self.assertEqual(result.created, [obj.Name])
        self.assertSameShape(unplaced(obj), builtShape(obj.Design, "desktop"))

    def test_cancel_leaves_the_document_as_it_was(self):
        undo = self.doc.UndoCount
        result = self.run_designer(False, "cancel.txt")
        self.assertEqual(result.returncode, 0, result.errors)
        self.assertEqual((self.doc.Objects, self.doc.UndoCount), ([], undo))

    def test_update_replaces_design_and_shape_and_keeps_placement_and_link(self):
        placement = FreeCAD.Placement(FreeCAD.Vector(0, 50, 0), FreeCAD.Rotation(0, 30, 0))
        obj = ZelmShaftObject.makeShaft(self.doc, GEARBOX, placement=placement)
        link = self.doc.addObject("App::Link", "ShaftLink")
        link.LinkedObject = obj
        self.doc.recompute()
        volume = obj.Shape.Volume
        undo = self.doc.UndoCount
        # Selected through its Link, as a user may pick it in an assembly.
        result = self.run_designer(True, "update-diameter.txt", selection=[link])
        self.assertEqual(result.returncode, 0, result.errors)
        self.assertEqual(result.updated, [obj.Name])
        self.assertNotEqual(obj.Design, GEARBOX)
        self.assertNotAlmostEqual(obj.Shape.Volume, volume, delta=1.0)
        self.assertSameShape(unplaced(obj), builtShape(obj.Design, "updated"))
        self.assertSamePlacement(obj.Placement, placement)
        self.assertEqual(link.LinkedObject, obj)
        self.assertEqual(self.doc.UndoCount, undo + 1)
        # One undo step takes design and shape back together.
        self.doc.undo()
        self.assertEqual(obj.Design, GEARBOX)
        self.assertAlmostEqual(obj.Shape.Volume, volume, delta=1e-6 * volume)

    def test_update_mode_refusals_change_nothing(self):
        obj = ZelmShaftObject.makeShaft(self.doc, GEARBOX)
        box = self.doc.addObject("Part::Box", "Box")
        self.doc.recompute()
        cases = [  # selection, standard, the transcript's first line
            ([], 1, "closed"),            # nothing selected: the designer closes
            ([obj], 2, "closed"),         # a design of another standard
            ([box], 1, "tab 1"),          # not a ZELM shaft: the default shaft, nothing to update
            ([obj, box], 1, "tab 1"),     # two objects: the same
        ]
        for selection, standard, first in cases:
            undo = self.doc.UndoCount
            result = self.run_designer(True, "../cli/replay/update-closes.txt", selection=selection, standard=standard)
            self.assertEqual(result.returncode, 0, result.errors)
            self.assertEqual(result.output.splitlines()[0], first, [o.Name for o in selection])
            self.assertEqual((obj.Design, self.doc.UndoCount), (GEARBOX, undo))

    def test_a_refusal_of_the_add_on_is_the_designers_message(self):
        class FullDisk(ZelmShaftHost.HostSession):
            def savePart(self, request):
                raise RuntimeError("no space left on the device")

        obj = ZelmShaftObject.makeShaft(self.doc, GEARBOX)
        self.doc.recompute()
        undo = self.doc.UndoCount
        result = self.run_designer(True, "update-diameter.txt", selection=[obj], session=FullDisk)
        self.assertEqual(result.hostErrors, ["no space left on the device"])
        self.assertIn("message 128", result.output)
        self.assertEqual((obj.Design, self.doc.UndoCount), (GEARBOX, undo))

    def test_a_killed_designer_leaves_the_document_as_it_was(self):
        step = os.path.join(WORK, "handed.step")
        zelm("build", designFile(DEFAULT, "killed.txt"), "--step", step)
        undo = self.doc.UndoCount
        session = ZelmShaftHost.HostSession(self.doc, False, standard=1)
        # Hands a part over, then dies before placing it.
        result = session.run([sys.executable if os.path.basename(sys.executable).startswith("python")
                              else "python3", os.path.join(SOURCE, "KilledDesigner.py"), "{fd}", step])
        self.assertLess(result.returncode, 0, result.errors)
        self.assertEqual((self.doc.Objects, self.doc.UndoCount), ([], undo))


class TranslationTest(unittest.TestCase):
    """Every text the add-on shows goes through FreeCAD's translation and has its German one."""

    ADDON = os.environ["ZELM_SHAFT_ADDON"]

    def sourceTexts(self):
        """(context, text) of every translate() and QT_TRANSLATE_NOOP() of the add-on and of its
        preference page."""
        import ast
        import glob
        import xml.etree.ElementTree as ElementTree
        texts = set()
        for name in glob.glob(os.path.join(self.ADDON, "*.py")):
            with open(name, encoding="utf-8") as source:
                tree = ast.parse(source.read())
            for node in ast.walk(tree):
                if not isinstance(node, ast.Call):
                    continue
                function = node.func.attr if isinstance(node.func, ast.Attribute) else getattr(node.func, "id", "")
                if function in ("translate", "QT_TRANSLATE_NOOP"):
                    args = node.args[:2]
                    self.assertTrue(all(isinstance(a, ast.Constant) for a in args),
                                    "{}:{}: a text to translate must be a literal".format(name, node.lineno))
                    texts.add((args[0].value, args[1].value))
        for name in glob.glob(os.path.join(self.ADDON, "Resources", "*.ui")):
            ui = ElementTree.parse(name).getroot()
            context = ui.findtext("class")
            for string in ui.iter("string"):
                if string.get("notr") != "true" and string.text:
                    texts.add((context, string.text))
        return texts

    def test_every_text_has_its_german_translation(self):
        import xml.etree.ElementTree as ElementTree
        ts = ElementTree.parse(os.path.join(self.ADDON, "Resources", "translations", "ZelmShaft_de.ts")).getroot()
        german = {}
        for context in ts.iter("context"):
            for message in context.iter("message"):
                translation = message.find("translation")
                if translation.get("type") not in ("unfinished", "obsolete", "vanished"):
                    german[(context.findtext("name"), message.findtext("source"))] = translation.text or ""
        texts = self.sourceTexts()
        self.assertGreater(len(texts), 20)
        for context, text in sorted(texts):
            with self.subTest(context=context, text=text):
                self.assertTrue(german.get((context, text)), "no German translation")
                # The values put into a text must all find their place in the translation.
                self.assertEqual(german[(context, text)].count("{}"), text.count("{}"))
        # The build's .qm file holds them as FreeCAD loads it.
        from PySide import QtCore
        translator = QtCore.QTranslator()
        qm = os.path.join(os.environ["ZELM_SHAFT_TRANSLATIONS"], "ZelmShaft_de.qm")
        self.assertTrue(translator.load(qm), qm)
        for context, text in sorted(texts):
            self.assertEqual(translator.translate(context, text), german[(context, text)])


def main():
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    print("ADDON TESTS PASSED" if result.wasSuccessful() else "ADDON TESTS FAILED")
    sys.stdout.flush()


try:
    main()
except Exception:
    traceback.print_exc()
    print("ADDON TESTS FAILED")
sys.stdout.flush()
os._exit(0)
