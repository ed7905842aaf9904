# Minigames: the definition loader, kinds and assets, plays and the minigame layer.
zorpa_test(NAME framework_minigame_tests LABEL framework
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/minigame_loader_test.cpp ${CMAKE_CURRENT_LIST_DIR}/minigame_layer_test.cpp
  LIBS framework)
