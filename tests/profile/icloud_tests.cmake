zorpa_test(NAME icloud_tests SOURCES icloud_test.cpp profile_merge_test.cpp
  LIBS profile profile_test_support)
