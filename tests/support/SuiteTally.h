#pragma once

// One self-check suite run with its output captured: the checks it made, the
// ones that failed and what it printed. The run's counters are left as they
// were, so the suites a test runs do not add to a test binary's totals.

#include "selftest/SelfTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace testsupport {

struct SuiteTally {
    int checks = 0;
    int failed = 0;
    std::string out;
};

template <class Run>
SuiteTally runTallied(Run&& run)
{
    const int checks = tevak2::selftest::checks;
    const int failed = tevak2::selftest::failed;
    testing::internal::CaptureStdout();
    std::forward<Run>(run)();
    SuiteTally t{tevak2::selftest::checks - checks, tevak2::selftest::failed - failed,
                 testing::internal::GetCapturedStdout()};
    tevak2::selftest::checks = checks;
    tevak2::selftest::failed = failed;
    return t;
}

} // namespace testsupport
