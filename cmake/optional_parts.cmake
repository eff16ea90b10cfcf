# Whether the tests and the benchmarks are built: BRISKELM_WITH_TESTS and BRISKELM_WITH_BENCH,
# worked out from BRISKELM_TESTS and BRISKELM_BENCH (AUTO, ON or OFF). Under AUTO a part whose
# libraries are missing is left out with one message naming them; under ON its own
# CMakeLists.txt asks for them as required, so that their absence fails the configure.

# The part's setting as a truth value, or AUTO.
function(briskelm_part_setting setting out)
  string(TOUPPER "${${setting}}" value)
  if(value STREQUAL "AUTO")
    set(${out} AUTO PARENT_SCOPE)
  elseif(${setting})
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

briskelm_part_setting(BRISKELM_TESTS tests_setting)
set(BRISKELM_WITH_TESTS ${tests_setting})
if(tests_setting STREQUAL "AUTO")
  set(missing_libraries "")
  find_package(GTest QUIET)
  if(NOT GTest_FOUND OR NOT TARGET GTest::gmock)
    list(APPEND missing_libraries "GoogleTest and GoogleMock (Debian: libgtest-dev libgmock-dev)")
  endif()
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(BRISKELM_FOUND_VTERM QUIET vterm)
  endif()
  if(NOT BRISKELM_FOUND_VTERM_FOUND)
    list(APPEND missing_libraries "libvterm through pkg-config (Debian: libvterm-dev pkg-config)")
  endif()
  if(missing_libraries)
    list(JOIN missing_libraries ", " missing_libraries)
    message(STATUS "The tests are left out, for want of ${missing_libraries}; "
                   "-DBRISKELM_TESTS=ON asks for them")
    set(BRISKELM_WITH_TESTS OFF)
  else()
    set(BRISKELM_WITH_TESTS ON)
  endif()
endif()

briskelm_part_setting(BRISKELM_BENCH bench_setting)
set(BRISKELM_WITH_BENCH ${bench_setting})
if(bench_setting STREQUAL "AUTO")
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    set(BRISKELM_WITH_BENCH ON)
  else()
    message(STATUS "The benchmarks are left out, for want of Google Benchmark "
                   "(Debian: libbenchmark-dev); -DBRISKELM_BENCH=ON asks for them")
    set(BRISKELM_WITH_BENCH OFF)
  endif()
endif()
