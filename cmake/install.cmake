# Installing BRISKELM the way Linux tools are: the program to <prefix>/bin and its manual page
# to <prefix>/share/man/man1.  `cmake --install` (and `make install`) honour DESTDIR and write
# nothing outside it.
include(GNUInstallDirs)

install(TARGETS briskelm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

# The manual page's KEYS section comes from docs/keymap.md, the one source of the key map.
# The glob notices the file appearing or going away; while it is missing the page says so.
find_program(BRISKELM_AWK NAMES awk mawk gawk REQUIRED)
find_program(BRISKELM_GZIP NAMES gzip REQUIRED)
file(GLOB briskelm_keymap CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/keymap.md)
set(BRISKELM_MAN_PAGE ${CMAKE_BINARY_DIR}/man/briskelm.1)
add_custom_command(
  OUTPUT ${BRISKELM_MAN_PAGE} ${BRISKELM_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DAWK=${BRISKELM_AWK} -DGZIP=${BRISKELM_GZIP}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/docs/briskelm.1
          -DKEYMAP=${CMAKE_SOURCE_DIR}/docs/keymap.md
          -DCONVERTER=${CMAKE_SOURCE_DIR}/cmake/keymap_to_man.awk
          -DVERSION=${PROJECT_VERSION} -DPAGE=${BRISKELM_MAN_PAGE}
          -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/briskelm.1 ${briskelm_keymap}
          ${CMAKE_SOURCE_DIR}/cmake/keymap_to_man.awk ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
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
