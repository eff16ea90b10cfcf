# Makes the installed manual page: the page docs/briskelm.1 with its version filled in, then
# compressed the way Debian ships manual pages (gzip -9n: no name or time stamp inside, so the
# same sources give the same bytes). The page's key tables are committed, made by make keymap.
# Run as: cmake -DGZIP=... -DTEMPLATE=... -DVERSION=... -DPAGE=<output .1> -P man_page.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${TEMPLATE} page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${PAGE} "${page}")
execute_process(COMMAND ${GZIP} -9n -c ${PAGE} OUTPUT_FILE ${PAGE}.gz RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  file(REMOVE ${PAGE}.gz)
  message(FATAL_ERROR "compressing ${PAGE} failed: ${gzip_result}")
endif()
