# Installing and packaging: `cmake --install build [--prefix P]` lays out the programs, the six
# images, the desktop entry, the AppStream metainfo, the icon, the manual pages, the generation and
# survey libraries with their headers, CMake package and pkg-config file, and the copyright and
# changelog in the GNU directories; `cpack -G DEB` in the build folder wraps the same files in a
# Debian package. Included last from the top CMakeLists.txt, so that every target exists. Tests,
# benchmarks and the image painters have no install rules: they stay in the build folder.
# GNUInstallDirs and ORVANE_INSTALL_DATA (where the images go, and where the viewer looks for them
# relative to its own folder) come from the top CMakeLists.txt.

# Whichever programs this build has (the viewer and renderer need ORVANE_VIEWER).
set(ORVANE_PROGRAMS)
foreach(program orvane orvane-roll orvane-render orvane-catalogue)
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

# The libraries, for other people's programs. Static: the package then carries no shared object
# whose SONAME and ABI would have to be kept stable while the interface is still young, and our own
# programs keep linking them as they always have. Headers install by folder, so a new public header
# needs no rule here.
set_target_properties(orvane_text PROPERTIES EXPORT_NAME text)
set_target_properties(orvane_generation PROPERTIES EXPORT_NAME generation)
set_target_properties(orvane_survey PROPERTIES EXPORT_NAME survey)
install(TARGETS orvane_text orvane_generation orvane_survey EXPORT OrvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# `cpack` and `cmake --install --strip` strip the programs; the archives get what Debian's own
# tools give them: debug sections out, symbols kept (this build's debug information is most of
# their size).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(archive $<TARGET_FILE_NAME:orvane_text> $<TARGET_FILE_NAME:orvane_generation>
                    $<TARGET_FILE_NAME:orvane_survey>)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/\${archive}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/text/include/ ${PROJECT_SOURCE_DIR}/generation/include/
                  ${PROJECT_SOURCE_DIR}/survey/include/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set(ORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orvane)
install(EXPORT OrvaneTargets NAMESPACE Orvane:: DESTINATION ${ORVANE_CMAKE_DIR})
include(CMakePackageConfigHelpers)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrvaneConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/package/OrvaneConfig.cmake
                              INSTALL_DESTINATION ${ORVANE_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/OrvaneConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/OrvaneConfig.cmake
              ${CMAKE_BINARY_DIR}/package/OrvaneConfigVersion.cmake
        DESTINATION ${ORVANE_CMAKE_DIR})
file(RELATIVE_PATH ORVANE_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ORVANE_PC_PREFIX "${ORVANE_PC_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/orvane.pc.in ${CMAKE_BINARY_DIR}/package/orvane.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/orvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The package's documents where Debian keeps them (named after the package, not the project):
# the licence as a machine-readable copyright file and the changelog, compressed as Debian does.
set(ORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvane)
# Both are read here at configure time; an edit to either configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
                                                               ${PROJECT_SOURCE_DIR}/dist/changelog)
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@example.org>")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ORVANE_LICENSE)
if(NOT ORVANE_LICENSE MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: expected a 'Copyright (c) YEAR HOLDER' line, a blank line, "
                      "then the licence text")
endif()
set(ORVANE_COPYRIGHT ${CMAKE_MATCH_1})
# A field's continuation lines start with a space; an empty line is written " .".
string(REPLACE "\n" "\n " ORVANE_LICENSE_TEXT " ${CMAKE_MATCH_2}")
string(REPLACE "\n \n" "\n .\n" ORVANE_LICENSE_TEXT "${ORVANE_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/dist/copyright.in ${CMAKE_BINARY_DIR}/package/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION ${ORVANE_DOC_DIR})

# The latest changelog entry is the release being built: its version must be the project's, and
# its date is the release date the metainfo shows.
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/changelog ORVANE_CHANGELOG_TOP LIMIT_COUNT 1)
string(REPLACE "." "\\." ORVANE_VERSION_PATTERN ${PROJECT_VERSION})
if(NOT ORVANE_CHANGELOG_TOP MATCHES "^orvane \\(${ORVANE_VERSION_PATTERN}\\) ")
  message(FATAL_ERROR "dist/changelog starts with '${ORVANE_CHANGELOG_TOP}': add an entry for "
                      "version ${PROJECT_VERSION} (the project() version) at the top")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/changelog ORVANE_CHANGELOG_SIGNATURE
     REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ " LIMIT_COUNT 1)
