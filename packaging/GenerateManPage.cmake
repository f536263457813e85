# Writes PAGE (a gzipped man page) from what `PROGRAM --help` prints, through HelpToMan.awk.
# cmake -DPROGRAM=FILE -DNAME=NAME -DSUMMARY=TEXT -DSOURCE=TEXT [-DSEE_ALSO=TEXT] -DAWK=FILE
#       -DGZIP=FILE -DPAGE=FILE -P GenerateManPage.cmake
foreach(variable PROGRAM NAME SUMMARY SOURCE AWK GZIP PAGE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "GenerateManPage.cmake needs -D${variable}=...")
    endif()
endforeach()

# The client never opens a window for --help, and the studio never opens one at all.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --help
    OUTPUT_VARIABLE help ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status} and printed no help: ${errors}")
endif()
set(help_file ${PAGE}.help)
file(WRITE ${help_file} "${help}")

# SOURCE_DATE_EPOCH, when set, dates the page, so a rebuild of the same sources gives the same page.
string(TIMESTAMP date "%Y-%m-%d" UTC)
execute_process(
    COMMAND ${AWK} -v name=${NAME} -v summary=${SUMMARY} -v source=${SOURCE} -v date=${date} -v see_also=${SEE_ALSO}
        -f ${CMAKE_CURRENT_LIST_DIR}/HelpToMan.awk ${help_file}
    COMMAND ${GZIP} -9n
    OUTPUT_FILE ${PAGE} ERROR_VARIABLE errors RESULTS_VARIABLE statuses)
foreach(status ${statuses})
    if(NOT status EQUAL 0)
        file(REMOVE ${PAGE})
        message(FATAL_ERROR "no man page for ${NAME}: ${errors}")
    endif()
endforeach()
file(REMOVE ${help_file})
