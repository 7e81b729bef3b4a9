# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# The layering check on a small tree with one wrong include of each kind: it must fail and name
# each file with its include, and pass on the same tree without them.
# Run as: cmake -DCHECK=<check_layering.cmake> -DWORK_DIR=<scratch folder> -P planted_include_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/src/data/rule.h" "#include \"data/exercise_types.h\"\n")
file(WRITE "${WORK_DIR}/src/drill/command.cpp" "#include \"ui/frm_haupt.h\"\n#include \"data/rule.h\"\n")
file(WRITE "${WORK_DIR}/tools/table/main.cpp" "#include \"data/rule.h\"\n#include \"app/command_line.h\"\n")
file(WRITE "${WORK_DIR}/tools/CMakeLists.txt" "target_link_libraries(table PRIVATE beugung_data)\n")
file(WRITE "${WORK_DIR}/src/CMakeLists.txt" "target_link_libraries(beugung_ui PUBLIC beugung_data Qt6::Widgets)\ntarget_link_libraries(beugung_drill PUBLIC beugung_data beugung_ui)\n")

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

run_check(FALSE)

file(WRITE "${WORK_DIR}/src/data/rule.h" "#include \"scorelog/answer_log.h\"\n")
file(APPEND "${WORK_DIR}/src/ui/box.cpp" "  #  include \"drill/trainer.h\" // spaced\n")
file(APPEND "${WORK_DIR}/tools/table/main.cpp" "#include \"ui/frm_haupt.h\"\n#include \"drill/check_outcome.h\"\n")
file(APPEND "${WORK_DIR}/tools/CMakeLists.txt" "target_link_libraries(table PRIVATE beugung_drill)\n")
file(APPEND "${WORK_DIR}/src/CMakeLists.txt" "target_link_libraries(beugung_scorelog PUBLIC beugung_data beugung_ui)\n")
run_check(TRUE)
foreach(expected
    "src/data/rule.h includes \"scorelog/answer_log.h\""
    "src/ui/box.cpp includes \"drill/trainer.h\""
    "tools/table/main.cpp includes \"ui/frm_haupt.h\""
    "tools/table/main.cpp includes \"drill/check_outcome.h\""
    "tools/CMakeLists.txt links the drill or the window: target_link_libraries(table PRIVATE beugung_drill)"
    "src/CMakeLists.txt links ui into scorelog: target_link_libraries(beugung_scorelog PUBLIC beugung_data beugung_ui)")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${expected}\nIt said:\n${output}")
  endif()
endforeach()
foreach(allowed "src/drill/command.cpp" "app/command_line.h" "into drill" "into ui")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused an include that is allowed (${allowed}):\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
