# One helper for every unit test: an executable linked with gtest_main, registered with CTest.
#   orvane_add_test(<name> SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2])

# Test code runs for milliseconds and, optimised, compiles for minutes: GoogleTest's macros cost
# the optimiser more than anything in the libraries. The libraries under test keep the build's
# optimisation.
function(orvane_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  # GoogleTest's header, compiled once (tests/support).
  target_precompile_headers(${target} REUSE_FROM orvane_test_pch)
endfunction()

function(orvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  orvane_warnings(${name})
  orvane_test_code(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
