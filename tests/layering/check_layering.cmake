# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Fails, naming the file and the include, where a library of src/ includes a header of a library
# above it (data < scorelog < ui < drill < app), or a tool includes one of the drill or the window;
# and where src/CMakeLists.txt or tools/CMakeLists.txt links such a library, or a library of src/
# that the tools link includes or links the drill or the window. A tree it finds no sources or
# links in fails too, so a moved folder cannot make it pass unread.
# Run as: cmake -DSOURCE_DIR=<repo> -P check_layering.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(layers data scorelog ui drill app)
set(refused_in_tools drill ui)
set(faults "")

# The project's own includes in `file`, as "folder/header": "ui/frm_haupt.h" for
# #include "ui/frm_haupt.h", #include <ui/frm_haupt.h> and #include "../ui/frm_haupt.h" alike
# (a leading "src/" goes too), since the compiler finds each of them.
function(included_layers file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" header
                         "${line}")
    string(REGEX REPLACE "^((\\.\\.?/)+)" "" header "${header}")
    string(REGEX REPLACE "^src/" "" header "${header}")
    if(header MATCHES "^[a-z_]+/")
      list(APPEND found "${header}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A fault for each include of the drill or the window in `file`, which the tools build on; `why`
# says how (by default, that it is a tool's own file).
function(refuse_drill_and_window file why)
  included_layers("${SOURCE_DIR}/${file}" headers)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "/.*" "" folder "${header}")
    if(folder IN_LIST refused_in_tools)
      if(why STREQUAL "")
        list(APPEND faults "${file} includes \"${header}\": the tools use no ${folder}/")
      else()
        list(APPEND faults "${file} includes \"${header}\": ${why}")
      endif()
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

# The target_link_libraries() calls of a CMakeLists.txt, each as one line however it was wrapped.
function(link_calls cmake_file out)
  file(READ "${cmake_file}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}") # comments name libraries too
  string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" calls "${text}")
  set(found "")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "[ \t\r\n]+" " " call "${call}")
    list(APPEND found "${call}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

list(LENGTH layers layer_count)
math(EXPR last "${layer_count} - 1")
foreach(rank RANGE ${last})
  list(GET layers ${rank} layer)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/${layer}/*.h"
       "${SOURCE_DIR}/src/${layer}/*.cpp")
  if(NOT files) # a moved folder would otherwise pass unread
    list(APPEND faults "src/${layer}/ holds no source file to check")
  endif()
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
if(NOT files)
  list(APPEND faults "tools/ holds no source file to check")
endif()
foreach(file IN LISTS files)
  refuse_drill_and_window("${file}" "")
endforeach()

# Each library's links follow its includes: none links a library above it.
link_calls("${SOURCE_DIR}/src/CMakeLists.txt" links)
set(linked_layers "")
foreach(call IN LISTS links)
  if(NOT call MATCHES "^target_link_libraries\\(beugung_([a-z_]+)[ )]")
    continue()
  endif()
  set(layer "${CMAKE_MATCH_1}")
  list(FIND layers "${layer}" rank)
  if(rank EQUAL -1)
    continue()
  endif()
  list(APPEND linked_layers "${layer}")
  foreach(above RANGE ${rank} ${last})
    list(GET layers ${above} folder)
    if(NOT above EQUAL rank AND call MATCHES "[ (]beugung_${folder}[ )]")
      list(APPEND faults "src/CMakeLists.txt links ${folder} into ${layer}: ${call}")
    endif()
  endforeach()
endforeach()
# Every library but the program's folder has its links, or the check above read none.
foreach(layer IN LISTS layers)
  if(NOT layer STREQUAL "app" AND NOT layer IN_LIST linked_layers)
    list(APPEND faults "src/CMakeLists.txt has no target_link_libraries(beugung_${layer} ...)")
  endif()
endforeach()

# The tools' links follow their includes, and so does what a library of src/ the tools link
# (the options of src/app, say) brings with it.
link_calls("${SOURCE_DIR}/tools/CMakeLists.txt" tool_links)
if(NOT tool_links)
  list(APPEND faults "tools/CMakeLists.txt has no target_link_libraries() to check")
endif()
foreach(call IN LISTS tool_links)
  if(call MATCHES "[ (]beugung_(drill|ui)[ )]")
    list(APPEND faults "tools/CMakeLists.txt links the drill or the window: ${call}")
  endif()
endforeach()
string(REGEX MATCHALL "beugung_[a-z_]+" tool_libraries "${tool_links}")
list(REMOVE_DUPLICATES tool_libraries)
file(READ "${SOURCE_DIR}/src/CMakeLists.txt" src_text)
foreach(library IN LISTS tool_libraries)
  string(REGEX REPLACE "^beugung_" "" layer "${library}")
  if(layer IN_LIST layers)
    continue() # a layer of its own, checked above
  endif()
  foreach(call IN LISTS links)
    if(call MATCHES "^target_link_libraries\\(${library}[ )]" AND
       call MATCHES "[ (]beugung_(drill|ui)[ )]")
      string(CONCAT fault "src/CMakeLists.txt links the drill or the window into ${library}, "
                    "which the tools link: ${call}")
      list(APPEND faults "${fault}")
    endif()
  endforeach()
  if(src_text MATCHES "add_library\\(${library}[ \t\r\n]+[^)]*\\)")
    string(REGEX MATCHALL "[a-z_]+/[A-Za-z0-9_./-]+\\.cpp" sources "${CMAKE_MATCH_0}")
    foreach(source IN LISTS sources)
      string(REGEX REPLACE "\\.cpp$" "" stem "${source}")
      foreach(file "src/${stem}.cpp" "src/${stem}.h")
        if(NOT EXISTS "${SOURCE_DIR}/${file}")
          continue()
        endif()
        refuse_drill_and_window("${file}" "${library} is linked by the tools")
      endforeach()
    endforeach()
  endif()
endforeach()

foreach(fault IN LISTS faults)
  message(NOTICE "${fault}") # one line each, unwrapped
endforeach()
if(faults)
  list(LENGTH faults count)
  message(FATAL_ERROR "Layering broken in ${count} places")
endif()
message(STATUS "Layering holds")
