#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/TopicRunners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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

namespace {

void oneCheck()
{
    CHECK(true);
}

void noCheck() {}

void oneFailedCheck()
{
    selftest::report(false, "false", "here.cpp", 1);
}

void skipsOnPurpose()
{
    selftest::skip("a setting left it out");
}

} // namespace

// The verdict is the failed checks alone: a suite that checked nothing passes,
// and the runner adds no line of its own between the suites and the summary.
TEST(SelfTestRunner, ASuiteThatRanNoCheckPassesUnremarked)
{
    struct Case {
        const char* filter;
        int result;
        const char* tail; // everything after the banner
    };
    const SelfTestRow rows[] = {{"checks", oneCheck}, {"skips", noCheck}, {"fails", oneFailedCheck}};
    const Case cases[] = {
        {"checks", 0, "---- 1 suites; slowest:\n"},
        {"skips", 0, "---- 1 suites; slowest:\n"},
        {"checks,skips", 0, "---- 2 suites; slowest:\n"},
        {"skips,fails", 1, "  FAIL: false  (here.cpp:1)\n---- 2 suites; slowest:\n"},
    };
    const char* summaries[] = {"==== 1 checks, 0 failed ====\n", "==== 0 checks, 0 failed ====\n",
                               "==== 1 checks, 0 failed ====\n", "==== 1 checks, 1 failed ====\n"};
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        testing::internal::CaptureStdout();
        const int result = runSelfTests(rows, 3, c.filter);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.result) << c.filter << "\n" << out;
        const std::string banner = "==== Tevak 2 self-tests ====\n";
        ASSERT_EQ(out.rfind(banner, 0), 0u) << out;
        EXPECT_EQ(out.substr(banner.size(), std::string(c.tail).size()), c.tail) << c.filter << "\n" << out;
        // The slowest list holds one timing line per suite run, then the summary ends the run.
        const size_t list = out.find("slowest:\n") + 9;
        const std::string summary = summaries[k];
        ASSERT_GE(out.size(), list + summary.size()) << out;
        const std::string timings = out.substr(list, out.size() - summary.size() - list);
        EXPECT_EQ(std::count(timings.begin(), timings.end(), '\n'), std::count(c.filter, c.filter + std::strlen(c.filter), ',') + 1)
            << c.filter << "\n" << out;
        EXPECT_EQ(timings.find("----"), std::string::npos) << out;
        EXPECT_EQ(out.substr(out.size() - summary.size()), summary) << out;
    }
    selftest::checks = 0;
    selftest::failed = 0;
}

