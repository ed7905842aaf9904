# zorpa_test(NAME <name> [LONG] [THREADS] [TIMEOUT <seconds>] [SHARDS <n>] [DEVICES <names...>]
#            SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable registered with CTest. Its label is its folder's path under tests/ ("engine",
# "framework/menu"), so `ctest -L '^engine$'` runs one room and `ctest -L '^framework'` a room with its sub-rooms.
# LONG adds the label "long", which ./test leaves out. THREADS marks a test of code that runs on several threads:
# it gets the label "threads" and belongs to the target "thread_tests", which ./test builds with ThreadSanitizer.
# SHARDS splits a long executable's tests into n CTest tests (<name>_shard_<i>, GoogleTest's own sharding), so a
# slow build on few cores runs them side by side, each within the timeout, instead of one long process.
# DEVICES runs the one executable once per simulated device, named in ZORPA_TEST_DEVICE, as the CTest tests
# <name>_<device>_tests (from a <name>_tests): the program is compiled once, however many devices play it.
add_custom_target(thread_tests)
add_dependencies(thread_tests bundle)  # most of them read the baked bundle
# A test program's own code is compiled without optimisation, which a cold build on few cores feels most; the
# code it tests keeps the build's optimisation, so it is tested as it ships.
function(zorpa_compile_test_code_quickly target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
endfunction()

# Registers the CTest test(s) that run `executable`: one, or with shards > 1 one per shard.
function(zorpa_add_ctest name executable labels timeout environment shards)
  if(NOT shards)
    add_test(NAME ${name} COMMAND ${executable})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout} ENVIRONMENT "${environment}")
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_shard_${shard} COMMAND ${executable})
    set_tests_properties(${name}_shard_${shard} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

function(zorpa_test)
  cmake_parse_arguments(T "LONG;THREADS" "NAME;TIMEOUT;SHARDS" "SOURCES;LIBS;DEVICES" ${ARGN})
  file(RELATIVE_PATH labels ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(T_LONG)
    list(APPEND labels long)
  endif()
  if(T_THREADS)
    list(APPEND labels threads)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} zorpa_test_support GTest::gtest GTest::gmock)
  zorpa_compile_test_code_quickly(${T_NAME})
  target_compile_definitions(${T_NAME} PRIVATE
    ZORPA_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    ZORPA_BUNDLE_DIR="${ZORPA_BUNDLE_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_THREADS)
    add_dependencies(thread_tests ${T_NAME})
  endif()
  # llvmpipe renders on the calling thread (LP_NUM_THREADS=0): the suite runs programs in parallel anyway.
  # Mesa writes its shader cache from a thread at nice 19, and both the leak check (which stops every thread) and
  # the driver's exit handler (which joins it) wait for that thread. On a machine busy on every core it gets almost
  # no CPU, and a program whose tests had passed waited minutes to end. Without the cache there is no such thread.
  # The sanitizers' suppressions name only system libraries (each file says why).
  set(environment LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
    ASAN_OPTIONS=detect_odr_violation=0 LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp
    TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp)
  if(NOT T_DEVICES)
    zorpa_add_ctest(${T_NAME} ${T_NAME} "${labels}" ${T_TIMEOUT} "${environment}" "${T_SHARDS}")
    return()
  endif()
  foreach(device ${T_DEVICES})
    string(REPLACE "-" "_" device_name ${device})
    string(REGEX REPLACE "_tests$" "_${device_name}_tests" name ${T_NAME})
    zorpa_add_ctest(${name} ${T_NAME} "${labels}" ${T_TIMEOUT} "${environment};ZORPA_TEST_DEVICE=${device}"
      "${T_SHARDS}")
  endforeach()
endfunction()
