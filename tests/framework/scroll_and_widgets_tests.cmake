# The carousel list and the framework's widgets: shader sprite, rotating backdrop, clipping node, camera and
# items scroller.
zorpa_test(NAME framework_scroll_list_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scroll_list_layout_test.cpp ${CMAKE_CURRENT_LIST_DIR}/scroll_list_motion_test.cpp
  LIBS framework)
zorpa_test(NAME framework_widget_tests
  SOURCES ${CMAKE_SOURCE_DIR}/tests/engine/test_atlas.cpp ${CMAKE_CURRENT_LIST_DIR}/camera_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/items_scroller_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/rotation_parallax_test.cpp
  LIBS framework)
# Drawn on a headless GL context: one process of its own.
zorpa_test(NAME framework_widget_render_tests
  SOURCES ${CMAKE_SOURCE_DIR}/tests/engine/render_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/widget_render_test.cpp
  LIBS framework)