// A suite that leaves itself out says why on its own line and passes; the
// runner names it nowhere else.
TEST(SelfTestRunner, ASuiteSkippedOnPurposeSaysWhyAndPasses)
{
    const SelfTestRow rows[] = {{"checks", oneCheck}, {"optout", skipsOnPurpose}, {"empty", noCheck}};
    for (const char* filter : {"optout", "checks,optout", "optout,empty"}) {
        testing::internal::CaptureStdout();
        const int result = runSelfTests(rows, 3, filter);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0) << filter << "\n" << out;
        EXPECT_NE(out.find("  (skipped: a setting left it out)\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("skipped on purpose"), std::string::npos) << out;
        EXPECT_EQ(out.find("ran no check"), std::string::npos) << out;
    }
    selftest::checks = 0;
    selftest::failed = 0;
}

TEST(SelfTestScratch, AFolderThatCannotBeMadeFailsAndLeadsNowhere)
{
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    // Nothing can be made under /proc, not even by root.
    ::setenv("TMPDIR", "/proc", 1);
    const int failed = selftest::failed;
    testing::internal::CaptureStdout();
    {
        const ScratchFolder scratch("tevak2_unmade");
        EXPECT_FALSE(scratch.ok());
        EXPECT_FALSE(std::ofstream(scratch.path + "/level.dat").is_open()) << scratch.path;
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::create_directories(scratch.path + "/saves", ec)) << scratch.path;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(selftest::failed - failed, 1);
    EXPECT_NE(out.find("a scratch folder could be made"), std::string::npos) << out;
    selftest::failed = failed;
    {
        const ScratchFolder made("tevak2_made");
        EXPECT_TRUE(made.ok());
        EXPECT_TRUE(std::filesystem::is_directory(made.path));
    }
}

// "--selftest-dimensions" runs its four suites, Jade's rare equipment last;
// "--selftest-net" the presence protocol, then every row of the suite table
// from testNet to testRelayCrypto in table order, then the relay's two
// loopback suites. Each topic row is the table's own suite of that name.
TEST(SelfTestTopics, TheDimensionsAndNetworkTopicsRunTheirWholeGroups)
{
    auto rowsOf = [](const SelfTestRow* rows, int n) {
        std::vector<std::pair<std::string, void (*)()>> out;
        for (int i = 0; i < n; ++i)
            out.emplace_back(rows[i].name, rows[i].fn);
        return out;
    };
    auto tableRow = [](const std::string& name) {
        for (int i = 0; i < kSelfTestCount; ++i)
            if (name == kSelfTests[i].name)
                return i;
        return -1;
    };
    std::vector<std::pair<std::string, void (*)()>> dims;
    for (const char* name : {"testDimensionExpansion", "testAdventureJournal", "testFluidParcels",
                             "testJadeRareEquipmentAndUtilities"})
        dims.emplace_back(name, kSelfTests[tableRow(name)].fn);
    EXPECT_EQ(rowsOf(kDimensionExpansionTopic, kDimensionExpansionTopicCount), dims);

    const int first = tableRow("testNet"), last = tableRow("testRelayCrypto");
    ASSERT_GE(first, 0);
    ASSERT_EQ(last - first, 28) << "rows 86 to 114";
    std::vector<std::pair<std::string, void (*)()>> net;
    net.emplace_back("testDiscordPresence", kSelfTests[tableRow("testDiscordPresence")].fn);
    for (int i = first; i <= last; ++i)
        net.emplace_back(kSelfTests[i].name, kSelfTests[i].fn);
    for (const char* name : {"testRelayLoopback", "testRelay32Players"})
        net.emplace_back(name, kSelfTests[tableRow(name)].fn);
    EXPECT_EQ(rowsOf(kNetworkTopic, kNetworkTopicCount), net);
}

// "--selftest-menu" runs its seventeen menu and screen suites in order, each
// the table's own suite of that name but the machine layout: the table's row
// of that name runs the shift-click check as well, the menu's the layout alone.
TEST(SelfTestTopics, TheMenuTopicRunsItsSeventeenSuites)
{
    const std::vector<std::string> expected = {
        "testBootShells", "inventoryScreen.reachablePanes", "inventoryScreen.equipmentPane",
        "inventoryScreen.searchFocus", "inventoryScreen.emptyBackpackDrop", "inventoryScreen.creativeDragging",
        "inventoryScreen.machineLayout", "inventoryScreen.tooltipText", "testMobModelReadability", "testModeGuide",
        "testRayTracingAabbs", "testFarTerrain", "testFarTerrainCoverage", "testPortalGun", "testJorvPortalGun",
        "testJorvGenomeV2", "testJorvTuningWheel",
    };
    std::vector<std::string> names;
    for (int i = 0; i < kMenuTopicCount; ++i) {
        names.emplace_back(kMenuTopic[i].name);
        for (int k = 0; k < kSelfTestCount; ++k) {
            if (names.back() == kSelfTests[k].name && names.back() != "inventoryScreen.machineLayout") {
                EXPECT_EQ(kMenuTopic[i].fn, kSelfTests[k].fn) << names.back();
            }
        }
    }
    EXPECT_EQ(names, expected);
    ASSERT_EQ(kMenuTopicCount, 17);
    EXPECT_EQ(kMenuTopic[6].fn, &InventoryScreenTestAccess::machineLayout);
}

// The table's rows are fixed by number: 230 of them, the filter NET picks the
// network rows 86 to 111 and 113, and the inventory screen's rows with the
// slide sit at 217 to 228.
TEST(SelfTestTable, TheRowsStandAtTheirNumbers)
{
    ASSERT_EQ(kSelfTestCount, 230);
    std::vector<int> net;
    for (int i = 0; i < kSelfTestCount; ++i)
        if (selfTestFilterMatches("NET", kSelfTests[i].name))
            net.push_back(i);
    std::vector<int> expected;
    for (int i = 86; i <= 111; ++i)
        expected.push_back(i);
    expected.push_back(113);
    EXPECT_EQ(net, expected);
    const std::pair<int, const char*> fixed[] = {
        {0, "testWildlifeUpdate"},  {16, "testDecorRegression"}, {23, "testChunkWorld"},
        {30, "testWaterMotion"},    {36, "testFishingGame"},      {81, "testPathfinder"},
        {125, "testCompleteJadeMachineProgression"}, {183, "testTevak4"}, {216, "testBootShells"},
        {224, "player.slide"},      {227, "inventoryScreen.machineLayout"}, {229, "testMobModelReadability"},
    };
    for (const auto& [row, name] : fixed)
        EXPECT_STREQ(kSelfTests[row].name, name) << row;
    for (int i = 217; i <= 228; ++i)
        EXPECT_TRUE(selfTestFilterMatches("inventoryscreen,player.slide", kSelfTests[i].name)) << i;
}

// A folder that is made is the suite's scaffolding, not one of its checks.
TEST(SelfTestScratch, AFolderThatIsMadeCountsNoCheck)
{
    const int checks = selftest::checks;
    const int failed = selftest::failed;
    {
        const ScratchFolder made("tevak2_counted");
        EXPECT_TRUE(made.ok());
    }
    EXPECT_EQ(selftest::checks, checks);
    EXPECT_EQ(selftest::failed, failed);
}

namespace {
void topicTwoChecks()
{
    CHECK(true);
    CHECK(1 + 1 == 2);
}
void topicNoCheck() {}
void topicOneFailure() { CHECK(false); }
} // namespace

// A topic starts its counters at 0, prints its banner (when it has one) before
// its suites and its own summary last; only a failed check fails it, so a group
// that checked nothing ends with 0 of each and passes.
TEST(SelfTestTopics, ATopicFailsOnlyOnAFailedCheck)
{
    const SelfTestRow passing[] = {{"two", topicTwoChecks}, {"none", topicNoCheck}};
    const SelfTestRow empty[] = {{"none", topicNoCheck}};
    const SelfTestRow failing[] = {{"two", topicTwoChecks}, {"fails", topicOneFailure}, {"none", topicNoCheck}};
    const struct {
        const char* banner;
        const SelfTestRow* rows;
        int count;
        int result;
        const char* summary;
    } cases[] = {
        {"==== topic ====", passing, 2, 0, "==== 2 checks, 0 failed ====\n"},
        {nullptr, empty, 1, 0, "==== 0 checks, 0 failed ====\n"},
        {"==== topic ====", failing, 3, 1, "==== 3 checks, 1 failed ====\n"},
    };
    const int checks = selftest::checks, failed = selftest::failed;
    for (const auto& c : cases) {
        selftest::checks = 7;
        selftest::failed = 3;
        testing::internal::CaptureStdout();
        const int result = runTopicGroup(c.banner, c.rows, c.count);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.result) << c.summary;
        const std::string first = c.banner != nullptr ? std::string(c.banner) + "\n" : std::string();
        EXPECT_EQ(out.substr(0, first.size()), first) << out;
        ASSERT_GE(out.size(), std::string(c.summary).size()) << out;
        EXPECT_EQ(out.substr(out.size() - std::string(c.summary).size()), c.summary) << out;
        EXPECT_EQ(out.find("FAIL") != std::string::npos, c.result != 0) << out;
    }
    selftest::checks = checks;
    selftest::failed = failed;
}
