# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Fails, naming the file and the include, where a library of src/ includes a header of a library
# above it (data < scorelog < ui < drill < app), or a tool includes one of the drill or the window;
# and where src/CMakeLists.txt or tools/CMakeLists.txt links such a library.
# Run as: cmake -DSOURCE_DIR=<repo> -P check_layering.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(layers data scorelog ui drill app)
set(refused_in_tools drill ui)
set(faults "")

# The folder names of the project's own includes in `file`: "ui" for #include "ui/frm_haupt.h".
function(included_layers file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    list(APPEND found "${header}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

list(LENGTH layers layer_count)
math(EXPR last "${layer_count} - 1")
foreach(rank RANGE ${last})
  list(GET layers ${rank} layer)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/${layer}/*.h"
       "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(file IN LISTS files)
    included_layers("${SOURCE_DIR}/${file}" headers)
    foreach(header IN LISTS headers)
      string(REGEX REPLACE "/.*" "" folder "${header}")
      list(FIND layers "${folder}" above)
      if(above GREATER rank)
        list(APPEND faults "${file} includes \"${header}\": ${layer} is below ${folder}")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/tools/*.h"
     "${SOURCE_DIR}/tools/*.cpp")
foreach(file IN LISTS files)
  included_layers("${SOURCE_DIR}/${file}" headers)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "/.*" "" folder "${header}")
    if(folder IN_LIST refused_in_tools)
      list(APPEND faults "${file} includes \"${header}\": the tools use no ${folder}/")
    endif()
  endforeach()
endforeach()

# Each library's links follow its includes: none links a library above it.
file(STRINGS "${SOURCE_DIR}/src/CMakeLists.txt" links REGEX "^target_link_libraries\\(beugung_")
foreach(line IN LISTS links)
  string(REGEX REPLACE "^target_link_libraries\\(beugung_([a-z_]+) .*" "\\1" layer "${line}")
  list(FIND layers "${layer}" rank)
  if(rank EQUAL -1)
    continue()
  endif()
  foreach(above RANGE ${rank} ${last})
    list(GET layers ${above} folder)
    if(NOT above EQUAL rank AND line MATCHES "[ \t]beugung_${folder}([ \t)]|$)")
      list(APPEND faults "src/CMakeLists.txt links ${folder} into ${layer}: ${line}")
    endif()
  endforeach()
endforeach()

# The tools' links follow their includes.
file(STRINGS "${SOURCE_DIR}/tools/CMakeLists.txt" links REGEX "beugung_(drill|ui)")
foreach(line IN LISTS links)
  string(STRIP "${line}" line)
  list(APPEND faults "tools/CMakeLists.txt links the drill or the window: ${line}")
endforeach()

foreach(fault IN LISTS faults)
  message(NOTICE "${fault}") # one line each, unwrapped
endforeach()
if(faults)
  list(LENGTH faults count)
  message(FATAL_ERROR "Layering broken in ${count} places")
endif()
message(STATUS "Layering holds")
