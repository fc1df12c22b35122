#pragma once
// A test body run in a fresh copy of the test program. The invite inbox keeps
// the repaint handle of the first window that takes from it for the life of the
// process, so a window that an invite must wake is only that process's first
// one when the test has the process to itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace tevak2::launcher::test {

inline void inOwnProcess(const std::function<void()>& body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // "threadsafe" starts the program again instead of forking this one, which
    // may already hold an inbox handle and the other tests' threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace tevak2::launcher::test
