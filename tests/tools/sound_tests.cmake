# Checks of the baked sounds, strings and fonts in the bundle (label "tools").
zorpa_test(NAME sound_bundle_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_bundle_test.cpp ${CMAKE_CURRENT_LIST_DIR}/text_bundle_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/audio_probe.cpp
  LIBS os audio PkgConfig::SNDFILE PkgConfig::FREETYPE)
target_include_directories(sound_bundle_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(sound_bundle_tests PRIVATE ZORPA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The checks read the baked bundle, so building them bakes it first.
add_dependencies(sound_bundle_tests bundle)

zorpa_test(NAME sound_baker_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_baker_test.cpp LIBS sound_synth)
