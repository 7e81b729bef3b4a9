# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (scripts/windows-build.sh, `make windows`): the trainer as a GUI program, the
# tools as console programs, and the rules that lay out the portable program folder, which the
# zip and the installer hold: the programs, the Qt and MinGW runtime DLLs they load and nothing
# else, Qt's Windows platform plugins and style, Qt's German strings, the course and the licence.

set_target_properties(beugungstraining PROPERTIES WIN32_EXECUTABLE ON)
# Known folders and the owner of a file: shell32/ole32 and advapi32.
target_link_libraries(beugung_scorelog PRIVATE shell32 ole32 advapi32)

# The packing script reads the one version from here.
file(WRITE ${PROJECT_BINARY_DIR}/beugungstraining-version.txt "${PROJECT_VERSION}\n")

if(BEUGUNG_BUILD_TESTS AND NOT TARGET GTest::gtest)
  # Debian ships GoogleTest as source; it is built with the trainer for Windows.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME beugungstraining)
install(TARGETS beugungstraining deklinationstabelle bilanz-diagramm kursbau
        RUNTIME DESTINATION .)
install(FILES ${BEUGUNG_COURSE_FILES} ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

get_target_property(beugung_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(beugung_qt_bin ${beugung_qt_core} DIRECTORY)
get_filename_component(beugung_qt_prefix ${beugung_qt_bin} DIRECTORY)
install(FILES ${beugung_qt_bin}/Qt6Core.dll ${beugung_qt_bin}/Qt6Gui.dll
              ${beugung_qt_bin}/Qt6Widgets.dll DESTINATION .)
# qoffscreen: bilanz-diagramm draws its chart without a screen.
install(FILES ${beugung_qt_prefix}/plugins/platforms/qwindows.dll
              ${beugung_qt_prefix}/plugins/platforms/qoffscreen.dll DESTINATION platforms)
install(FILES ${beugung_qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${beugung_qt_prefix}/translations/qtbase_de.qm DESTINATION translations)

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path ${path} REALPATH)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "MinGW runtime ${dll} not found")
  endif()
  install(FILES ${path} DESTINATION .)
  list(APPEND BEUGUNG_MINGW_RUNTIME_DIRS_LIST ${path})
endforeach()

# Where wine finds these DLLs when the tests run from the build tree.
set(beugung_wine_path ${beugung_qt_bin})
foreach(path IN LISTS BEUGUNG_MINGW_RUNTIME_DIRS_LIST)
  get_filename_component(dir ${path} DIRECTORY)
  list(APPEND beugung_wine_path ${dir})
endforeach()
list(REMOVE_DUPLICATES beugung_wine_path)
set(BEUGUNG_WINE_PATH ${beugung_wine_path} CACHE INTERNAL "DLL folders for wine")

# The trainer's icon in the Explorer, the Start menu and on .ind files: the window's icons as
# one .ico, made at build time from the PNGs.
enable_language(RC)
find_program(BEUGUNG_CONVERT NAMES convert-im6.q16 convert REQUIRED) # Debian's ImageMagick
set(beugung_icons ${PROJECT_SOURCE_DIR}/packaging/icons)
set(beugung_ico ${PROJECT_BINARY_DIR}/beugungstraining.ico)
add_custom_command(OUTPUT ${beugung_ico}
  COMMAND ${BEUGUNG_CONVERT} ${beugung_icons}/beugungstraining-16.png
          ${beugung_icons}/beugungstraining-32.png ${beugung_icons}/beugungstraining-48.png
          ${beugung_icons}/beugungstraining-128.png ${beugung_ico}
  DEPENDS ${beugung_icons}/beugungstraining-16.png ${beugung_icons}/beugungstraining-32.png
          ${beugung_icons}/beugungstraining-48.png ${beugung_icons}/beugungstraining-128.png)
file(WRITE ${PROJECT_BINARY_DIR}/beugungstraining.rc
     "1 ICON \"${beugung_ico}\"\n")
add_custom_target(beugungstraining_icon DEPENDS ${beugung_ico})
add_dependencies(beugungstraining beugungstraining_icon)
target_sources(beugungstraining PRIVATE ${PROJECT_BINARY_DIR}/beugungstraining.rc)
