# One library per folder under src/: every .cpp/.h/.ui of the folder, and the folder itself on
# the include path of its users. No precompiled header: the Qt headers make even a small one
# well over 100 MB, which the compiler cache hashes at every compile; a cache hit then costs
# seconds instead of a fraction of one, more than the header saves a cold compile. The sources
# are compiled eight at a time instead (a unity build): parsing the Qt headers and emitting
# their inline code and debug info once per eight files is what makes a cold build fit a
# small machine. Names private to a source file must therefore be unique within its folder.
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
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# A test reaches into widgets, models and events of every kind: every test target shares one
# precompiled header of the Qt modules it tests with, built once by the test support library.
# Its objects must compile with the same flags; the test's own code needs neither debug info
# (the programs are stripped) nor optimisation (the code under test is the libraries',
# optimised as the program ships). The compiler cache hashes a small checksum written next to
# the header instead of the header itself, which is hundreds of megabytes.
set(VEXA_TEST_FLAGS -g0 -O0)
function(vexa_test_headers target)
  target_compile_options(${target} PRIVATE ${VEXA_TEST_FLAGS})
  if(target STREQUAL "vexa_testsupport")
    target_precompile_headers(${target} PRIVATE <QtWidgets> <QtTest>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set(pch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.gch)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND sh -c "md5sum '${pch}' | cut -d' ' -f1 > '${pch}.sum'" VERBATIM)
    endif()
  else()
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vexa_testsupport)
    # The generated moc file of a test is empty: it would load the header for nothing.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# One Qt Test executable, run offscreen by CTest.
function(vexa_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vexa_testsupport Qt6::Test ${ARG_LINKS})
  vexa_test_headers(${name})
  # Every test program would otherwise carry the debug info of all libraries (about 240 MB
  # each), which fills the build disk and slows linking on small machines.
  target_link_options(${name} PRIVATE LINKER:--strip-debug)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime")
endfunction()
