# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the bundled course from Wortschatz.txt (cmake -P, run by the build):
#
#   cmake -DSOURCE=Wortschatz.txt -DSTAGE=dir -DOUT=dir -DKURSBAU="[emulator;]kursbau"
#         -DBANDS="100;250;500" -DDECLENSIONS="1-a-Deklination.ind=a-Dekl-;..."
#         -DEXPECTED="Latein.ind;..." -P build_course.cmake
#
# It checks every line of the list and writes one dictionary list per course into STAGE: the
# whole course (Latein) and each band with the nouns of the bands up to it. kursbau turns each
# into a course; kursbau alone decides sets and stems, so no noun is written out twice by hand.
# OUT then gets the whole course with its set files under their usual names, one index per
# declension cut from Latein.ind, and each band with word files of its own beside the whole
# course's endings files; it ends up holding exactly EXPECTED.

cmake_minimum_required(VERSION 3.25)

# Most entries a word file may hold: the trainer refuses a 256th.
set(max_words 255)

# The parts of the message are joined without a separator.
function(fail)
  list(JOIN ARGV "" text)
  message(FATAL_ERROR "${text}")
endfunction()

# ";" separates CMake's list items, and a "[" without its "]" joins the items after it into one,
# so a stray bracket in a comment would swallow the nouns that follow. Inside a line they stand
# for control characters that no course file holds, until the line is written again.
string(ASCII 26 semicolon)
string(ASCII 28 open_bracket)
string(ASCII 29 close_bracket)

