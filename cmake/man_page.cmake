# Makes the installed manual page: the template docs/briskelm.1 with its KEYS section filled
# in from docs/keymap.md, then compressed the way Debian ships manual pages (gzip -9n: no
# name or time stamp inside, so the same sources give the same bytes).
# Run as: cmake -DAWK=... -DGZIP=... -DTEMPLATE=... -DKEYMAP=... -DCONVERTER=... -DVERSION=...
#               -DPAGE=<output .1> -P man_page.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
          ${AWK} -v version=${VERSION} -v keymap=${KEYMAP} -f ${CONVERTER} ${TEMPLATE}
  OUTPUT_FILE ${PAGE}
  RESULT_VARIABLE awk_result)
if(NOT awk_result EQUAL 0)
  file(REMOVE ${PAGE})
  message(FATAL_ERROR "making ${PAGE} from ${TEMPLATE} failed: ${awk_result}")
endif()
execute_process(COMMAND ${GZIP} -9n -c ${PAGE} OUTPUT_FILE ${PAGE}.gz RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  file(REMOVE ${PAGE}.gz)
  message(FATAL_ERROR "compressing ${PAGE} failed: ${gzip_result}")
endif()
