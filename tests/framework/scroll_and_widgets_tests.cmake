# The carousel list and the framework's widgets: shader sprite, rotating backdrop, clipping node, camera, label
# menu items and items scroller.
zorpa_test(NAME framework_scroll_list_tests LABEL framework
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scroll_list_layout_test.cpp ${CMAKE_CURRENT_LIST_DIR}/scroll_list_motion_test.cpp
  LIBS framework)
