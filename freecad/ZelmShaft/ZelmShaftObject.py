# The shaft object of the ZELM Shaft add-on: a Part::FeaturePython whose property Design holds the
# design text exactly as ZELM Shaft stores it, and whose shape is the part ZELM Shaft builds from
# it. The add-on builds no geometry: a recompute runs `zelm-shaft build` into a temporary STEP file
# and loads that; the designer hands its part over as a STEP file too.

import os
import shutil
import subprocess
import tempfile

import FreeCAD
import Part

translate = FreeCAD.Qt.translate
QT_TRANSLATE_NOOP = FreeCAD.Qt.QT_TRANSLATE_NOOP

# The add-on's preferences (Tools > Edit parameters, or the preference page "ZELM Shaft").
PARAMETERS = "User parameter:BaseApp/Preferences/Mod/ZelmShaft"
# What marks an object as a ZELM shaft, stored with the proxy.
SHAFT_TYPE = "ZelmShaft::Shaft"
GROUP = "ZELM Shaft"
# How long a build may take before it counts as failed, seconds.
BUILD_TIMEOUT = 120


def programPath(name, variable, parameter):
    """The program `name`: the environment variable, else the preference, else the PATH."""
    path = os.environ.get(variable) or FreeCAD.ParamGet(PARAMETERS).GetString(parameter, "")
    path = path or shutil.which(name) or ""
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError(
            translate("ZelmShaft", "The program {} was not found: install ZELM Shaft or name it in the "
                      "preferences of the ZELM Shaft workbench.").format(name))
    return path


def buildProgram():
    return programPath("zelm-shaft", "ZELM_SHAFT_PROGRAM", "BuildProgram")


def readShape(fileName):
    """The solid of a STEP or BREP file ZELM Shaft wrote."""
    shape = Part.Shape()
    shape.read(fileName)
    if shape.isNull() or not shape.Solids:
        raise RuntimeError(translate("ZelmShaft", "The part file {} holds no solid.").format(fileName))
    if len(shape.Solids) == 1:
        shape = shape.Solids[0]
    return shape


def buildShape(design):
    """The part of a design text, built by `zelm-shaft build`."""
    with tempfile.TemporaryDirectory(prefix="zelm-shaft-") as folder:
        designFile = os.path.join(folder, "shaft.txt")
        stepFile = os.path.join(folder, "shaft.step")
        with open(designFile, "w", encoding="utf-8") as out:
            out.write(design)
        try:
            done = subprocess.run([buildProgram(), "build", designFile, "--step", stepFile],
                                  capture_output=True, text=True, timeout=BUILD_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise RuntimeError(translate("ZelmShaft", "zelm-shaft build did not finish."))
        if done.returncode != 0:
            reason = done.stderr.strip() or done.stdout.strip()
            raise RuntimeError(translate("ZelmShaft", "The shaft cannot be built: {}").format(reason))
        return readShape(stepFile)


def isShaft(obj):
    proxy = getattr(obj, "Proxy", None)
    return getattr(proxy, "Type", None) == SHAFT_TYPE and hasattr(obj, "Design")


class Shaft:
    """The proxy of a shaft object; importable by this module's name, so it survives save and
    reopen wherever the add-on is installed."""

    def __init__(self, obj):
        self.Type = SHAFT_TYPE
        self.handed = None
        obj.addProperty("App::PropertyString", "Design", GROUP,
                        QT_TRANSLATE_NOOP("App::Property",
                                          "The design text of the shaft, as ZELM Shaft stores it; "
                                          "a recompute builds the shape from it"))
        obj.addProperty("App::PropertyFloat", "CheckYield", GROUP,
                        QT_TRANSLATE_NOOP("App::Property",
                                          "Yield strength for the checks, N/mm² (0: the material's)"))
        obj.addProperty("App::PropertyFloat", "CheckTensile", GROUP,
                        QT_TRANSLATE_NOOP("App::Property",
                                          "Tensile strength for the checks, N/mm² (0: the material's)"))
        obj.addProperty("App::PropertyString", "CheckBearing1", GROUP,
                        QT_TRANSLATE_NOOP("App::Property",
                                          "Bearing type at support 1 (a type of zelm-shaft check)"))
        obj.addProperty("App::PropertyString", "CheckBearing2", GROUP,
                        QT_TRANSLATE_NOOP("App::Property",
                                          "Bearing type at support 2 (a type of zelm-shaft check)"))
        obj.addProperty("App::PropertyFloat", "CheckSpeed", GROUP,
                        QT_TRANSLATE_NOOP("App::Property",
                                          "Operating speed for the critical-speed check, rpm (0: none)"))
        obj.CheckBearing1 = "deep-groove-ball"
        obj.CheckBearing2 = "deep-groove-ball"
        obj.Proxy = self

    def handOver(self, obj, design, shape):
        """Design and shape as the designer handed them over; the placement stays."""
        self.handed = (design, shape)
        obj.Design = design
        shaped = shape.copy()
        shaped.Placement = obj.Placement
        obj.Shape = shaped

    def execute(self, obj):
        handed = getattr(self, "handed", None)
        if handed is not None and handed[0] == obj.Design:
            shape = handed[1].copy()
        else:
            self.handed = None
            shape = buildShape(obj.Design)
        obj.Shape = shape

    # What is stored in the document: the type only; the shape and the design are properties.
    def __getstate__(self):
        return {"Type": SHAFT_TYPE}

    def __setstate__(self, state):
        self.Type = state.get("Type", SHAFT_TYPE) if isinstance(state, dict) else SHAFT_TYPE
        self.handed = None

    dumps = __getstate__
    loads = __setstate__


class ViewProviderShaft:
    def __init__(self, viewObject):
        viewObject.Proxy = self

    def attach(self, viewObject):
        self.Object = viewObject.Object

    def getIcon(self):
        return iconPath("ZelmShaft.svg")

    def doubleClicked(self, viewObject):
        import FreeCADGui
        FreeCADGui.Selection.clearSelection()
        FreeCADGui.Selection.addSelection(viewObject.Object)
        FreeCADGui.runCommand("ZelmShaft_Edit")
        return True

    def __getstate__(self):
        return None

    def __setstate__(self, state):
        return None

    dumps = __getstate__
    loads = __setstate__


def resourcePath(name):
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "Resources", name)


def iconPath(name):
    return resourcePath(os.path.join("icons", name))


def makeShaft(doc, design, shape=None, placement=None, container=None, label="Shaft"):
    """A new shaft object in doc: its shape handed over, or built from the design."""
    obj = doc.addObject("Part::FeaturePython", "Shaft")
    Shaft(obj)
    obj.Label = label
    if placement is not None:
        obj.Placement = placement
    if container is not None:
        container.addObject(obj)
    if shape is not None:
        obj.Proxy.handOver(obj, design, shape)
    else:
        obj.Design = design
    if FreeCAD.GuiUp:
        ViewProviderShaft(obj.ViewObject)
    return obj
