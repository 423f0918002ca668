# Writes the man page of one program (OUTPUT) from its --help text with
# help2man, with the sections of an include file (INCLUDE, optional), and
# its gzip -9n form (OUTPUT.gz) as Debian keeps man pages.
#
#   cmake -DHELP2MAN=... -DPROGRAM=... -DSUMMARY=... -DVERSION=...
#         [-DINCLUDE=...] -DOUTPUT=... [-DGZIP=...] -P make_man_page.cmake
#
# The usage line of --help may go on over several lines; help2man takes
# only the first into the synopsis and starts the description with the
# others, so those are moved back to the synopsis here.
set(args --no-info "--name=${SUMMARY}" "--version-string=${VERSION}" "--output=${OUTPUT}.tmp")
if(INCLUDE)
  list(APPEND args "--include=${INCLUDE}")
endif()
# The help texts in English, whatever the environment asks for.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QUORIX_LANG=en ${HELP2MAN} ${args} ${PROGRAM}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man could not write the man page of ${PROGRAM}")
endif()
file(READ "${OUTPUT}.tmp" page)
string(REGEX REPLACE "\n\\.SH DESCRIPTION\n\\.IP\n(([^.\n][^\n]*\n)+)\\.PP\n" "\n\\1.SH DESCRIPTION\n" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
file(REMOVE "${OUTPUT}.tmp")
if(GZIP)
  execute_process(COMMAND ${GZIP} -9n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
  endif()
endif()
