# The add-on in FreeCAD's GUI (run by RunGuiSmoke.sh under Xvfb, the add-on in the user's Mod
# folder): the workbench loads, New shaft runs the designer (a replay script through the remote
# host), and the shaft is in the document; Edit shaft, run as the user runs it on the selected
# shaft, opens the designer in update mode, and its Update replaces design and shape in one undo
# step; in German the workbench speaks German. Writes "passed" or the failure to ZELM_GUI_RESULT
# and, when ZELM_GUI_SCREENSHOT names a file, a picture of FreeCAD with the shaft.

import os
import stat
import traceback

import FreeCAD
import FreeCADGui
from PySide import QtCore


def editShaft(doc, shaft):
    """Edit shaft from the workbench, on the placed and selected shaft. The designer it starts is
    a replay script through the remote host: its closing Create is Update only in update mode."""
    designer = os.path.join(os.path.dirname(os.environ["ZELM_GUI_RESULT"]), "edit-designer")
    with open(designer, "w", encoding="utf-8") as out:
        out.write('#!/bin/sh\nexec "$ZELM_SHAFT_PROGRAM" replay "$@" "$ZELM_TEST_SOURCE/update-diameter.txt"\n')
    os.chmod(designer, os.stat(designer).st_mode | stat.S_IXUSR)
    os.environ["ZELM_SHAFT_DESIGNER"] = designer
    placement = FreeCAD.Placement(FreeCAD.Vector(0, 40, 0), FreeCAD.Rotation(0, 0, 30))
    shaft.Placement = placement
    doc.recompute()
    design, volume, undo = shaft.Design, shaft.Shape.Volume, doc.UndoCount
    FreeCADGui.Selection.clearSelection()
    FreeCADGui.Selection.addSelection(shaft)
    FreeCADGui.runCommand("ZelmShaft_Edit")
    import ZelmShaftObject
    assert [o.Name for o in doc.Objects if ZelmShaftObject.isShaft(o)] == [shaft.Name], doc.Objects
    assert shaft.Design != design, "the design was not replaced"
    assert abs(shaft.Shape.Volume - volume) > 1.0, (shaft.Shape.Volume, volume)
    assert all(abs(a - b) < 1e-12 for a, b in zip(shaft.Placement.toMatrix().A, placement.toMatrix().A)), \
        shaft.Placement
    assert doc.UndoCount == undo + 1, (doc.UndoCount, undo)
    assert FreeCADGui.getMainWindow().isEnabled()
    doc.undo()
    assert shaft.Design == design and abs(shaft.Shape.Volume - volume) < 1e-6 * volume


def speaksGerman():
    """The add-on's translations reach FreeCAD when its language is German."""
    FreeCADGui.setLocale("German")
    try:
        for context, text, german in [("ZelmShaft_New", "New shaft", "Neue Welle"),
                                      ("ZelmShaft_Edit", "Edit shaft", "Welle bearbeiten")]:
            found = QtCore.QCoreApplication.translate(context, text)
            assert found == german, (context, text, found)
    finally:
        FreeCADGui.setLocale("English")


def smoke():
    outcome = "failed"
    try:
        FreeCADGui.activateWorkbench("ZelmShaftWorkbench")
        import ZelmShaftCommands
        import ZelmShaftObject
        for command in ("ZelmShaft_New", "ZelmShaft_Edit"):
            assert command in FreeCADGui.listCommands(), command
        doc = FreeCAD.newDocument("Gearbox")
        result = ZelmShaftCommands.runDesigner(False, command=[
            os.environ["ZELM_SHAFT_PROGRAM"], "replay", "--remote-host", "{fd}",
            os.path.join(os.environ["ZELM_TEST_SOURCE"], "create.txt")])
        assert result is not None and result.returncode == 0, result and result.errors
        shafts = [o for o in doc.Objects if ZelmShaftObject.isShaft(o)]
        assert len(shafts) == 1 and shafts[0].Shape.Volume > 0, doc.Objects
        assert FreeCADGui.getMainWindow().isEnabled()
        picture = os.environ.get("ZELM_GUI_SCREENSHOT")
        if picture:
            view = FreeCADGui.ActiveDocument.ActiveView
            view.viewIsometric()
            view.fitAll()
            # Selected, the property view shows its design and check settings.
            FreeCADGui.Selection.clearSelection()
            FreeCADGui.Selection.addSelection(shafts[0])
            for _ in range(20):
                FreeCADGui.updateGui()
            # The screen, not the widgets: the 3D view draws with OpenGL.
            from PySide import QtGui
            QtGui.QGuiApplication.primaryScreen().grabWindow(0).save(picture)
        editShaft(doc, shafts[0])
        speaksGerman()
        outcome = "passed"
    except Exception:
        outcome = traceback.format_exc()
    with open(os.environ["ZELM_GUI_RESULT"], "w", encoding="utf-8") as out:
        out.write(outcome)
    os._exit(0)


QtCore.QTimer.singleShot(500, smoke)
