# ZELM Shaft add-on, without the GUI: the shaft object (ZelmShaftObject) is importable from here,
# so documents holding shafts open and recompute in FreeCADCmd too.