# The lines of a file written with CR LF (or LF), without their line ends or a byte-order mark.
function(read_lines path out_var)
  file(READ "${path}" text)
  if(text MATCHES "[${semicolon}${open_bracket}${close_bracket}]")
    fail("${path}: enthält ein Steuerzeichen (SUB, FS oder GS)")
  endif()
  file(READ "${path}" head LIMIT 3 HEX)
  if(head STREQUAL "efbbbf")
    string(SUBSTRING "${text}" 3 -1 text)
  endif()
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open_bracket}" text "${text}")
  string(REPLACE "]" "${close_bracket}" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# A line as the file has it, its stand-ins for ";", "[" and "]" given back.
function(decode text out_var)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "${open_bracket}" "[" text "${text}")
  string(REPLACE "${close_bracket}" "]" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The course files' native form: code page 1252 bytes as kursbau wrote them, CR LF after every
# line, nothing after the last.
function(write_lines path lines)
  list(JOIN lines "\r\n" text)
  decode("${text}" text)
  file(WRITE "${path}" "${text}\r\n")
endfunction()

# kursbau's lists keep the lines of the source, every line that is not one of their nouns made a
# bare comment "#", so a warning's line number is the line in Wortschatz.txt.
function(write_lists)
  read_lines("${SOURCE}" lines)
  set(all)
  foreach(band IN LISTS BANDS)
    set(list_${band})
  endforeach()
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(noun "#")
    set(band "")
    if(NOT line MATCHES "^[ \t]*(#.*)?$")
      # Nominativ, Genitiv Geschlecht | Bedeutung | Band
      if(NOT line MATCHES "^([^|]*[^| ]) +\\| +([^| ][^|]*[^| ]|[^| ]) +\\| +([0-9]+|-)$")
        decode("${line}" found)
        fail("${SOURCE}, Zeile ${number}: erwartet wird „Nominativ, Genitiv Geschlecht | "
             "Bedeutung | Band“, gefunden: ${found}")
      endif()
      set(noun "${CMAKE_MATCH_1}")
      set(band "${CMAKE_MATCH_3}")
      if(NOT band STREQUAL "-" AND NOT band IN_LIST BANDS)
        fail("${SOURCE}, Zeile ${number}: Band ${band} gibt es nicht (${BANDS} oder -)")
      endif()
    endif()
    list(APPEND all "${noun}")
    set(reached OFF)
    foreach(b IN LISTS BANDS)
      if(b STREQUAL band)
        set(reached ON)
      endif()
      if(reached)
        list(APPEND list_${b} "${noun}")
      else()
        list(APPEND list_${b} "#")
      endif()
    endforeach()
  endforeach()

  file(REMOVE_RECURSE "${STAGE}")
  file(MAKE_DIRECTORY "${STAGE}/Latein")
  write_lines("${STAGE}/Latein/Latein.txt" "${all}")
  foreach(band IN LISTS BANDS)
    set(nouns ${list_${band}})
    list(FILTER nouns EXCLUDE REGEX "^#$")
    if(NOT nouns)
      fail("${SOURCE}: kein Wort im Band ${band}")
    endif()
    file(MAKE_DIRECTORY "${STAGE}/Grundwortschatz-${band}")
    write_lines("${STAGE}/Grundwortschatz-${band}/Grundwortschatz-${band}.txt" "${list_${band}}")
  endforeach()
endfunction()

# The items of one index line that name files: the endings file (first) and the word file (last).
function(index_line_files line endings_var words_var)
  # Plain names in this folder, as kursbau writes them: nothing is copied from elsewhere.
  if(NOT line MATCHES "^([A-Za-z0-9-]+\\.txt),.*,([A-Za-z0-9-]+\\.txt)$")
    fail("kursbau schrieb eine unerwartete Indexzeile: ${line}")
  endif()
  set(${endings_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${words_var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

function(check_word_count path)
  read_lines("${path}" lines)
  list(FILTER lines EXCLUDE REGEX "^#")
  list(LENGTH lines count)
  if(count GREATER max_words)
    get_filename_component(name "${path}" NAME)
    fail("${name}: ${count} Wörter, der Trainer lädt höchstens ${max_words} aus einer Datei; "
         "bitte das Muster in zwei Wortdateien teilen")
  endif()
endfunction()

function(assemble)
  file(GLOB old "${OUT}/*.ind" "${OUT}/*.txt")
  if(old)
    file(REMOVE ${old})
  endif()
  file(MAKE_DIRECTORY "${OUT}")

  # The whole course, as kursbau wrote it.
  read_lines("${STAGE}/Latein/Latein.ind" latin)
  file(COPY "${STAGE}/Latein/Latein.ind" DESTINATION "${OUT}")
  foreach(line IN LISTS latin)
    index_line_files("${line}" endings words)
    file(COPY "${STAGE}/Latein/${endings}" "${STAGE}/Latein/${words}" DESTINATION "${OUT}")
    check_word_count("${OUT}/${words}")
  endforeach()

  # One index per declension: the lines of Latein.ind whose word file carries its prefix.
  foreach(declension IN LISTS DECLENSIONS)
    if(NOT declension MATCHES "^([^=]+)=(.+)$")
      fail("DECLENSIONS: ${declension}")
    endif()
    set(index "${CMAKE_MATCH_1}")
    set(prefix "${CMAKE_MATCH_2}")
    set(selected)
    foreach(line IN LISTS latin)
      index_line_files("${line}" endings words)
      string(FIND "${words}" "${prefix}" at)
      if(at EQUAL 0)
        list(APPEND selected "${line}")
      endif()
    endforeach()
    if(NOT selected)
      fail("${index}: kein Satz des Kurses beginnt mit ${prefix}")
    endif()
    write_lines("${OUT}/${index}" "${selected}")
  endforeach()

  # Each band with word files of its own; its endings are the whole course's.
  foreach(band IN LISTS BANDS)
    set(name "Grundwortschatz-${band}")
    read_lines("${STAGE}/${name}/${name}.ind" band_lines)
    set(renamed)
    foreach(line IN LISTS band_lines)
      index_line_files("${line}" endings words)
      file(READ "${STAGE}/${name}/${endings}" band_endings HEX)
      file(READ "${OUT}/${endings}" course_endings HEX)
      if(NOT band_endings STREQUAL course_endings)
        fail("${name}: ${endings} weicht von den Endungen des ganzen Kurses ab")
      endif()
      file(COPY_FILE "${STAGE}/${name}/${words}" "${OUT}/${name}-${words}")
      check_word_count("${OUT}/${name}-${words}")
      string(REGEX REPLACE ",[^,]+$" ",${name}-${words}" line "${line}")
      list(APPEND renamed "${line}")
    endforeach()
    write_lines("${OUT}/${name}.ind" "${renamed}")
  endforeach()

  # The build and the install name the course's files before they exist: the folder must hold
  # exactly those.
  file(GLOB written RELATIVE "${OUT}" "${OUT}/*.ind" "${OUT}/*.txt")
  list(SORT written)
  set(expected ${EXPECTED})
  list(SORT expected)
  if(NOT written STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${written})
    set(extra ${written})
    list(REMOVE_ITEM extra ${expected})
    list(JOIN missing ", " missing)
    list(JOIN extra ", " extra)
    fail("Der Kurs besteht aus anderen Dateien als course/CMakeLists.txt nennt (fehlt: "
         "${missing}, zusätzlich: ${extra}), bitte die Liste der Sätze dort anpassen")
  endif()
endfunction()

# kursbau on one list; its placements are printed only when it fails or warns.
function(run_kursbau course)
  set(folder "${STAGE}/${course}")
  execute_process(COMMAND ${KURSBAU} "${folder}/${course}.txt" -o "${folder}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE placements ERROR_VARIABLE problems)
  if(NOT result EQUAL 0)
    # One quoted argument, so the semicolons of kursbau's messages stay.
    message(FATAL_ERROR
            "kursbau ${course}.txt (Zeilen wie in ${SOURCE}): Rückgabewert ${result}\n${problems}")
  endif()
endfunction()

foreach(folder IN ITEMS SOURCE STAGE OUT)
  get_filename_component(${folder} "${${folder}}" ABSOLUTE)
endforeach()
write_lists()
run_kursbau(Latein)
foreach(band IN LISTS BANDS)
  run_kursbau(Grundwortschatz-${band})
endforeach()
assemble()
