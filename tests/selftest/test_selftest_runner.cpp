#include "selftest/SelfTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

TEST(SelfTestFilter, TokensAreCaseInsensitiveSubstrings)
{
    struct Case {
        const char* filter;
        const char* name;
        bool runs;
    };
    const Case cases[] = {
        {"NET", "testNetChat", true},
        {"net", "testPlanetarium", true},
        {"chunk", "testNetChat", false},
        {"inventoryscreen,player.slide", "player.slide", true},
        {"inventoryscreen,player.slide", "inventoryScreen.noteBoard", true},
        {"inventoryscreen,player.slide", "testPlayerSkins", false},
        {" net", "testNetChat", false}, // blanks are part of the token
        {",", "testCoords", false},     // only empty tokens
        {",coords,", "testCoords", true},
        {"", "testCoords", false},
        {"zzz", "testCoords", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selfTestFilterMatches(c.filter, c.name), c.runs) << c.filter << " / " << c.name;
}

TEST(SelfTestReport, FailedCheckIsCountedAndReportedWithoutStopping)
{
    const int checks = selftest::checks;
    const int failed = selftest::failed;
    testing::internal::CaptureStdout();
    const int one = 1;
    CHECK(one == 1);
    CHECK(one + 1 == 3);
    CHECK(one > 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(selftest::checks - checks, 3);
    EXPECT_EQ(selftest::failed - failed, 1);
    EXPECT_NE(out.find("  FAIL: one + 1 == 3  ("), std::string::npos) << out;
    EXPECT_NE(out.find("test_selftest_runner.cpp:"), std::string::npos) << out;
    EXPECT_EQ(out.find("one == 1"), std::string::npos) << out;
    selftest::checks = checks;
    selftest::failed = failed;
}
