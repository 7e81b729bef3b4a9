# SPDX-License-Identifier: GPL-3.0-or-later
# Install-time part of the desktop entry: Exec gets the launcher's absolute path, quoted and
# escaped as desktop entries require, so a prefix with blanks works.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/beugungstraining")
foreach(reserved "\\" "\"" "`" "$")
  string(REPLACE "${reserved}" "\\${reserved}" exec "${exec}")
endforeach()
set(exec "\"${exec}\"")
string(REPLACE "\\" "\\\\" exec "${exec}") # the string value type escapes backslashes once more
string(REPLACE "%" "%%" exec "${exec}")
set(BEUGUNG_DESKTOP_EXEC "${exec}")
configure_file("${beugung_desktop_in}" "${beugung_desktop_out}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${beugung_desktop_out}")
