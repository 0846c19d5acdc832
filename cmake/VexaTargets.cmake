# One library per folder under src/: every .cpp/.h/.ui of the folder, and the folder itself on
# the include path of its users. No precompiled header: the Qt headers make even a small one
# well over 100 MB, which the compiler cache hashes at every compile; a cache hit then costs
# seconds instead of a fraction of one, more than the header saves a cold compile.
function(vexa_add_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    # A folder whose area is not built yet still takes its place in the chain.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# One Qt Test executable, run offscreen by CTest.
function(vexa_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vexa_testsupport Qt6::Test ${ARG_LINKS})
  # Every test program would otherwise carry the debug info of all libraries (about 240 MB
  # each), which fills the build disk and slows linking on small machines; the test's own
  # code is compiled without it, since it is stripped anyway.
  target_compile_options(${name} PRIVATE -g0)
  target_link_options(${name} PRIVATE LINKER:--strip-debug)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime")
endfunction()
