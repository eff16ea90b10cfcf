# A Debian package of BRISKELM, made by CPack's DEB generator (`make deb`, or `cpack -G DEB`
# in the build directory): the program, its manual page, and the copyright file and
# changelog that Debian asks of every package, owned by root.

# The two files that only the package carries: `make install` leaves them out.
set(briskelm_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
set(briskelm_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${briskelm_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${BRISKELM_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${briskelm_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(briskelm_debian_changelog ALL DEPENDS ${briskelm_changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${briskelm_changelog}
        DESTINATION ${briskelm_doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)

# What Debian's own build tools do for a packaged program: a GOT made read-only at start-up
# (relro with bindnow), and a stripped binary without the .comment and .note sections that a
# plain strip leaves (CPACK_STRIP_FILES below and `cmake --install --strip` run this).
target_link_options(briskelm PRIVATE LINKER:-z,relro,-z,now)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/briskelm\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT program)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Briskelm Software")
set(CPACK_PACKAGE_CONTACT "Briskelm Software <briskelm@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make a DOOR.SYS drop file for starting a BBS door locally")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# One package from both components: the program and the package's own documents.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};program;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # briskelm_<version>-<release>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Briskelm Software <briskelm@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description; CPack puts the summary line in front and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A bulletin-board system hands every door program it starts a drop file
describing the caller. BRISKELM asks for a caller's name and writes a 32-line
DOOR.SYS in the current directory for a local caller of that name (port COM0:)
with today's date, so that a door can be tried from a shell prompt, without a
board and without a modem.

It draws a PC-style colour text screen on the terminal, edits the name with the
keys of a PC line editor, and can be scripted with redirected input and output.")

include(CPack)
