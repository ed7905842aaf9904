# The Game Center service, play time and the newsletter sign-up, over a local Game Center and a loopback server.
zorpa_test(NAME tracking_tests THREADS
  SOURCES tracking_manager_test.cpp play_time_and_newsletter_test.cpp
  LIBS profile loopback_http_server)
