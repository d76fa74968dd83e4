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

// Set in the environment of a fresh process whose test makes the application object itself: the
// tests' main then makes none and leaves the process's locale as the machine gave it.
constexpr const char* OwnApplicationVariable = "DZ_TEST_OWN_APPLICATION";

// Runs body in a fresh process as expectPassesInAFreshProcess does, but one in which the tests'
// main has made no application object and set no locale: start(argc, argv) makes the object as
// the program's main does and keeps it while body runs. What the process shows then comes from
// the program's own start-up, not from the test's.
template <class Start, class Body>
void expectPassesAsTheProgramStarts(Start start, Body body)
{
    const bool wasSet = std::getenv(OwnApplicationVariable) != nullptr;
    setenv(OwnApplicationVariable, "1", 1);
    expectPassesInAFreshProcess([&start, &body] {
        static int argc = 1;
        static char name[] = "dazorez";
        static char* argv[] = {name, nullptr};
        // Gone before the process ends, as at the end of the program's main.
        const auto application = start(argc, argv);
        body();
    });
    if (!wasSet)
        unsetenv(OwnApplicationVariable);
}

} // namespace Testing
} // namespace Dazorez
