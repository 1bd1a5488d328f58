# The comma-locale round: a test program's tests run a second time with
# de_DE.UTF-8 taken at process start, as on a German desktop.
#
# The locale is the system's where it has one, else made with localedef
# (Debian package "locales") into the build folder and found through LOCPATH.
set(TW_COMMA_LOCALE "de_DE.UTF-8")
set(TW_COMMA_LOCALE_PATH "")
execute_process(COMMAND locale -a OUTPUT_VARIABLE _tw_locales ERROR_QUIET)
string(TOLOWER "${_tw_locales}" _tw_locales)
if(NOT _tw_locales MATCHES "(^|\n)de_de\\.utf-?8(\n|$)")
  set(TW_COMMA_LOCALE_PATH "${CMAKE_BINARY_DIR}/locale")
  if(NOT EXISTS "${TW_COMMA_LOCALE_PATH}/${TW_COMMA_LOCALE}/LC_NUMERIC")
    file(MAKE_DIRECTORY "${TW_COMMA_LOCALE_PATH}")
    # localedef also exits non-zero for mere warnings; the files tell.
    execute_process(COMMAND localedef -i de_DE -f UTF-8 "${TW_COMMA_LOCALE_PATH}/${TW_COMMA_LOCALE}"
                    OUTPUT_QUIET ERROR_QUIET)
    if(NOT EXISTS "${TW_COMMA_LOCALE_PATH}/${TW_COMMA_LOCALE}/LC_NUMERIC")
      message(WARNING "localedef made no ${TW_COMMA_LOCALE} (package \"locales\"): the comma-locale round will fail")
    endif()
  endif()
endif()

# tw_comma_locale_support(<target>)
# Gives the target's tests the comma locale (tests/support/CommaLocale.h);
# in the round (TW_COMMA_LOCALE_ROUND set) the process takes it before any
# test runs and stops unless its decimal point is ",". Every test program
# has it (tw_test), so a whole ctest run with TW_COMMA_LOCALE_ROUND and a
# comma locale in the environment runs every program under that locale.
function(tw_comma_locale_support target)
  get_target_property(done ${target} TW_COMMA_LOCALE_SUPPORT)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES TW_COMMA_LOCALE_SUPPORT ON)
  set(fresh OFF)
  if(NOT TARGET tw_comma_locale)
    set(fresh ON)
  endif()
  tw_test_support_objects(${target} tw_comma_locale
    tests/support/CommaLocale.cpp tests/support/CommaLocaleStart.cpp)
  if(fresh)
    target_compile_definitions(tw_comma_locale PRIVATE TW_COMMA_LOCALE="${TW_COMMA_LOCALE}")
  endif()
  target_compile_definitions(${target} PRIVATE TW_COMMA_LOCALE="${TW_COMMA_LOCALE}")
  tw_test_path(${target} comma-locale "${TW_COMMA_LOCALE_PATH}")
endfunction()

# tw_locale_round(<target>)
# Registers the target's tests once more, named "<test>.locale" and labelled
# "locale", run under the comma locale taken at process start.
function(tw_locale_round target)
  tw_comma_locale_support(${target})
  set(environment
    "QT_QPA_PLATFORM=offscreen" "TW_COMMA_LOCALE_ROUND=1"
    "LC_ALL=${TW_COMMA_LOCALE}" "LANG=${TW_COMMA_LOCALE}")
  if(TW_COMMA_LOCALE_PATH)
    list(APPEND environment "LOCPATH=${TW_COMMA_LOCALE_PATH}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_SUFFIX ".locale"
    TEST_LIST ${target}_LOCALE_TESTS
    PROPERTIES LABELS locale TIMEOUT ${TW_TEST_TIMEOUT})
  # The environment is set once the tests are known: gtest_discover_tests
  # would split its list into separate properties.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_locale_environment.cmake")
  file(WRITE "${script}"
    "foreach(test IN LISTS ${target}_LOCALE_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT [==[${environment}]==]"
    " ENVIRONMENT_MODIFICATION \"TW_TEST_POSTGRES=unset:\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
