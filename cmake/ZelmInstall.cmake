# Installing ZELM Shaft: the programs, their data under share/zelm-shaft, the settings file under
# etc/xdg/ZELM, the desktop entry, icon and AppStream metainfo, the man pages, and the Debian
# package built from the same rules with `cpack -G DEB`.
include(GNUInstallDirs)

set(ZELM_APP_ID de.zelm.Shaft)
set(ZELM_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/zelm-shaft)
set(ZELM_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zelm-shaft)
set(ZELM_PACKAGE_MAINTAINER "ZELM Shaft developers <zelm-shaft@zelm.invalid>"
    CACHE STRING "The Maintainer of the Debian package and its changelog")
# The release date: the build's date, or SOURCE_DATE_EPOCH for a reproducible build.
string(TIMESTAMP ZELM_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ZELM_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The settings lookup finds an installation's settings file from the program's own folder; the
# version is what --version prints.
target_compile_definitions(zelm_support PRIVATE ZELM_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
                                                ZELM_VERSION="${PROJECT_VERSION}")

set(zelm_programs zelm-shaft)
if(TARGET zelm-shaft-designer)
  list(APPEND zelm_programs zelm-shaft-designer)
endif()
install(TARGETS ${zelm_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Data: texts and help pages of each language, the part template, the keyed material files.
install(DIRECTORY ${ZELM_DATA_DIR}/resources ${ZELM_DATA_DIR}/templates
        DESTINATION ${ZELM_INSTALL_DATADIR})
install(DIRECTORY ${ZELM_DATA_DIR}/materials DESTINATION ${ZELM_INSTALL_DATADIR}
        FILES_MATCHING PATTERN "*.db")

# The settings file, written at install time for the prefix then in effect (so that
# `cmake --install --prefix` works too): its folders point at the installed data. For the prefix
# /usr it goes to /etc/xdg/ZELM, else to <prefix>/etc/xdg/ZELM, where the programs look for it.
# It is readable by every user, who all need the material files' password; an administrator who
# sets a password of the site's own can narrow that (see the README).
install(CODE "
  set(zelm_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  if(zelm_prefix STREQUAL \"/usr\")
    set(zelm_etc /etc)
  else()
    set(zelm_etc \"\${zelm_prefix}/etc\")
  endif()
  set(zelm_data \"${ZELM_INSTALL_DATADIR}\")
  if(NOT IS_ABSOLUTE \"\${zelm_data}\")
    set(zelm_data \"\${zelm_prefix}/\${zelm_data}\")
  endif()
  file(READ \"${PROJECT_SOURCE_DIR}/data/ZELM.conf\" zelm_settings)
  string(REGEX REPLACE \"\\n(DataPath|ParPath|ResourcePath)=([^\\n/][^\\n]*)\"
         \"\\n\\\\1=\${zelm_data}/\\\\2\" zelm_settings \"\${zelm_settings}\")
  string(RANDOM LENGTH 12 zelm_stage)
  set(zelm_stage \"${CMAKE_CURRENT_BINARY_DIR}/install-settings-\${zelm_stage}\")
  file(WRITE \"\${zelm_stage}/ZELM.conf\" \"\${zelm_settings}\")
  file(INSTALL DESTINATION \"\${zelm_etc}/xdg/ZELM\" TYPE FILE FILES \"\${zelm_stage}/ZELM.conf\"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(REMOVE_RECURSE \"\${zelm_stage}\")
")

# Desktop integration.
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/${ZELM_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/desktop/${ZELM_APP_ID}.metainfo.xml @ONLY)
if(TARGET zelm-shaft-designer)
  install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${ZELM_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/${ZELM_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/desktop/${ZELM_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()

# Man pages from each program's --help, compressed as Debian keeps them. The version is the
# project's, which --version prints too (the install tests check that).
find_program(ZELM_HELP2MAN help2man REQUIRED)
find_program(ZELM_GZIP gzip REQUIRED)
find_program(ZELM_TIMEOUT timeout REQUIRED)
set(zelm_man_pages)
foreach(program IN LISTS zelm_programs)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1)
  set(include ${PROJECT_SOURCE_DIR}/data/man/${program}.h2m)
  if(program STREQUAL "zelm-shaft")
    set(name "design and calculate a stepped shaft on two bearings")
  else()
    set(name "the designer window of ZELM Shaft")
  endif()
  # The designer needs no display for --help offscreen; a sanitizer build must not fail on leaks
  # of the window system's libraries at exit; a program that does not answer --help fails the
  # build instead of holding it.
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            LC_ALL=C.UTF-8 ${ZELM_TIMEOUT} 120 ${ZELM_HELP2MAN} --no-info --section=1 --name=${name}
            --version-string=${PROJECT_VERSION} --include=${include} --output=${page}
            $<TARGET_FILE:${program}>
    COMMAND ${ZELM_GZIP} -9nf ${page}
    DEPENDS ${program} ${include}
    COMMENT "Writing the man page of ${program}"
    VERBATIM)
  list(APPEND zelm_man_pages ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(zelm_man_pages ALL DEPENDS ${zelm_man_pages})

# The package's documents: copyright and changelog where Debian expects them.
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
  COMMAND ${ZELM_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(zelm_package_documents ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${ZELM_INSTALL_DOCDIR})
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles "/etc/xdg/ZELM/ZELM.conf\n")

# The FreeCAD add-on.
include(ZelmFreeCAD)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelm-shaft)
set(CPACK_PACKAGE_VENDOR ZELM)
set(CPACK_PACKAGE_CONTACT "${ZELM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design and calculate stepped shafts on two bearings")
# Lines of the long description as Debian shows them: under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [=[
ZELM Shaft designs a stepped shaft of up to 25 sections (cylinders, ring
grooves, keyways, locknut grooves and cones), puts it on two bearings, loads
it with radial forces, bending moments, axial forces and torques, and
calculates it as a beam with its own weight: support reactions, bearing
slopes, deflections and stresses, as lists and graphs.

The package holds the designer window, the zelm-shaft command line for batch
work, the material tables of four standards, the texts and help pages in
English and German, and the part template.]=])
# Installed with DESTDIR and the prefix /usr, so that the settings file lands in /etc/xdg.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
include(CPack)
