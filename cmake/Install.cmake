# `make install`: a self-contained program folder under lib/beugungstraining (the program and the
# course; Bilanz.txt is written there later), a launcher in bin, a desktop entry and an icon.
# `make uninstall` removes what install_manifest.txt lists, so the score log stays.

# The program writes its score log next to itself, so the default prefix must be writable.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()

# One component for all rules, so a test can install into a scratch prefix with a manifest of
# its own and leave install_manifest.txt of a real install alone.
set(BEUGUNG_INSTALL_COMPONENT beugungstraining)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME ${BEUGUNG_INSTALL_COMPONENT})
set(beugung_program_dir lib/beugungstraining)

install(TARGETS beugungstraining RUNTIME DESTINATION ${beugung_program_dir})
file(GLOB beugung_course_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/course/*.ind
     ${PROJECT_SOURCE_DIR}/course/*.txt)
install(FILES ${beugung_course_files} DESTINATION ${beugung_program_dir})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/beugungstraining.sh DESTINATION bin
        RENAME beugungstraining)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/beugungstraining.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# The desktop entry names the launcher by its absolute path, known only at install time.
install(CODE "set(beugung_desktop_in [[${PROJECT_SOURCE_DIR}/packaging/beugungstraining.desktop.in]])
set(beugung_desktop_out [[${PROJECT_BINARY_DIR}/packaging/beugungstraining.desktop]])")
install(SCRIPT ${PROJECT_SOURCE_DIR}/packaging/install_desktop_file.cmake)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake
  COMMENT "Removing the files of install_manifest.txt")
