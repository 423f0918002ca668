# Writes the bash completion of quorix (OUTPUT) from its --help text: the
# long options with the kind of value each takes, and the option letters,
# put into the function of TEMPLATE.  So the completion offers exactly what
# --help lists, and a new long option is completed once it is in the table
# that --help is written from.
#
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -P make_completion.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env QUORIX_LANG=en ${PROGRAM} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
string(REPLACE ";" "," help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(flags "")         # long options without a value
set(file_values "")   # --name=FILE
set(dir_values "")    # --name=DIR
set(other_values "")  # any other value: nothing to offer
set(letters "")       # letters without a value, any number in one argument
set(value_letters "") # letters that take the rest of the argument as value
set(dir_letters "")   # ... a folder
set(file_letters "")  # ... a file
foreach(line IN LISTS lines)
  if(line MATCHES "^  --([a-z0-9][a-z0-9-]*)(=([^ ]+))?")
    set(name "--${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_3}")
    if(value STREQUAL "")
      list(APPEND flags "${name}")
    elseif(value STREQUAL "FILE")
      list(APPEND file_values "${name}")
    elseif(value STREQUAL "DIR")
      list(APPEND dir_values "${name}")
    else()
      list(APPEND other_values "${name}")
    endif()
  elseif(line MATCHES "^  -([A-Za-z])([^ ]*)")
    set(letter "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(value STREQUAL "")
      list(APPEND letters "${letter}")
    else()
      list(APPEND value_letters "${letter}")
    endif()
    if(value STREQUAL "path")
      list(APPEND dir_letters "${letter}")
    elseif(value STREQUAL "list" OR value STREQUAL "name")
      list(APPEND file_letters "${letter}")
    endif()
  endif()
endforeach()
if(NOT flags OR NOT letters)
  message(FATAL_ERROR "no options found in the --help text of ${PROGRAM}")
endif()

list(JOIN flags " " QUORIX_FLAGS)
set(value_options ${file_values} ${dir_values} ${other_values})
list(JOIN value_options " " QUORIX_VALUE_OPTIONS)
list(JOIN file_values "|" QUORIX_FILE_VALUES)
list(JOIN dir_values "|" QUORIX_DIR_VALUES)
list(JOIN other_values "|" QUORIX_OTHER_VALUES)
list(JOIN letters "" QUORIX_LETTERS)
list(JOIN value_letters "" QUORIX_VALUE_LETTERS)
list(JOIN dir_letters "" QUORIX_DIR_LETTERS)
list(JOIN file_letters "" QUORIX_FILE_LETTERS)
foreach(kind FILE DIR OTHER)
  if(NOT QUORIX_${kind}_VALUES)
    set(QUORIX_${kind}_VALUES "--")  # a case pattern that matches no option
  endif()
endforeach()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
