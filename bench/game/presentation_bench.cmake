# The screens and scenery: score-screen set-up, the cloud step with a full sky, and whole score-screen frames.
zorpa_bench(NAME game_presentation_bench SOURCES presentation_bench.cpp LIBS game)
target_include_directories(game_presentation_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
