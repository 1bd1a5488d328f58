# tw_library(<name> SOURCES ... [DEPS ...])
# One static library per source folder; the source root is the include root.
function(tw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tw_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest binary per folder; each test is its own CTest entry.
function(tw_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests find the source tree's resources and fixtures through these.
  target_compile_definitions(${name} PRIVATE
    TW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TW_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/fixtures")
  # These run on SQLite files also where test.sh names a server. A list in
  # PROPERTIES comes apart: one variable each in ENVIRONMENT and
  # ENVIRONMENT_MODIFICATION.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "TW_TEST_POSTGRES=unset:")
endfunction()