set(ORVANE_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT ORVANE_CHANGELOG_SIGNATURE MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "dist/changelog: the latest entry has no ' -- NAME <MAIL>  DATE' line")
endif()
set(ORVANE_RELEASE_DAY ${CMAKE_MATCH_1})
set(ORVANE_RELEASE_YEAR ${CMAKE_MATCH_3})
list(FIND ORVANE_MONTHS ${CMAKE_MATCH_2} ORVANE_RELEASE_MONTH)
math(EXPR ORVANE_RELEASE_MONTH "${ORVANE_RELEASE_MONTH} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" ORVANE_RELEASE_MONTH ${ORVANE_RELEASE_MONTH})
string(REGEX REPLACE "^([0-9])$" "0\\1" ORVANE_RELEASE_DAY ${ORVANE_RELEASE_DAY})
set(ORVANE_RELEASE_VERSION ${PROJECT_VERSION})
set(ORVANE_RELEASE_DATE ${ORVANE_RELEASE_YEAR}-${ORVANE_RELEASE_MONTH}-${ORVANE_RELEASE_DAY})
set(ORVANE_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${ORVANE_CHANGELOG_GZ}
                   COMMAND ${ORVANE_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/dist/changelog >
                           ${ORVANE_CHANGELOG_GZ}
                   DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog
                   COMMENT "Compressing the changelog")
add_custom_target(orvane_changelog ALL DEPENDS ${ORVANE_CHANGELOG_GZ})
install(FILES ${ORVANE_CHANGELOG_GZ} DESTINATION ${ORVANE_DOC_DIR})

# For software centres, beside the desktop entry it names as its launchable; AppStream wants a
# reverse-DNS id, which the desktop entry's file name is not.
if(TARGET orvane)
  configure_file(${PROJECT_SOURCE_DIR}/dist/org.example.orvane.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/package/org.example.orvane.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/org.example.orvane.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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

# examples/ built outside the tree against a fresh install, once with the CMake package and once
# with pkg-config. Not in a sanitizer build: the installed archives would then need the sanitizer
# runtimes, which an outside program does not link.
if(ORVANE_TESTS AND NOT ORVANE_SANITIZE)
  foreach(mode cmake pkg-config)
    add_test(NAME install_example_${mode}
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/example.sh ${mode}
                     ${CMAKE_BINARY_DIR} $<TARGET_FILE:orvane-roll>)
    set_tests_properties(install_example_${mode} PROPERTIES LABELS install TIMEOUT 300)
  endforeach()
  # The README's C++ examples, as they stand, against the same kind of install.
  add_test(NAME install_readme_cpp
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/example.sh readme
                   ${CMAKE_BINARY_DIR} $<TARGET_FILE:orvane-roll>)
  set_tests_properties(install_readme_cpp PROPERTIES LABELS install TIMEOUT 300)
endif()

# The Debian package. Its library dependencies are worked out by dpkg-shlibdeps (dpkg-dev) from
# the installed programs. Two things they cannot show: SDL opens libGL (and through it Mesa's
# drivers) only at run time, and the panels want their font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane developers")
# CPACK_PACKAGE_CONTACT is set above, for the copyright file.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random star systems from dice tables, shown in 3D")
# Each line is shown indented by one column and lintian wants them within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane rolls a random star and its planets from dice tables, tracing every\n"
    "die and printing a report of the system, and shows the system as an animated\n"
    "OpenGL scene: textured, lit spheres on orbit rings, cloud layers and an\n"
    "information panel. Every system is reproduced by its key.\n"
    "orvane-roll rolls, exports, finds and counts systems without a window,\n"
    "orvane-render draws a system to a PNG file without one, and orvane-catalogue\n"
    "keeps a campaign's systems with names, notes and tags. The generation and\n"
    "survey libraries come with their headers, a CMake package and a pkg-config\n"
    "file, for C++ programs of your own.")
if(ORVANE_PYTHON)
  list(APPEND CPACK_PACKAGE_DESCRIPTION
       "\nThe Python module orvane rolls, finds, counts and catalogues systems from\n"
       "scripts and notebooks.")
endif()
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# Its menu entry's categories are Science and Astronomy; the manual pages stay in section 6.
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-liberation")
# The Python module is built for one version of Python 3, whose interpreter it needs (Debian's own
# modules depend on it so).
if(ORVANE_PYTHON)
  math(EXPR ORVANE_PYTHON_NEXT "${Python3_VERSION_MINOR} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~)"
         ", python3 (<< ${Python3_VERSION_MAJOR}.${ORVANE_PYTHON_NEXT})")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
