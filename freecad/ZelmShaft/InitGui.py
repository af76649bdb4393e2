# The ZELM Shaft workbench: New shaft and Edit shaft. FreeCAD runs this file with names of its
# own (Workbench, Gui, FreeCAD); a class body sees none of this file's imports, so the icon is set
# after the class.

import os

import ZelmShaftObject

# The add-on's texts in the user's language: the translations installed with it, and those of a
# build tree when the add-on runs from the sources (ZELM_SHAFT_TRANSLATIONS names their folder).
for folder in (ZelmShaftObject.resourcePath("translations"), os.environ.get("ZELM_SHAFT_TRANSLATIONS", "")):
    if folder and os.path.isdir(folder):
        Gui.addLanguagePath(folder)  # noqa: F821
Gui.updateLocale()  # noqa: F821


class ZelmShaftWorkbench(Workbench):  # noqa: F821 (FreeCAD's own class, there when this runs)
    MenuText = FreeCAD.Qt.translate("Workbench", "ZELM Shaft")  # noqa: F821
    ToolTip = FreeCAD.Qt.translate("Workbench",  # noqa: F821
                                   "Design, calculate and build stepped shafts on two bearings")

    def Initialize(self):
        import FreeCADGui
        import ZelmShaftCommands  # noqa: F401 (registers the commands)
        import ZelmShaftObject
        commands = ["ZelmShaft_New", "ZelmShaft_Edit"]
        self.appendToolbar("ZELM Shaft", commands)
        self.appendMenu("ZELM Shaft", commands)
        FreeCADGui.addPreferencePage(ZelmShaftObject.resourcePath("ZelmShaftPreferences.ui"), "ZELM Shaft")

    def GetClassName(self):
        return "Gui::PythonWorkbench"


ZelmShaftWorkbench.Icon = ZelmShaftObject.iconPath("ZelmShaft.svg")
Gui.addWorkbench(ZelmShaftWorkbench())  # noqa: F821
