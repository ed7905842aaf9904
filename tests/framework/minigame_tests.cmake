# Minigames: the definition loader, kinds and assets, plays and the minigame layer.
zorpa_test(NAME framework_minigame_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/minigame_loader_test.cpp ${CMAKE_CURRENT_LIST_DIR}/minigame_layer_test.cpp
  LIBS framework)
# The minigame layer on a tablet, where the device ratio doubles its lengths (the device is chosen per process).
zorpa_test(NAME framework_minigame_tablet_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/minigame_layer_tablet_test.cpp
  LIBS framework)
