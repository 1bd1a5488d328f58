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

# tw_test_compile_speed(<target> <sources>...)
# Test code compiles faster unoptimised (the code under test keeps its
# flags); the precompiled header pays for itself from a few sources on.
function(tw_test_compile_speed name)
  target_compile_options(${name} PRIVATE -O0)
  list(LENGTH ARGN count)
  if(count GREATER_EQUAL 4)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <boost/shared_ptr.hpp>
      <boost/make_shared.hpp> <filesystem> <functional> <map> <string> <vector>)
  endif()
endfunction()

# tw_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest binary per folder; each test is its own CTest entry.
function(tw_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  tw_test_compile_speed(${name} ${ARG_SOURCES})
  tw_comma_locale_support(${name})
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
