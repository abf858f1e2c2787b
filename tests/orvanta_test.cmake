# orvanta_add_test(NAME SOURCES... LIBS ...) — one GoogleTest executable registered with CTest,
# with the listener that turns the log's echo back on after each test.
function(orvanta_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/log_echo_listener.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} orvanta_logging GTest::gtest GTest::gtest_main
    Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
