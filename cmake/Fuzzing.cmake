# zorpa_fuzz_target(NAME <name> SOURCES <files...> LIBS <targets...> DICT <file>
#                   SEEDS <dirs...> [MAX_LEN <bytes>] [RUNS <count>] [DEFINITIONS <defs...>])
# One libFuzzer target <name>_fuzz (built with ASan and UBSan like every library of the fuzz build), and a bounded
# CTest of the same name: 20000 runs (fewer for targets that sync files to disk) over the folder's regression inputs
# (regressions/<name>, run first and always), the seeds and the corpus the earlier runs grew in the build tree.
# Labels: "fuzz" and the folder's path under fuzz/. Longer runs by hand, e.g.:
#   build/fuzz/fuzz/engine/pvr_ccz_fuzz -dict=fuzz/engine/pvr_ccz.dict -malloc_limit_mb=64 \
#     build/fuzz/fuzz/engine/corpus-pvr_ccz fuzz/engine/regressions/pvr_ccz build/release/bundle/Atlases
# An allocation above 64 MiB counts as a failure: no input of ours declares that much.
set(ZORPA_FUZZ_MALLOC_LIMIT_MB 64)
# Builds every target: ./test builds just this in its clang build.
add_custom_target(fuzz_targets)

function(zorpa_fuzz_target)
  cmake_parse_arguments(F "" "NAME;DICT;MAX_LEN;RUNS" "SOURCES;LIBS;SEEDS;DEFINITIONS" ${ARGN})
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  set(target ${F_NAME}_fuzz)
  file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${target} ${F_SOURCES})
  target_link_libraries(${target} PRIVATE ${F_LIBS} zorpa_fuzz_support)
  target_compile_definitions(${target} PRIVATE ${F_DEFINITIONS})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${target})

  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus-${F_NAME})
  file(MAKE_DIRECTORY ${corpus})
  set(inputs ${corpus})
  foreach(dir ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${F_NAME} ${F_SEEDS})
    if(EXISTS ${dir})
      list(APPEND inputs ${dir})
    endif()
  endforeach()
  add_test(NAME ${target} COMMAND ${target} -runs=${F_RUNS} -max_len=${F_MAX_LEN}
           -malloc_limit_mb=${ZORPA_FUZZ_MALLOC_LIMIT_MB} -dict=${F_DICT} ${inputs})
  set_tests_properties(${target} PROPERTIES LABELS "${area};fuzz" TIMEOUT 300
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()
