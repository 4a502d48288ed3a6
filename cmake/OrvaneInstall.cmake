# Installing and packaging: `cmake --install build [--prefix P]` lays out the programs, the six
# images, the desktop entry, the icon and the manual pages in the GNU directories; `cpack -G DEB`
# in the build folder wraps the same files in a Debian package. Included last from the top
# CMakeLists.txt, so that every program target exists. Tests, benchmarks and the image painters
# have no install rules: they stay in the build folder.
# GNUInstallDirs and ORVANE_INSTALL_DATA (where the images go, and where the viewer looks for them
# relative to its own folder) come from the top CMakeLists.txt.

# Whichever programs this build has (the viewer and renderer need ORVANE_VIEWER).
set(ORVANE_PROGRAMS)
foreach(program orvane orvane-roll orvane-render)
  if(TARGET ${program})
    list(APPEND ORVANE_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${ORVANE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, section 6 (games and toys), gzip-compressed as Debian installs them.
find_program(ORVANE_GZIP gzip REQUIRED)
set(ORVANE_MAN_PAGES)
foreach(program ${ORVANE_PROGRAMS})
  set(page ${CMAKE_BINARY_DIR}/man/${program}.6)
  configure_file(${PROJECT_SOURCE_DIR}/doc/man/${program}.6.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND ${ORVANE_GZIP} -9 -n -c ${page} > ${page}.gz
                     DEPENDS ${page}
                     COMMENT "Compressing the manual page ${program}.6")
  list(APPEND ORVANE_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(orvane_man_pages ALL DEPENDS ${ORVANE_MAN_PAGES})
install(FILES ${ORVANE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TARGET orvane)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/Data/ DESTINATION ${ORVANE_INSTALL_DATA}
          FILES_MATCHING PATTERN "*.bmp")
  install(FILES ${PROJECT_SOURCE_DIR}/dist/orvane.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          FILES_MATCHING PATTERN "orvane.png")
endif()

# Installs into a temporary prefix, moves it, and runs the programs from there (needs the viewer
# and an X server, like the window tests: one at a time).
if(ORVANE_TESTS AND TARGET orvane)
  add_test(NAME install_relocated
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/installed.sh ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION} ${ORVANE_PROGRAMS})
  set_tests_properties(install_relocated PROPERTIES LABELS "install;e2e" TIMEOUT 120
                                                    RUN_SERIAL TRUE)
endif()

# The Debian package. Its library dependencies are worked out by dpkg-shlibdeps (dpkg-dev) from
# the installed programs. Two things they cannot show: SDL opens libGL (and through it Mesa's
# drivers) only at run time, and the panels want their font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random star systems from dice tables, shown in 3D")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane rolls a random star and its planets from dice tables, tracing every die and\n"
    "printing a report of the system, and shows the system as an animated OpenGL scene:\n"
    "textured, lit spheres on orbit rings, cloud layers and an information panel.\n"
    "Every system is reproduced by its key. orvane-roll rolls, exports, finds and counts\n"
    "systems without a window, and orvane-render draws a system to a PNG file without one.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-liberation")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
