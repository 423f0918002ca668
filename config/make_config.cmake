# Writes QUORIX.CFG: the template, then the sections learnt from the host C
# compiler CC:
#   [include]          the directories it searches for <...> headers (at
#                      most 10), as `CC -E -v` lists them;
#   [define]           its predefined macros, as `CC -dM -E` dumps them;
#   [has_attribute], [has_c_attribute], [has_builtin]
#                      every name it answers with a value other than 0 in
#                      #if, found by asking it about every name its own
#                      binary holds (PROBE writes and reads the questions).
# A compiler that cannot be run leaves the sections empty.
file(READ ${TEMPLATE} content)
if(NOT CC)
  set(CC cc)
endif()
execute_process(COMMAND ${CC} -E -v -x c /dev/null
                OUTPUT_QUIET ERROR_VARIABLE cc_log RESULT_VARIABLE cc_result)
set(dirs "")
if(cc_result EQUAL 0)
  string(REPLACE "\n" ";" cc_lines "${cc_log}")
  set(in_list FALSE)
  foreach(line IN LISTS cc_lines)
    if(line MATCHES "^#include <\\.\\.\\.> search starts here:")
      set(in_list TRUE)
    elseif(line MATCHES "^End of search list\\.")
      set(in_list FALSE)
    elseif(in_list)
      string(STRIP "${line}" dir)
      list(LENGTH dirs count)
      if(NOT dir STREQUAL "" AND count LESS 10)
        list(APPEND dirs "${dir}")
      endif()
    endif()
  endforeach()
endif()
string(APPEND content "[include]\n")
foreach(dir IN LISTS dirs)
  string(APPEND content "${dir}\n")
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR})
set(dump ${WORK_DIR}/predefined.txt)
execute_process(COMMAND ${CC} -dM -E -x c /dev/null
                OUTPUT_FILE ${dump} ERROR_QUIET RESULT_VARIABLE dump_result)
if(NOT dump_result EQUAL 0)
  file(WRITE ${dump} "")
endif()
execute_process(COMMAND ${PROBE} defines ${dump} OUTPUT_VARIABLE defines)
string(APPEND content "${defines}")

# The names the compiler knows are in the binary that compiles: cc1 for
# gcc, the driver itself for a compiler without one.
execute_process(COMMAND ${CC} -print-prog-name=cc1
                OUTPUT_VARIABLE binary OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT IS_ABSOLUTE "${binary}" OR NOT EXISTS "${binary}")
  find_program(binary NAMES ${CC} NO_CACHE)
endif()
set(answers "")
if(binary AND EXISTS "${binary}")
  execute_process(COMMAND ${PROBE} candidates ${binary} ${dump} OUTPUT_FILE ${WORK_DIR}/probe.c)
  execute_process(COMMAND ${CC} -E -P -x c ${WORK_DIR}/probe.c
                  OUTPUT_FILE ${WORK_DIR}/answers.txt ERROR_QUIET)
  execute_process(COMMAND ${PROBE} scoped ${WORK_DIR}/answers.txt OUTPUT_FILE ${WORK_DIR}/scoped.c)
  execute_process(COMMAND ${CC} -E -P -x c ${WORK_DIR}/scoped.c
                  OUTPUT_FILE ${WORK_DIR}/scoped_answers.txt ERROR_QUIET)
  set(answers ${WORK_DIR}/answers.txt ${WORK_DIR}/scoped_answers.txt)
else()
  file(WRITE ${WORK_DIR}/none.txt "")
  set(answers ${WORK_DIR}/none.txt)
endif()
execute_process(COMMAND ${PROBE} sections ${answers} OUTPUT_VARIABLE sections)
string(APPEND content "${sections}")
file(WRITE ${OUTPUT} "${content}")
# The questions and answers are large and of no further use.
file(REMOVE ${WORK_DIR}/probe.c ${WORK_DIR}/answers.txt)
