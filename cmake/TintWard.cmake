# tw_unity_build(<target>)
# Compiles the target's sources in batches, each batch one translation unit:
# most of a source's compile is the headers and templates it shares with its
# neighbours. TW_UNITY=OFF compiles every source alone.
set(TW_UNITY ON CACHE BOOL "Compile the libraries' and test programs' sources in batches")
function(tw_unity_build target)
  if(TW_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A batch includes its sources as headers, and GCC warns of every class
    # there that builds on one of its file's own.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# tw_compile_alone(<sources>...)
# Sources of this folder kept out of the batches: their file-local helpers
# share names with those of a neighbour.
function(tw_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# tw_library(<name> SOURCES ... [DEPS ...])
# One static library per source folder; the source root is the include root.
function(tw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tw_unity_build(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tw_precompiled_headers(<target> [QT] [TEST])
# Precompiles the headers that nearly every source of the target reads and
# that cost most of each compile: the standard library and boost, Qt's widget
# headers (QT: the target builds on Qt Widgets), gtest and gmock (TEST). One
# header is compiled per set and shared by every target that asks for it, as
# each compiled header takes about 200 MB of disk. TEST targets are test
# programs built with tw_test_compile_speed's flags.
function(tw_precompiled_headers target)
  cmake_parse_arguments(ARG "QT;TEST" "" "" ${ARGN})
  set(headers <algorithm> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <mutex>
    <string> <vector> <boost/function.hpp> <boost/make_shared.hpp> <boost/shared_ptr.hpp>)
  set(donor tw_pch)
  set(links "")
  if(ARG_QT)
    list(APPEND headers <QtCore/QPointer> <QtCore/QTimer> <QtGui/QImage> <QtWidgets/QApplication>
      <QtWidgets/QWidget>)
    string(APPEND donor _qt)
    list(APPEND links Qt6::Widgets)
  endif()
  if(ARG_TEST)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    string(APPEND donor _test)
    list(APPEND links GTest::gtest GTest::gmock)
  endif()
  if(NOT TARGET ${donor})
    # The donor compiles as its users do: a test donor is a program with the
    # test flags, a library donor a static library.
    set(source "${CMAKE_BINARY_DIR}/${donor}.cpp")
    set(content "// Carries a shared precompiled header.\n")
    if(ARG_TEST)
      string(APPEND content "int main() { return 0; }\n")
    endif()
    # Written only when changed, so that a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${source}" CONTENT "${content}")
    if(ARG_TEST)
      add_executable(${donor} EXCLUDE_FROM_ALL "${source}")
      tw_test_flags(${donor})
    else()
      add_library(${donor} STATIC EXCLUDE_FROM_ALL "${source}")
    endif()
    target_include_directories(${donor} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${donor} PRIVATE ${links})
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# tw_test_flags(<target>)
# Test code compiles faster unoptimised (the code under test keeps its
# flags). Position-independent as Qt asks, so that every test program can
# share one precompiled header.
function(tw_test_flags target)
  target_compile_options(${target} PRIVATE -O0 -fPIC)
endfunction()

# tw_test_compile_speed(<target> [QT] SOURCES <sources>...)
# Test flags, and from a few sources on the shared precompiled header.
function(tw_test_compile_speed name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES" ${ARGN})
  tw_test_flags(${name})
  list(LENGTH ARG_SOURCES count)
  if(count GREATER_EQUAL 4)
    set(sets TEST)
    if(ARG_QT)
      list(APPEND sets QT)
    endif()
    tw_precompiled_headers(${name} ${sets})
  endif()
endfunction()

# tw_test_support_objects(<target> <objects> <sources>... [LINKS <libraries>...])
# Support sources several test programs share are compiled once, into the
# object library <objects> (with the usage requirements of LINKS), and linked
# into each program whole.
function(tw_test_support_objects target objects)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  if(NOT TARGET ${objects})
    list(TRANSFORM ARG_UNPARSED_ARGUMENTS PREPEND "${CMAKE_SOURCE_DIR}/")
    add_library(${objects} OBJECT EXCLUDE_FROM_ALL ${ARG_UNPARSED_ARGUMENTS})
    tw_test_flags(${objects})
    target_include_directories(${objects} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${objects} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  endif()
  target_link_libraries(${target} PRIVATE ${objects})
endfunction()

# The fixtures test programs of several folders share, each compiled once:
# source|object library|the libraries whose headers it reads.
set(TW_SHARED_FIXTURES
  "tests/platform/objdb/TempDatabase.cpp|tw_fixture_tempdatabase|tw_objdb"
  "tests/platform/instrument/MeasurementFixture.cpp|tw_fixture_measurement|tw_instrument"
  "tests/domain/LockingChild.cpp|tw_fixture_lockingchild|tw_domain"
  "tests/domain/WorkstationChild.cpp|tw_fixture_workstationchild|tw_objdb"
  "tests/domain/SettingsDatabase.cpp|tw_fixture_settingsdatabase|tw_domain"
  "tests/model/ModelFixture.cpp|tw_fixture_model|tw_model"
  "tests/model/JobHandlerFixture.cpp|tw_fixture_jobhandler|tw_model|Qt6::Widgets"
  "tests/exchange/ExchangeFixture.cpp|tw_fixture_exchange|tw_exchange"
  "tests/dialogs/DialogFixture.cpp|tw_fixture_dialog|tw_dialogs|Qt6::Widgets|Qt6::Test")

# tw_shared_fixtures(<target> <sources-variable>)
# Takes the shared fixtures out of the list of sources and links their
# object libraries instead.
function(tw_shared_fixtures target sources)
  set(kept "")
  foreach(source IN LISTS ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE full)
    cmake_path(RELATIVE_PATH full BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE relative)
    set(shared "")
    foreach(entry IN LISTS TW_SHARED_FIXTURES)
      string(REPLACE "|" ";" fields "${entry}")
      list(GET fields 0 file)
      if(file STREQUAL relative)
        set(shared "${fields}")
      endif()
    endforeach()
    if(shared)
      list(GET shared 1 objects)
      list(SUBLIST shared 2 -1 links)
      tw_test_support_objects(${target} ${objects} ${relative} LINKS ${links})
    else()
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set(${sources} "${kept}" PARENT_SCOPE)
endfunction()

# tw_test_path(<target> <name> <path>)
# Names a path for the target's TestPaths::Of (tests/support/TestPaths.h);
# <path> may be a generator expression such as $<TARGET_FILE:x>. One generated
# source of the target holds them all ("source", the source root, is always
# there), so that no absolute path is on the compile lines and two checkouts'
# objects hash alike.
function(tw_test_path target name path)
  get_target_property(table ${target} TW_TEST_PATHS_TABLE)
  if(NOT table)
    set(table "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp")
    set_target_properties(${target} PROPERTIES TW_TEST_PATHS_TABLE "${table}"
      TW_TEST_PATHS "    {\"source\", \"${CMAKE_SOURCE_DIR}\"},")
    string(CONCAT content
      "// Generated by tw_test_path.\n#include \"tests/support/TestPaths.h\"\n\n"
      "const TestPaths::Entry TestPaths::gEntries[] = {\n"
      "$<GENEX_EVAL:$<JOIN:$<TARGET_PROPERTY:${target},TW_TEST_PATHS>,\n>>\n"
      "    {nullptr, nullptr}};\n")
    file(GENERATE OUTPUT "${table}" CONTENT "${content}")
    target_sources(${target} PRIVATE "${table}")
    # The table is too small to pay for loading a precompiled header.
    set_source_files_properties("${table}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    tw_test_support_objects(${target} tw_test_paths tests/support/TestPaths.cpp)
  endif()
  if(NOT name STREQUAL "source")
    set_property(TARGET ${target} APPEND PROPERTY TW_TEST_PATHS "    {\"${name}\", \"${path}\"},")
  endif()
endfunction()

# How long ctest lets a single test run before it stops it as hung. The
# slowest tests take under a minute on two loaded cores (the driver over a
# slow link, the users tool on the server); the program runs in a test
# process wait ten minutes for a state before they fail with their own
# message, which this leaves them time to give.
set(TW_TEST_TIMEOUT 900)

# tw_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest binary per folder; each test is its own CTest entry.
function(tw_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name})
  tw_shared_fixtures(${name} ARG_SOURCES)
  target_sources(${name} PRIVATE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(qt "")
  if("Qt6::Widgets" IN_LIST ARG_DEPS)
    set(qt QT)
    # A box, dialog or wizard no script takes fails the test instead of hanging it.
    tw_test_support_objects(${name} tw_modal_watch tests/support/ModalWatch.cpp LINKS Qt6::Widgets)
  endif()
  tw_test_compile_speed(${name} ${qt} SOURCES ${ARG_SOURCES})
  tw_unity_build(${name})
  tw_comma_locale_support(${name})
  # Tests find the source tree's resources and fixtures through TestPaths.
  tw_test_path(${name} source "${CMAKE_SOURCE_DIR}")
  # These run on SQLite files also where test.sh names a server. A list in
  # PROPERTIES comes apart: one variable each in ENVIRONMENT and
  # ENVIRONMENT_MODIFICATION.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "TW_TEST_POSTGRES=unset:"
    TIMEOUT ${TW_TEST_TIMEOUT})
endfunction()
