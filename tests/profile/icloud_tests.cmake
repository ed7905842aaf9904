zorpa_test(NAME icloud_tests THREADS SOURCES icloud_test.cpp profile_merge_test.cpp
  LIBS profile profile_test_support)
