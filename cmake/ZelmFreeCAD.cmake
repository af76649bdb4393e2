# The FreeCAD add-on (freecad/ZelmShaft): installed into FreeCAD's system Mod folder, where FreeCAD
# finds the workbench "ZELM Shaft" at its next start. The package only suggests FreeCAD: the
# programs work without it.
set(ZELM_FREECAD_MOD_DIR ${CMAKE_INSTALL_DATAROOTDIR}/freecad/Mod/ZelmShaft)
configure_file(${PROJECT_SOURCE_DIR}/freecad/ZelmShaft/package.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/freecad/package.xml @ONLY)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/freecad/ZelmShaft/ DESTINATION ${ZELM_FREECAD_MOD_DIR}
        PATTERN "package.xml.in" EXCLUDE PATTERN "__pycache__" EXCLUDE PATTERN "*.ts" EXCLUDE)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/freecad/package.xml DESTINATION ${ZELM_FREECAD_MOD_DIR})
set(CPACK_DEBIAN_PACKAGE_SUGGESTS freecad)

# The add-on's translations: Qt's .ts files beside it, made .qm by lrelease into
# <build>/freecad/translations and installed where the add-on adds them to FreeCAD's languages.
find_program(ZELM_LRELEASE NAMES lrelease lrelease-qt5 HINTS /usr/lib/qt5/bin /usr/lib/qt6/bin)
file(GLOB zelm_freecad_ts ${PROJECT_SOURCE_DIR}/freecad/ZelmShaft/Resources/translations/*.ts)
set(ZELM_FREECAD_TRANSLATIONS ${CMAKE_CURRENT_BINARY_DIR}/freecad/translations)
if(ZELM_LRELEASE)
  set(zelm_freecad_qm)
  foreach(ts ${zelm_freecad_ts})
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${ZELM_FREECAD_TRANSLATIONS}/${name}.qm)
    add_custom_command(OUTPUT ${qm}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELM_FREECAD_TRANSLATIONS}
                       COMMAND ${ZELM_LRELEASE} -silent ${ts} -qm ${qm}
                       DEPENDS ${ts} VERBATIM)
    list(APPEND zelm_freecad_qm ${qm})
  endforeach()
  add_custom_target(zelm_freecad_translations ALL DEPENDS ${zelm_freecad_qm})
  install(FILES ${zelm_freecad_qm} DESTINATION ${ZELM_FREECAD_MOD_DIR}/Resources/translations)
else()
  message(WARNING "lrelease (Debian qttools5-dev-tools) was not found: the FreeCAD add-on is installed "
                  "without its translations")
endif()
