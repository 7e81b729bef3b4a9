# SPDX-License-Identifier: GPL-3.0-or-later
# Removes from PREFIX every file that installing BUILD_DIR into PREFIX puts there, whichever
# install put it there: the install rules are run once more into a scratch DESTDIR, and what
# lands there is what goes. Bilanz.txt is never installed, so the score log stays, and with it
# the program's folder.
foreach(var BUILD_DIR PREFIX COMPONENT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "uninstall.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(prefix "${PREFIX}" ABSOLUTE)

string(RANDOM LENGTH 8 tag)
set(stage "${BUILD_DIR}/uninstall-stage-${tag}")
file(REMOVE_RECURSE "${stage}")
set(ENV{DESTDIR} "${stage}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                        --component "${COMPONENT}"
                RESULT_VARIABLE staged OUTPUT_QUIET ERROR_VARIABLE stage_errors)
unset(ENV{DESTDIR})
if(NOT staged EQUAL 0)
  file(REMOVE_RECURSE "${stage}")
  message(FATAL_ERROR "Cannot tell what an install into ${prefix} holds:\n${stage_errors}")
endif()

file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE "${stage}${prefix}"
     "${stage}${prefix}/*")
file(REMOVE_RECURSE "${stage}")
file(REMOVE "${BUILD_DIR}/install_manifest_${COMPONENT}.txt")

set(folders)
foreach(relative IN LISTS staged_files)
  set(f "${prefix}/${relative}")
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
  get_filename_component(folder "${relative}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()

# Folders of this program's own go when empty; shared ones (bin, share/applications, ...) stay.
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  if(NOT folder MATCHES "(^|/)beugungstraining$" OR NOT IS_DIRECTORY "${prefix}/${folder}")
    continue()
  endif()
  file(GLOB left LIST_DIRECTORIES true "${prefix}/${folder}/*" "${prefix}/${folder}/.*")
  if(left)
    message(STATUS "Kept ${prefix}/${folder}: it still holds files, such as the score log Bilanz.txt")
  else()
    file(REMOVE_RECURSE "${prefix}/${folder}")
  endif()
endforeach()

# The prefix's MIME and menu databases forget the removed type and entry. A database that no
# longer describes anything (no MIME package, no desktop entry left) was only ours and goes.
set(mime "${prefix}/share/mime")
file(GLOB mime_packages "${mime}/packages/*")
if(IS_DIRECTORY "${mime}/packages" AND NOT mime_packages)
  file(REMOVE_RECURSE "${mime}")
elseif(mime_packages)
  find_program(update_mime update-mime-database)
  if(update_mime)
    execute_process(COMMAND "${update_mime}" "${mime}" OUTPUT_QUIET ERROR_QUIET)
  endif()
endif()
set(applications "${prefix}/share/applications")
file(GLOB_RECURSE entries "${applications}/*.desktop")
if(NOT entries)
  file(REMOVE "${applications}/mimeinfo.cache")
elseif(EXISTS "${applications}")
  find_program(update_desktop update-desktop-database)
  if(update_desktop)
    execute_process(COMMAND "${update_desktop}" "${applications}" OUTPUT_QUIET ERROR_QUIET)
  endif()
endif()
