# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# The layering check on a small tree with one wrong include or link of each kind: it must fail and
# name each, pass on the same tree without them, and refuse a tree it would read nothing of.
# Run as: cmake -DCHECK=<check_layering.cmake> -DWORK_DIR=<scratch folder> -P planted_include_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/src/data/rule.h" "#include \"data/exercise_types.h\"\n#include <QString>\n")
file(WRITE "${WORK_DIR}/src/scorelog/log.cpp" "#include \"data/rule.h\"\n")
file(WRITE "${WORK_DIR}/src/ui/box.cpp" "#include \"data/rule.h\"\n")
file(WRITE "${WORK_DIR}/src/drill/command.cpp" "#include \"ui/frm_haupt.h\"\n#include \"data/rule.h\"\n")
file(WRITE "${WORK_DIR}/src/app/main.cpp" "#include \"drill/trainer.h\"\n#include \"app/options.h\"\n")
file(WRITE "${WORK_DIR}/src/app/options.cpp" "#include \"app/options.h\"\n")
file(WRITE "${WORK_DIR}/tools/table/main.cpp" "#include \"data/rule.h\"\n#include \"app/options.h\"\n")
file(WRITE "${WORK_DIR}/tools/CMakeLists.txt"
     "target_link_libraries(table PRIVATE beugung_data\n  beugung_command_line)\n")
file(WRITE "${WORK_DIR}/src/CMakeLists.txt" [=[
add_library(beugung_command_line STATIC app/options.cpp)
target_link_libraries(beugung_command_line PUBLIC Qt6::Core)
target_link_libraries(beugung_data PUBLIC Qt6::Core)
target_link_libraries(beugung_scorelog PUBLIC beugung_data)
# beugung_drill: a comment names no link
target_link_libraries(beugung_ui PUBLIC beugung_data Qt6::Widgets)
target_link_libraries(beugung_drill PUBLIC beugung_data beugung_ui)
target_link_libraries(beugungstraining PRIVATE beugung_drill beugung_command_line)
]=])

function(run_check expect_failure)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_failure AND result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with wrong includes:\n${out}${err}")
  elseif(NOT expect_failure AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check refused a sound tree:\n${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_named)
  foreach(expected IN LISTS ARGN)
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the check did not name: ${expected}\nIt said:\n${output}")
    endif()
  endforeach()
endfunction()

run_check(FALSE)

file(WRITE "${WORK_DIR}/src/data/rule.h" "#include \"scorelog/answer_log.h\"\n")
file(APPEND "${WORK_DIR}/src/data/rule.h" "#include <ui/frm_haupt.h>\n")
file(APPEND "${WORK_DIR}/src/ui/box.cpp" "  #  include \"drill/trainer.h\" // spaced\n")
file(APPEND "${WORK_DIR}/src/scorelog/log.cpp" "#include \"../ui/prompts.h\"\n")
file(APPEND "${WORK_DIR}/src/app/options.cpp" "#include \"ui/prompts.h\"\n")
file(APPEND "${WORK_DIR}/tools/table/main.cpp" "#include \"ui/frm_haupt.h\"\n#include \"drill/check_outcome.h\"\n")
file(APPEND "${WORK_DIR}/tools/CMakeLists.txt" "target_link_libraries(table PRIVATE beugung_drill)\n")
file(APPEND "${WORK_DIR}/src/CMakeLists.txt" "target_link_libraries(beugung_scorelog PUBLIC beugung_data beugung_ui)\n")
file(APPEND "${WORK_DIR}/src/CMakeLists.txt" "target_link_libraries(beugung_data\n  PUBLIC\n  beugung_drill)\n")
file(APPEND "${WORK_DIR}/src/CMakeLists.txt" "target_link_libraries(beugung_command_line PRIVATE beugung_ui)\n")
run_check(TRUE)
expect_named(
    "src/data/rule.h includes \"scorelog/answer_log.h\""
    "src/data/rule.h includes \"ui/frm_haupt.h\""
    "src/ui/box.cpp includes \"drill/trainer.h\""
    "src/scorelog/log.cpp includes \"ui/prompts.h\""
    "src/app/options.cpp includes \"ui/prompts.h\": beugung_command_line is linked by the tools"
    "tools/table/main.cpp includes \"ui/frm_haupt.h\""
    "tools/table/main.cpp includes \"drill/check_outcome.h\""
    "tools/CMakeLists.txt links the drill or the window: target_link_libraries(table PRIVATE beugung_drill)"
    "src/CMakeLists.txt links ui into scorelog: target_link_libraries(beugung_scorelog PUBLIC beugung_data beugung_ui)"
    "src/CMakeLists.txt links drill into data: target_link_libraries(beugung_data PUBLIC beugung_drill)"
    "into beugung_command_line, which the tools link: target_link_libraries(beugung_command_line PRIVATE beugung_ui)")
foreach(allowed "src/drill/command.cpp" "src/app/main.cpp" "app/options.h" "ui into drill"
        "data into" "QString" "comment")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused an include that is allowed (${allowed}):\n${output}")
  endif()
endforeach()

# A tree the check finds nothing in fails rather than holds: a layer folder without sources, a
# library without its links.
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/src/data/rule.h" "#include \"data/exercise_types.h\"\n")
file(WRITE "${WORK_DIR}/tools/table/main.cpp" "#include \"data/rule.h\"\n")
file(WRITE "${WORK_DIR}/tools/CMakeLists.txt" "target_link_libraries(table PRIVATE beugung_data)\n")
file(WRITE "${WORK_DIR}/src/CMakeLists.txt" "target_link_libraries(beugung_data PUBLIC Qt6::Core)\n")
run_check(TRUE)
expect_named("src/drill/ holds no source file to check"
             "src/CMakeLists.txt has no target_link_libraries(beugung_ui ...)")
file(WRITE "${WORK_DIR}/tools/CMakeLists.txt" "# nothing linked\n")
run_check(TRUE)
expect_named("tools/CMakeLists.txt has no target_link_libraries() to check")
file(REMOVE_RECURSE "${WORK_DIR}")
