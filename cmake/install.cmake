# Installing BRISKELM the way Linux tools are: the program to <prefix>/bin and its manual page
# to <prefix>/share/man/man1.  `cmake --install` (and `make install`) honour DESTDIR and write
# nothing outside it.
include(GNUInstallDirs)

install(TARGETS briskelm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

# The manual page as committed, with the version filled in; its key tables are made from the
# code by make keymap, and a test fails while they differ from what the code gives.
find_program(BRISKELM_GZIP NAMES gzip REQUIRED)
set(BRISKELM_MAN_PAGE ${CMAKE_BINARY_DIR}/man/briskelm.1)
add_custom_command(
  OUTPUT ${BRISKELM_MAN_PAGE} ${BRISKELM_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DGZIP=${BRISKELM_GZIP} -DTEMPLATE=${CMAKE_SOURCE_DIR}/docs/briskelm.1
          -DVERSION=${PROJECT_VERSION} -DPAGE=${BRISKELM_MAN_PAGE}
          -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/briskelm.1 ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  COMMENT "Making the manual page briskelm.1"
  VERBATIM)
add_custom_target(briskelm_man_page ALL DEPENDS ${BRISKELM_MAN_PAGE}.gz)
install(FILES ${BRISKELM_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

if(BRISKELM_WITH_TESTS)
  # Installs into a scratch DESTDIR and runs the installed program there.
  add_test(NAME install.run_installed
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/run_installed_test.sh
                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  # The manual page renders without a warning in both formatters that Debian has.
  add_test(NAME install.man_page_lint
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/man_page_lint_test.sh
                   ${BRISKELM_MAN_PAGE}.gz)
  set_tests_properties(install.run_installed install.man_page_lint PROPERTIES TIMEOUT 120)
  set_tests_properties(install.man_page_lint PROPERTIES SKIP_RETURN_CODE 77)
endif()
