// Linked into the test programs of the PostgreSQL round: a run of the round
// without a server fails instead of passing on SQLite files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
class PostgresRound : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* plRound = std::getenv("TW_TEST_POSTGRES_ROUND");
        const char* plServer = std::getenv("TW_TEST_POSTGRES");
        if (!plRound || !*plRound || (plServer && *plServer))
            return;
        // Ends the program: a failure here would let ctest count the
        // skipped tests as skipped.
        std::fputs("The PostgreSQL round runs without a server: TW_TEST_POSTGRES is empty"
                   " (test.sh starts a cluster and exports it).\n",
                   stderr);
        std::exit(1);
    }
};

[[maybe_unused]] ::testing::Environment* const gpRound = ::testing::AddGlobalTestEnvironment(new PostgresRound);
} // namespace
