# SPDX-License-Identifier: GPL-3.0-or-later
# Install-time: makes the new MIME type and menu entry known in the prefix. Skipped for a staged
# install (DESTDIR: the package, whose dpkg triggers do it, and the uninstall's dry run).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
find_program(update_mime update-mime-database)
if(update_mime)
  execute_process(COMMAND "${update_mime}" "${CMAKE_INSTALL_PREFIX}/share/mime"
                  OUTPUT_QUIET ERROR_QUIET)
endif()
find_program(update_desktop update-desktop-database)
if(update_desktop)
  execute_process(COMMAND "${update_desktop}" "${CMAKE_INSTALL_PREFIX}/share/applications"
                  OUTPUT_QUIET ERROR_QUIET)
endif()
