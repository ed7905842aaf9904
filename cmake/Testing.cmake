# zorpa_test(NAME <name> LABEL <area> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable registered with CTest under the area's label, so `ctest -L <area>` runs an area.
function(zorpa_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zorpa_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    ZORPA_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    ZORPA_BUNDLE_DIR="${ZORPA_BUNDLE_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # llvmpipe renders on the calling thread (LP_NUM_THREADS=0): its worker threads, torn down at exit, could
  # crash the leak checker's stop-the-world under load, and the suite runs programs in parallel anyway.
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "LP_NUM_THREADS=0;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp;ASAN_OPTIONS=detect_odr_violation=0")
endfunction()
