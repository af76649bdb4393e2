# The workbench's commands: New shaft and Edit shaft open the ZELM Shaft designer with FreeCAD as
# its host (ZelmShaftHost); the designer's own messages tell the user what it refuses.

import FreeCAD
import FreeCADGui

import ZelmShaftHost
import ZelmShaftObject as shafts

translate = FreeCAD.Qt.translate
QT_TRANSLATE_NOOP = FreeCAD.Qt.QT_TRANSLATE_NOOP

# Object types a new shaft can be placed on.
COORDINATE_SYSTEMS = ("PartDesign::CoordinateSystem", "App::Origin")


def activePart(doc):
    """The active App::Part of the document's view, or None."""
    view = FreeCADGui.ActiveDocument.ActiveView if FreeCADGui.ActiveDocument else None
    if view is None or not hasattr(view, "getActiveObject"):
        return None
    part = view.getActiveObject("part")
    return part if part is not None and part.Document == doc else None


def newShaftPlacement(selection, container):
    """The placement of a new shaft: on the one selected coordinate system, else the origin;
    relative to the container it goes into."""
    systems = [obj for obj in selection if obj.TypeId in COORDINATE_SYSTEMS]
    placement = systems[0].getGlobalPlacement() if len(systems) == 1 else FreeCAD.Placement()
    if container is not None:
        placement = container.getGlobalPlacement().inverse().multiply(placement)
    return placement


def runDesigner(update, command=None):
    """Opens the designer on the active document and waits for it; the document is the host's."""
    doc = FreeCAD.ActiveDocument
    if doc is None:
        return None
    selection = FreeCADGui.Selection.getSelection(doc.Name)
    container = activePart(doc)
    placement = None if update else newShaftPlacement(selection, container)
    session = ZelmShaftHost.HostSession(doc, update, selection, placement, container)
    window = FreeCADGui.getMainWindow()
    window.setEnabled(False)
    try:
        result = session.run(command, idle=FreeCADGui.updateGui)
    except Exception as error:
        window.setEnabled(True)
        showError(str(error))
        return None
    window.setEnabled(True)
    if result.returncode != 0:
        showError(result.errors.strip() or translate("ZelmShaft", "The designer ended with status {}.")
                  .format(result.returncode))
    for name in result.created + result.updated:
        FreeCADGui.Selection.clearSelection()
        FreeCADGui.Selection.addSelection(doc.getObject(name))
    return result


def showError(text):
    from PySide import QtGui
    FreeCAD.Console.PrintError("ZELM Shaft: {}\n".format(text))
    QtGui.QMessageBox.warning(FreeCADGui.getMainWindow(), translate("ZelmShaft", "ZELM Shaft"), text)


class NewShaft:
    def GetResources(self):
        return {"Pixmap": shafts.iconPath("ZelmShaftNew.svg"),
                "MenuText": QT_TRANSLATE_NOOP("ZelmShaft_New", "New shaft"),
                "ToolTip": QT_TRANSLATE_NOOP("ZelmShaft_New",
                                             "Design a new shaft in the ZELM Shaft designer and put it "
                                             "into the document, on the selected coordinate system")}

    def IsActive(self):
        return FreeCAD.ActiveDocument is not None

    def Activated(self):
        runDesigner(update=False)


class EditShaft:
    def GetResources(self):
        return {"Pixmap": shafts.iconPath("ZelmShaftEdit.svg"),
                "MenuText": QT_TRANSLATE_NOOP("ZelmShaft_Edit", "Edit shaft"),
                "ToolTip": QT_TRANSLATE_NOOP("ZelmShaft_Edit",
                                             "Open the selected ZELM shaft in the designer; Update "
                                             "replaces its design and shape")}

    def IsActive(self):
        return FreeCAD.ActiveDocument is not None

    def Activated(self):
        runDesigner(update=True)


FreeCADGui.addCommand("ZelmShaft_New", NewShaft())
FreeCADGui.addCommand("ZelmShaft_Edit", EditShaft())
