# The add-on in FreeCAD's GUI (run by RunGuiSmoke.sh under Xvfb, the add-on in the user's Mod
# folder): the workbench loads, New shaft runs the designer (a replay script through the remote
# host), and the shaft is in the document. Writes "passed" or the failure to ZELM_GUI_RESULT and,
# when ZELM_GUI_SCREENSHOT names a file, a picture of FreeCAD with the shaft.

import os
import traceback

import FreeCAD
import FreeCADGui
from PySide import QtCore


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
        outcome = "passed"
    except Exception:
        outcome = traceback.format_exc()
    with open(os.environ["ZELM_GUI_RESULT"], "w", encoding="utf-8") as out:
        out.write(outcome)
    os._exit(0)


QtCore.QTimer.singleShot(500, smoke)
