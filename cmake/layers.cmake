# The program's layers: one static library per folder (with its subfolders), linked one way
# only, lowest first:
#   core                       the shared words, the interfaces, the run-time error vocabulary
#   terminal -> core           the terminal byte protocol (pure code over bytes and time)
#   posix -> terminal, core    everything that calls the operating system
#   console, files -> core     the PC screen and line editor; numbered output files
#   runtime -> console, files  the frame of the run, which closes console and files at the end
#   app -> runtime             the main sequence, DOOR.SYS, the title block
#   check -> app, terminal     briskelm --check: a drop file judged line by line, kit by kit
# The build keeps the order: before a layer is compiled, cmake/check_layer_includes.cmake reads
# its sources and headers and fails on an include of a layer not below it in this table, and,
# outside posix/, on any header in angle brackets that is not the C++ standard library's or one
# that the layer's row names under LIBRARY_HEADERS (a library of pure code, such as JSON's).
# Included by the program's CMakeLists.txt and by the fuzz targets' own project, which set
# BRISKELM_ROOT to the source root first. BRISKELM_LAYERS_EXCLUDE_FROM_ALL builds a layer only
# when something links it.
set(briskelm_layer_check ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

# briskelm_layer(<library> <folder> [OS_HEADERS] [LINKS <lower layers' libraries>...]
#                [LIBRARY_HEADERS <header>... LIBRARIES <their targets>...])
function(briskelm_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 layer "OS_HEADERS" "" "LINKS;LIBRARY_HEADERS;LIBRARIES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${BRISKELM_ROOT}/${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${BRISKELM_ROOT}/${dir}/*.h)
  if(BRISKELM_LAYERS_EXCLUDE_FROM_ALL)
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${BRISKELM_ROOT})
  target_link_libraries(${name} PUBLIC ${layer_LINKS})
  if(layer_LIBRARIES)
    target_link_libraries(${name} PRIVATE ${layer_LIBRARIES})
  endif()

  # The folders this layer may include: its own and those of every layer below it.
  set(folders ${dir})
  foreach(lower IN LISTS layer_LINKS)
    get_target_property(lower_folders ${lower} BRISKELM_LAYER_FOLDERS)
    list(APPEND folders ${lower_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_target_properties(${name} PROPERTIES BRISKELM_LAYER_FOLDERS "${folders}")

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${dir}.checked)
  if(layer_OS_HEADERS)
    set(os_headers ON)
  else()
    set(os_headers OFF)
  endif()
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${BRISKELM_ROOT} -DLAYER=${dir} "-DALLOWED=${folders}"
            -DOS_HEADERS=${os_headers} "-DLIBRARY_HEADERS=${layer_LIBRARY_HEADERS}"
            -DSTAMP=${stamp} -P ${briskelm_layer_check}
    DEPENDS ${sources} ${headers} ${briskelm_layer_check} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Checking the includes of ${dir}/ against the layer rules"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()

briskelm_layer(briskelm_core core)
briskelm_layer(briskelm_terminal terminal LINKS briskelm_core)
briskelm_layer(briskelm_posix posix OS_HEADERS LINKS briskelm_terminal briskelm_core)
# A telnet caller's side of a door's line is spoken through libtelnet (Debian: libtelnet-dev),
# found by pkg-config; only posix/ includes its header, as it does every system header.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BRISKELM_LIBTELNET REQUIRED IMPORTED_TARGET libtelnet)
target_link_libraries(briskelm_posix PUBLIC PkgConfig::BRISKELM_LIBTELNET)
briskelm_layer(briskelm_console console LINKS briskelm_core)
briskelm_layer(briskelm_files files LINKS briskelm_core)
briskelm_layer(briskelm_runtime runtime LINKS briskelm_console briskelm_files briskelm_core)
briskelm_layer(briskelm_app app LINKS briskelm_runtime briskelm_console briskelm_files briskelm_core)
# The JSON of --check --json is written by nlohmann/json (Debian: nlohmann-json3-dev), a library
# of headers only: nothing of it is linked into the program.
find_package(nlohmann_json 3.10 REQUIRED)
briskelm_layer(briskelm_check check LINKS briskelm_app briskelm_terminal briskelm_core
               LIBRARY_HEADERS nlohmann/json.hpp LIBRARIES nlohmann_json::nlohmann_json)
