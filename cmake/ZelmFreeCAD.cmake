# The FreeCAD add-on (freecad/ZelmShaft): installed into FreeCAD's system Mod folder, where FreeCAD
# finds the workbench "ZELM Shaft" at its next start. The package only suggests FreeCAD: the
# programs work without it.
set(ZELM_FREECAD_MOD_DIR ${CMAKE_INSTALL_DATAROOTDIR}/freecad/Mod/ZelmShaft)
configure_file(${PROJECT_SOURCE_DIR}/freecad/ZelmShaft/package.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/freecad/package.xml @ONLY)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/freecad/ZelmShaft/ DESTINATION ${ZELM_FREECAD_MOD_DIR}
        PATTERN "package.xml.in" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/freecad/package.xml DESTINATION ${ZELM_FREECAD_MOD_DIR})
set(CPACK_DEBIAN_PACKAGE_SUGGESTS freecad)
