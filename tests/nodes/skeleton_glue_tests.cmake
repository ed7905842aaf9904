# The skeleton glue: loading from sprite frames, the animated node, drawing and the shader node (label skeleton).
zorpa_test(NAME skeleton_glue_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeleton_glue_support.cpp ${CMAKE_CURRENT_LIST_DIR}/skeleton_loading_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/skeleton_animation_node_test.cpp ${CMAKE_CURRENT_LIST_DIR}/skeleton_render_test.cpp
  LIBS nodes)
target_compile_definitions(skeleton_glue_tests PRIVATE ZORPA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The device ratio is fixed per process at first use, so the tablet case runs in a process of its own.
zorpa_test(NAME skeleton_glue_tablet_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeleton_glue_support.cpp ${CMAKE_CURRENT_LIST_DIR}/skeleton_tablet_test.cpp
  LIBS nodes)
