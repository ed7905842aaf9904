# The rendering side of the engine: readers, caches and pixel tests on the shell's headless GLES2 context.
zorpa_test(NAME engine_rendering_tests THREADS
  SOURCES render_fixture.cpp test_atlas.cpp texture_formats_test.cpp sprite_render_test.cpp sprite_clear_columns_test.cpp
          sprite_opaque_box_test.cpp layer_render_test.cpp render_texture_test.cpp label_test.cpp shader_test.cpp quad_batching_test.cpp image_atlas_test.cpp
  LIBS engine)
# The inputs fuzzing once found faults with are read again by the readers' tests.
target_compile_definitions(engine_rendering_tests PRIVATE ZORPA_FUZZ_REGRESSIONS="${CMAKE_SOURCE_DIR}/fuzz/engine/regressions")
