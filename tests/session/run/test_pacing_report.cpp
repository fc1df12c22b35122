// A pacing run ends with one report line per series in the log; a series with
// no frames adds nothing.

#include "session/run/FramePacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

TEST(PacingReport, ASeriesPrintsItsLineAndAnEmptyOneNothing)
{
    const std::vector<double> samples(20, 16.0);
    testing::internal::CaptureStderr();
    printPacingReport("cpu", samples, "OpenGL", true, 60);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(pacingReportLine("cpu", samples, "OpenGL", true, 60)), std::string::npos) << printed;

    testing::internal::CaptureStderr();
    printPacingReport("step", {}, "OpenGL", true, 60);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace tevak2
