#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace Dazorez {
namespace Testing {

// Runs body in a new run of this test executable, started for this test alone, so that what the
// process's services became in earlier tests (an opened database, a set-up program) is not there.
// The test passes when body's checks do.
template <class Body>
void expectPassesInAFreshProcess(Body body)
{
    // "threadsafe" starts the executable anew instead of forking this process with its state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::fflush(nullptr);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace Testing
} // namespace Dazorez
