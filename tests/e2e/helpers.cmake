# The end-to-end tests' helpers as a library of their own: a program in a pseudo-terminal read
# back through libvterm, in tmux or with redirected streams; temporary directories; exit
# statuses. The pseudo-terminal benchmarks drive the program through the same helpers, so both
# tests/CMakeLists.txt and bench/CMakeLists.txt include this file; the first to do so defines
# the library. Without GoogleTest or libvterm it is not defined.
include_guard(GLOBAL)

find_package(GTest QUIET)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(E2E_VTERM QUIET IMPORTED_TARGET GLOBAL vterm)
endif()
if(NOT GTest_FOUND OR NOT E2E_VTERM_FOUND)
  return()
endif()

add_library(briskelm_e2e_helpers STATIC
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pty_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_svg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_cell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tmux_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tmux_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vterm_cells.cpp)
target_include_directories(briskelm_e2e_helpers PUBLIC ${BRISKELM_ROOT}/tests)
target_link_libraries(briskelm_e2e_helpers PUBLIC PkgConfig::E2E_VTERM GTest::gtest util)
