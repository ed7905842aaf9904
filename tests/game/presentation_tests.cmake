# The game layer's screens and scenery: the same program run on three devices (a process each, since the device is
# chosen once per process): the small phone, the tall retina phone and the tablet. Each leaves its rendered
# screens as PNGs in the build tree.
zorpa_test(NAME game_presentation_tests TIMEOUT 900 SHARDS 8 DEVICES phone-retina phone-tall tablet
  SOURCES presentation_fixture.cpp scenery_test.cpp colors_and_music_test.cpp hud_test.cpp menu_screens_test.cpp
          high_scores_test.cpp screens_render_test.cpp achievement_popup_test.cpp tutorial_test.cpp
          cheer_render_test.cpp score_screen_made_ahead_test.cpp
  LIBS game)
target_compile_definitions(game_presentation_tests PRIVATE ZORPA_PRESENTATION_PNG_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(game_presentation_tests bundle)
