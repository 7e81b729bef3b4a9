# SPDX-License-Identifier: GPL-3.0-or-later
# `make install` and `make deb`: the program folder lib/beugungstraining (the trainer and the
# bundled course, nothing else), the launcher and the tools in bin, the desktop entry, icons,
# MIME type, AppStream metainfo, man pages and the copyright file. `make uninstall PREFIX=...`
# removes what these rules put into that prefix (packaging/uninstall.cmake); Bilanz.txt stays.

# A user's own install (no root) is the default; a system-wide one writes the score log into
# each user's data folder instead of the read-only program folder.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()

# One component for all rules, so a test can install into a scratch prefix with a manifest of
# its own and leave install_manifest.txt of a real install alone.
set(BEUGUNG_INSTALL_COMPONENT beugungstraining)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME ${BEUGUNG_INSTALL_COMPONENT})
set(beugung_program_dir lib/beugungstraining)
set(beugung_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(beugung_generated ${PROJECT_BINARY_DIR}/packaging)

# The command-line tools installed beside the launcher, each with its man page.
set(BEUGUNG_TOOLS deklinationstabelle bilanz-diagramm kursbau)

install(TARGETS beugungstraining RUNTIME DESTINATION ${beugung_program_dir})
install(FILES ${BEUGUNG_COURSE_FILES} DESTINATION ${beugung_program_dir})
install(PROGRAMS ${beugung_packaging}/beugungstraining.sh DESTINATION bin RENAME beugungstraining)
install(TARGETS ${BEUGUNG_TOOLS} RUNTIME DESTINATION bin)

install(FILES ${beugung_packaging}/beugungstraining.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 32 48 128)
  install(FILES ${beugung_packaging}/icons/beugungstraining-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME beugungstraining.png)
endforeach()
install(FILES ${beugung_packaging}/beugungstraining-mime.xml DESTINATION share/mime/packages
        RENAME beugungstraining.xml)
configure_file(${beugung_packaging}/example.beugungstraining.Beugungstraining.metainfo.xml
               ${beugung_generated}/example.beugungstraining.Beugungstraining.metainfo.xml @ONLY)
install(FILES ${beugung_generated}/example.beugungstraining.Beugungstraining.metainfo.xml
        DESTINATION share/metainfo)

# Man pages and the changelog are installed compressed, as Debian policy asks; -n keeps the
# time stamp out, so the package is the same from one build to the next. They and the metainfo
# take the version from the project, its one home. Each program has an English man page in man1
# and its German original in de/man1.
find_program(BEUGUNG_GZIP gzip REQUIRED)
set(beugung_compressed)
function(beugung_compress source plain)
  configure_file(${source} ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${BEUGUNG_GZIP} -9nkf ${plain}
    DEPENDS ${plain} VERBATIM)
  set(beugung_compressed ${beugung_compressed} ${plain}.gz PARENT_SCOPE)
endfunction()
foreach(program IN ITEMS beugungstraining ${BEUGUNG_TOOLS})
  beugung_compress(${beugung_packaging}/man/en/${program}.1 ${beugung_generated}/man/${program}.1)
  install(FILES ${beugung_generated}/man/${program}.1.gz DESTINATION share/man/man1)
  beugung_compress(${beugung_packaging}/man/${program}.1 ${beugung_generated}/man/de/${program}.1)
  install(FILES ${beugung_generated}/man/de/${program}.1.gz DESTINATION share/man/de/man1)
endforeach()
beugung_compress(${beugung_packaging}/changelog ${beugung_generated}/changelog)
set(changelog_gz ${beugung_generated}/changelog.gz)
add_custom_target(compressed_docs ALL DEPENDS ${beugung_compressed})
install(FILES ${beugung_packaging}/copyright ${changelog_gz}
        DESTINATION share/doc/beugungstraining)
install(FILES ${beugung_packaging}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME beugungstraining)

# The desktop entry names the launcher by its absolute path, known only at install time.
install(CODE "set(beugung_desktop_in [[${beugung_packaging}/beugungstraining.desktop.in]])
set(beugung_desktop_out [[${PROJECT_BINARY_DIR}/packaging/beugungstraining.desktop]])")
install(SCRIPT ${beugung_packaging}/install_desktop_file.cmake)
# A user's own install refreshes the MIME and menu databases of its prefix, so a double-click
# on a course works at once; a package leaves that to dpkg's triggers.
install(SCRIPT ${beugung_packaging}/refresh_desktop_databases.cmake)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${CMAKE_INSTALL_PREFIX}
          -DCOMPONENT=${BEUGUNG_INSTALL_COMPONENT} -P ${beugung_packaging}/uninstall.cmake
  COMMENT "Removing what the install rules put into ${CMAKE_INSTALL_PREFIX}")

# `make deb`: one Debian package of the whole install, for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME beugungstraining)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Beugungstraining maintainers <maintainers@users.noreply.c-seed-eb65bd69.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for the declension of Latin nouns")
# The synopsis is the summary above; CPack indents these lines and writes the empty one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Beugungstraining asks a random Latin noun in one of the ten cases; the
student types the form and ticks the gender, and gets up to three points.
The trainer comes with a course for the five declensions, reads courses
written for it on Windows, and keeps a score log for every run.

The user interface is in German. Three command-line tools come with it:
deklinationstabelle prints every form a course expects, kursbau builds a
course from a vocabulary list, bilanz-diagramm draws a student's progress
from the score log.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so shlibdeps cannot see them: the German texts of Qt's dialogs and a
# sans-serif face for the window's "Arial".
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2 | fonts-liberation")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_ARCHIVE_TYPE gnutar)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${BEUGUNG_INSTALL_COMPONENT};/")
include(CPack)
