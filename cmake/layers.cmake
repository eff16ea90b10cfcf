# The program's layers: one static library per folder, linked one way only, lowest first:
#   core                       the shared words, the interfaces, the run-time error vocabulary
#   terminal -> core           the terminal byte protocol (pure code over bytes and time)
#   posix -> terminal, core    everything that calls the operating system
#   console, files -> core     the PC screen and line editor; numbered output files
#   runtime -> console, files  the frame of the run, which closes console and files at the end
#   app -> runtime             the main sequence, DOOR.SYS, the title block
# Included by the program's CMakeLists.txt and by the fuzz targets' own project, which set
# BRISKELM_ROOT to the source root first. BRISKELM_LAYERS_EXCLUDE_FROM_ALL builds a layer only
# when something links it.
function(briskelm_layer name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${BRISKELM_ROOT}/${dir}/*.cpp)
  if(BRISKELM_LAYERS_EXCLUDE_FROM_ALL)
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${BRISKELM_ROOT})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

briskelm_layer(briskelm_core core)
briskelm_layer(briskelm_terminal terminal briskelm_core)
briskelm_layer(briskelm_posix posix briskelm_terminal briskelm_core)
briskelm_layer(briskelm_console console briskelm_core)
briskelm_layer(briskelm_files files briskelm_core)
briskelm_layer(briskelm_runtime runtime briskelm_console briskelm_files briskelm_core)
briskelm_layer(briskelm_app app briskelm_runtime briskelm_console briskelm_files briskelm_core)
