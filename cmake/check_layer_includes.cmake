# Checks the includes of one layer's sources and headers against the layer rules of
# cmake/layers.cmake, and fails the build, naming each file, line and rule broken:
#   - a layer includes only its own headers and those of the layers below it;
#   - only posix/ (and main.cpp, which is no layer) includes the operating system's headers: the
#     other layers include no header in angle brackets but those of the C++ standard library
#     listed below, and those of a library of pure code that the layer's row names.
# Run by the build (cmake/layers.cmake) as:
#   cmake -DROOT=<source root> -DLAYER=<folder> "-DALLOWED=<folders it may include>"
#         -DOS_HEADERS=<ON for posix> "-DLIBRARY_HEADERS=<headers of libraries it may use>"
#         -DSTAMP=<file written when all is well> -P this file
cmake_minimum_required(VERSION 3.25)

# The headers of the C++20 standard library that a layer above the operating system may use.
# Left out are the library's own ways to the operating system, which belong to posix/ as much
# as the system's headers do: the console streams and files (<cstdio>, <fstream>, <iostream>,
# <filesystem>), signals (<csignal>), the environment and exit (<cstdlib>), the locale
# (<clocale>, <locale>), the wall clock (<ctime>) and threads (<thread>).
set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfloat charconv chrono
    cinttypes climits cmath compare complex concepts condition_variable coroutine cstdarg cstddef
    cstdint cstring cuchar cwchar cwctype deque exception execution format forward_list
    functional future initializer_list iomanip ios iosfwd istream iterator latch limits list map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error tuple type_traits
    typeindex typeinfo unordered_map unordered_set utility valarray variant vector version)

set(rules "cmake/layers.cmake")
string(REPLACE ";" ", " allowed_text "${ALLOWED}")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${LAYER}/*.cpp ${ROOT}/${LAYER}/*.h)
list(SORT files)
set(broken 0)
foreach(file IN LISTS files)
  # One list element per line. Semicolons, brackets and backslashes would join or split the
  # elements; no include the rules look at needs them.
  file(READ ${ROOT}/${file} text)
  string(REGEX REPLACE "[][;\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_2}")
    set(finding "")
    if(CMAKE_MATCH_1 STREQUAL "<")
      if(NOT OS_HEADERS AND NOT header IN_LIST standard_headers
         AND NOT header IN_LIST LIBRARY_HEADERS)
        set(finding "includes <${header}>, which is not one of the C++ standard library's "
                    "headers that a layer above the operating system may use: only posix/ and "
                    "main.cpp include the operating system's headers")
      endif()
    elseif(header MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
      if(NOT folder IN_LIST ALLOWED)
        set(finding "includes \"${header}\", a header of ${folder}/, which is neither ${LAYER}/ nor "
                    "a layer below it (${allowed_text}): a layer includes only its own headers and "
                    "those of the layers below it")
      endif()
    else()
      set(finding "includes \"${header}\" without its folder: a layer's includes name the "
                  "folder of the header, so that the rule of its layer can be checked")
    endif()
    string(JOIN "" finding ${finding})
    if(NOT finding STREQUAL "")
      message(NOTICE "${file}:${number}: ${finding} (${rules})")
      math(EXPR broken "${broken} + 1")
    endif()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${LAYER}/: ${broken} include(s) break the layer rules of ${rules}")
endif()
file(WRITE ${STAMP} "")
