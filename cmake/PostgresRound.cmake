# tw_postgres_round(<target>)
# The target's tests once more, as "<test>.pg" with the label postgres, on
# the server that TW_TEST_POSTGRES names in the environment ctest runs in
# (test.sh starts a cluster and exports it). A test of the round fails when
# no server is named.
function(tw_postgres_round name)
  tw_test_support_objects(${name} tw_postgres_round_check tests/platform/objdb/PostgresRound.cpp)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_SUFFIX ".pg" TEST_LIST ${name}_POSTGRES_TESTS
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "TW_TEST_POSTGRES_ROUND=set:1"
    LABELS postgres TIMEOUT ${TW_TEST_TIMEOUT})
endfunction()
