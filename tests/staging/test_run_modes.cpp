/*
 * Checks how the words of a command line decide a run: a link may replace the whole line, a mode
 * may end the program with an exit status, or no mode is found and the game starts. The tests walk
 * tables of cases, build an argv for each row with ArgvWords, and compare the returned status with
 * the text printed. Modes that need a suite get it through SelfCheckRunners. The fake runners
 * record their calls in globals, so a test resets the globals it reads before each run. The map
 * tests call the tool functions directly.
 */
#include "support/ArgvWords.h"
#include "staging/RunModes.h"
#include "staging/ToolModes.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <optional>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using test::ArgvWords;

} // namespace

TEST(DeepLink, OnlyAFullSchemeReplacesALongerCommandLine)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    // Rows pair by index with the warnings below, so a new row needs a warning at the same place.
    // The third row has a single slash after the colon and is left alone, and in the fourth the
    // first of two links wins.
    const Case cases[] = {
        {{"tevak2", "--host", "TEVAK2://join/ABCDEFGHJKLM"}, {"tevak2", "TEVAK2://join/ABCDEFGHJKLM"}},
        {{"tevak2", "tevak2://join/X"}, {"tevak2", "tevak2://join/X"}},
        {{"tevak2", "--x", "tevak2:/join/X"}, {"tevak2", "--x", "tevak2:/join/X"}},
        {{"tevak2", "a", "b", "tevak2://first", "tevak2://second"}, {"tevak2", "tevak2://first"}},
    };
    // What a rewrite drops is said by name.
    const char* const warnings[] = {
        "TEVAK2://join/ABCDEFGHJKLM is the whole command line: ignoring --host",
        "",
        "",
        "two links given; tevak2://first is the whole command line: ignoring a b tevak2://second",
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        // Owns the pointer array that argv starts out pointing into, so it has to live until the
        // last comparison of the row.
        ArgvWords a(c.args);
        int argc = static_cast<int>(c.args.size());
        char** argv = a.ptrs.data();
        const std::vector<std::string> dropped = applyDeepLink(argc, argv);
        // An empty warning stands for an empty list, not for a list holding one empty string. The
        // second row is already just program and link, so nothing is dropped and nothing is said.
        EXPECT_EQ(dropped, warnings[k][0] == '\0' ? std::vector<std::string>{}
                                                  : std::vector<std::string>{warnings[k]});
        // Stops the test on a wrong count, because the loop below indexes the expected words by
        // argc and would otherwise read past their end.
        ASSERT_EQ(argc, static_cast<int>(c.expected.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[i], c.expected[static_cast<size_t>(i)]);
    }
}

TEST(RunModes, NoModeOptionStartsTheGame)
{
    ArgvWords a({"tevak2", "--render-distance", "12"});
    EXPECT_FALSE(runModeOption(3, a.ptrs.data()).has_value());
}

TEST(RunModes, TheFirstModeInTableOrderDecides)
{
    struct Case {
        std::vector<std::string> args;
        const char* decides; // nullptr: no mode, the game starts
    };
    // In the third and fourth rows the later option on the line wins, so position alone does not
    // decide. An option that lacks its value, such as a bare --sfxexport, selects nothing and the
    // game starts.
    const Case cases[] = {
        {{"tevak2", "--selftest-net", "--selftest"}, "--selftest-net"},
        {{"tevak2", "--gelbench", "--selftest-net"}, "--gelbench"},
        {{"tevak2", "--sfxexport", "out", "--selftest-dodivuv"}, "--selftest-dodivuv"},
        {{"tevak2", "--watertest", "--selftest-tnt"}, "--selftest-tnt"},
        {{"tevak2", "--net-interop-host", "4000"}, "--net-interop-host"},
        {{"tevak2", "--sfxexport"}, nullptr},
        {{"tevak2", "--render-score"}, nullptr},
        {{"tevak2", "--export-realistic-textures"}, nullptr},
        {{"tevak2", "--net-interop-client", "host"}, nullptr},
        {{"tevak2", "--relay-health"}, nullptr},
        {{"tevak2", "tevak2://join/X"}, nullptr},
    };
    for (const Case& c : cases) {
        ArgvWords a(c.args);
        testing::internal::CaptureStderr();
        // No runners are passed, so each mode selected here can only answer that it is not
        // available, with status 1.
        std::optional<int> status = runModeOption(static_cast<int>(c.args.size()), a.ptrs.data());
        // The capture is ended before the branch below can leave the row, since googletest aborts
        // if a second capture of the same stream starts while one is open.
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.decides == nullptr) {
            EXPECT_FALSE(status.has_value()) << c.args[1];
            continue;
        }
        ASSERT_TRUE(status.has_value()) << c.decides;
        EXPECT_EQ(*status, 1);
        // Status 1 is the same for every deciding row, so the message is what shows which mode was
        // chosen. Searching with the words after the name keeps --selftest from matching a message
        // about --selftest-net.
        EXPECT_NE(err.find(std::string(c.decides) + " is not available"), std::string::npos) << err;
    }
}

TEST(RunModes, TextureExportsReportTheirFolderAndStatus)
{
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshTempDir("tevak2_run_modes_export");
    // A regular file, so no folder can be made beneath it. The rows that export to "below" it use
    // this to fail on any platform. The temporary stream closes at the end of the statement,
    // before an export runs.
    std::ofstream(dir / "file") << "x";
    struct Case {
        const char* option;
        std::string folder;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"--export-block-textures", (dir / "blocks").string(), 0, "exported block textures: "},
        {"--export-item-textures", (dir / "items").string(), 0, "exported item textures: "},
        {"--export-block-textures", (dir / "file" / "below").string(), 1, "failed to export block textures: "},
        {"--export-item-textures", (dir / "file" / "below").string(), 1, "failed to export item textures: "},
        {"--export-realistic-textures", (dir / "file" / "below").string(), 1, "failed to export realistic textures: "},
    };
    for (const Case& c : cases) {
        ArgvWords a({"tevak2", c.option, c.folder});
        testing::internal::CaptureStdout();
        std::optional<int> status = runModeOption(3, a.ptrs.data());
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(status.has_value()) << c.option;
        EXPECT_EQ(*status, c.status) << c.folder;
        // Compares the whole of stdout, so an extra line from an exporter fails the test as well
        // as a wrong folder.
        EXPECT_EQ(out, std::string(c.line) + c.folder + "\n");
    }
    // The status and the line could be right with nothing written, so one known file is looked for
    // in each folder that was exported successfully.
    EXPECT_TRUE(fs::exists(dir / "items" / "numeric_item_id_conversion.csv"));
    EXPECT_TRUE(fs::exists(dir / "blocks" / "manifest.txt"));
    // The realistic export comes before the self-checks in the mode table.
    const std::string below = (dir / "file" / "below").string();
    ArgvWords a({"tevak2", "--selftest-tnt", "--export-realistic-textures", below});
    testing::internal::CaptureStdout();
    std::optional<int> status = runModeOption(4, a.ptrs.data());
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    // The status alone proves little here, because --selftest-tnt without a runner also ends with
    // 1. The printed line shows that the export ran although it stands second on the command line.
    EXPECT_EQ(out, "failed to export realistic textures: " + below + "\n");
}

// A map reaching past the world's edge is refused with its reason, and no
// file is left behind.
TEST(ToolModes, MapsTooLargeToDrawAreRefusedWithAReason)
{
    const std::string path = (testsupport::freshTempDir("tevak2_refused_map") / "map.png").string();
    struct Case {
        const char* name;
        // A plain function pointer lets one loop drive two request types. The lambdas convert to
        // it only while they capture nothing, which is why path and radius are passed as
        // arguments.
        int (*run)(const std::string&, int);
    };
    const Case cases[] = {
        {"world map",
         [](const std::string& p, int radius) {
             WorldMapRequest req;
             req.path = p;
             req.radius = radius;
             return runWorldMap(req);
         }},
        {"river graph map",
         [](const std::string& p, int radius) {
             RiverMapRequest req;
             req.path = p;
             req.radius = radius;
             return runRiverGraphMap(req);
         }},
    };
    for (const Case& c : cases) {
        // The first radius past the edge, then the largest int, to which no positive centre can be
        // added in int arithmetic without overflow.
        for (int radius : {kMapEdge + 1, INT_MAX}) {
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            EXPECT_EQ(c.run(path, radius), 1) << c.name;
            const std::string out = testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            // The reason goes to stderr and names both the map and the radius, while the general
            // failure line goes to stdout, so the two streams are captured and searched apart.
            EXPECT_NE(err.find(c.name), std::string::npos) << err;
            EXPECT_NE(err.find("radius of " + std::to_string(radius)), std::string::npos) << err;
            EXPECT_NE(out.find("failed to export"), std::string::npos) << out;
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
        }
    }
}

namespace {

// The runner slots are plain function pointers and the fakes cannot carry state of their own, so
// what they saw is left in these globals.
std::string g_filterSeen;
int g_allRuns = 0;
int g_lightingRuns = 0;

int fakeAll(const char* filter)
{
    ++g_allRuns;
    g_filterSeen = filter ? filter : "<none>";
    return 7;
}

int fakeLighting()
{
    ++g_lightingRuns;
    return 5;
}

// Holds an int rather than a uint16_t so that -1 can mean that no interop runner was called; no
// real port can equal it.
int g_interopPort = -1;
std::string g_interopHost;

int fakeInteropHost(uint16_t port)
{
    g_interopPort = port;
    return 11;
}

int fakeInteropClient(const char* host, uint16_t port)
{
    g_interopHost = host;
    g_interopPort = port;
    return 12;
}

} // namespace

// The interop modes take a port from 1 to 65535 (any other is refused: a run on
// another port would answer for it) and pass the host text as written; too few
// arguments do not select them.
TEST(RunModes, InteropModesPassTheirHostAndPort)
{
    struct Case {
        std::vector<std::string> args;
        int status;         // -1: no mode, the game starts
        int port;
        const char* host;
    };
    // 65541 is 65536 + 5, so narrowing it to 16 bits unchecked would run on port 5. The refused
    // rows expect status 2 with the port still -1, which shows that the runner was never reached.
    const Case cases[] = {
        {{"tevak2", "--net-interop-host", "25750"}, 11, 25750, ""},
        {{"tevak2", "--net-interop-host", "65541"}, 2, -1, ""},
        {{"tevak2", "--net-interop-host", "port"}, 2, -1, ""},
        {{"tevak2", "--net-interop-client", "::1", "0"}, 2, -1, ""},
        {{"tevak2", "--net-interop-client", "::1", "25751"}, 12, 25751, "::1"},
        {{"tevak2", "--net-interop-client", "127.0.0.1"}, -1, -1, ""},
        {{"tevak2", "--net-interop-host"}, -1, -1, ""},
    };
    for (const Case& c : cases) {
        g_interopPort = -1;
        g_interopHost.clear();
        ArgvWords a(c.args);
        SelfCheckRunners runners;
        runners.netInteropHost = fakeInteropHost;
        runners.netInteropClient = fakeInteropClient;
        const std::optional<int> status = runModeOption(static_cast<int>(c.args.size()), a.ptrs.data(), runners);
        // An absent status becomes -1 to match the table. This works because neither fake returns
        // -1.
        EXPECT_EQ(status.value_or(-1), c.status) << c.args.back();
        EXPECT_EQ(g_interopPort, c.port) << c.args.back();
        EXPECT_EQ(g_interopHost, c.host) << c.args.back();
    }
}

// The suites reach the run modes only as the runners the program hands in: each
// mode calls its own runner with the filter, and a missing runner is named.
TEST(RunModes, SelfChecksRunTheRunnersHandedIn)
{
    struct Case {
        std::vector<std::string> args;
        bool withRunners;
        int status;
        const char* filter;  // what the full run saw; nullptr: it did not run
        bool lighting;       // the lighting group ran
        const char* missing; // the mode named as not available, if any
    };
    // The word after --selftest is taken as the filter unless it is itself an option:
    // "--fullscreen" leaves the filter null, while "chunk" is passed on even with "--x" behind it.
    const Case cases[] = {
        {{"tevak2", "--selftest"}, true, 7, "<none>", false, nullptr},
        {{"tevak2", "--selftest", "chunk,light"}, true, 7, "chunk,light", false, nullptr},
        {{"tevak2", "--selftest", "--fullscreen"}, true, 7, "<none>", false, nullptr},
        {{"tevak2", "--selftest", "chunk", "--x"}, true, 7, "chunk", false, nullptr},
        {{"tevak2", "--selftest-lighting"}, true, 5, nullptr, true, nullptr},
        {{"tevak2", "--selftest"}, false, 1, nullptr, false, "--selftest"},
        {{"tevak2", "--selftest-lighting"}, false, 1, nullptr, false, "--selftest-lighting"},
    };
    for (const Case& c : cases) {
        g_filterSeen.clear();
        g_allRuns = 0;
        g_lightingRuns = 0;
        ArgvWords a(c.args);
        SelfCheckRunners runners;
        // The braces fill the slots by position, the filter-taking full run first and lighting
        // second, so this line depends on the order of the members.
        if (c.withRunners)
            runners = {fakeAll, fakeLighting};
        testing::internal::CaptureStderr();
        const std::optional<int> status = runModeOption(static_cast<int>(c.args.size()), a.ptrs.data(), runners);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(status.has_value()) << c.args[1];
        EXPECT_EQ(*status, c.status) << c.args[1];
        EXPECT_EQ(g_allRuns, c.filter ? 1 : 0) << c.args[1];
        // The guard is needed because comparing a std::string with a null pointer is undefined
        // behaviour.
        if (c.filter) {
            EXPECT_EQ(g_filterSeen, c.filter);
        }
        EXPECT_EQ(g_lightingRuns, c.lighting ? 1 : 0) << c.args[1];
        if (c.missing) {
            EXPECT_NE(err.find(std::string(c.missing) + " is not available"), std::string::npos) << err;
        }
    }
}

namespace {

int g_topicRuns = 0;

int fakeTopicRunner()
{
    ++g_topicRuns;
    return 9;
}

// Puts one shared fake into each listed slot through pointers to members. The full run and the
// interop slots have other signatures and stay unset. A new topic slot has to be added to this
// list, or its option will report that it is not available.
SelfCheckRunners everyTopicRunner()
{
    SelfCheckRunners r;
    for (int (*SelfCheckRunners::*m)() :
         {&SelfCheckRunners::lighting, &SelfCheckRunners::crafting, &SelfCheckRunners::pathfinder,
          &SelfCheckRunners::mobAi, &SelfCheckRunners::second, &SelfCheckRunners::achievements,
          &SelfCheckRunners::tosko, &SelfCheckRunners::dodivuv, &SelfCheckRunners::dimensions,
          &SelfCheckRunners::fourest, &SelfCheckRunners::net, &SelfCheckRunners::session,
          &SelfCheckRunners::zuvovoz, &SelfCheckRunners::controller, &SelfCheckRunners::aveldra,
          &SelfCheckRunners::expansion, &SelfCheckRunners::music, &SelfCheckRunners::menu,
          &SelfCheckRunners::engineUpgrades, &SelfCheckRunners::physicsEffects, &SelfCheckRunners::progression,
          &SelfCheckRunners::journal, &SelfCheckRunners::textures, &SelfCheckRunners::saving,
          &SelfCheckRunners::strongholds, &SelfCheckRunners::fishing, &SelfCheckRunners::animals,
          &SelfCheckRunners::riverGraph, &SelfCheckRunners::cirrus, &SelfCheckRunners::tnt,
          &SelfCheckRunners::gelBench})
        r.*m = fakeTopicRunner;
    return r;
}

} // namespace

// Every topic option the usage lists reaches a runner once its runner is handed
// in; none is left answering that it is not in this build.
TEST(RunModes, EveryTopicOptionHasARunnerSlot)
{
    const SelfCheckRunners runners = everyTopicRunner();
    const std::string usage = usageText();
    int topics = 0;
    // Reads option names out of the usage text: two spaces, then the name up to a space or
    // newline. For "  --gelbench " found at 0, the name starts at 2, the end is 12 and the length
    // is 10. If the text stops right after a name, substr clamps the length.
    for (size_t at = usage.find("  --"); at != std::string::npos; at = usage.find("  --", at + 1)) {
        const size_t end = usage.find_first_of(" \n", at + 2);
        const std::string option = usage.substr(at + 2, end - at - 2);
        // The trailing dash in the prefix leaves out plain --selftest, which takes a filter and
        // has its own test. --gelbench lacks the prefix but is a topic too, so it is let in by
        // name.
        if (option.rfind("--selftest-", 0) != 0 && option != "--gelbench")
            continue;
        ++topics;
        g_topicRuns = 0;
        ArgvWords a({"tevak2", option});
        testing::internal::CaptureStderr();
        const std::optional<int> status = runModeOption(2, a.ptrs.data(), runners);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status.value_or(-1), 9) << option;
        EXPECT_EQ(g_topicRuns, 1) << option;
        EXPECT_EQ(err.find("not available"), std::string::npos) << option << ": " << err;
    }
    // Without this count, a change in the usage layout could make the scan find nothing and the
    // test pass empty. It equals the number of slots filled by everyTopicRunner, so a new topic
    // changes both.
    EXPECT_EQ(topics, 31);
}

// Options are matched exactly and the first one on the line decides.
TEST(RunModes, TopicOptionsMatchExactlyAndOnlyTheFirstRuns)
{
    SelfCheckRunners runners = everyTopicRunner();
    // Adds 100 where the shared fake adds 1, so the total names the runner: 1 for another topic,
    // 100 for this one, and 101 if both had run.
    runners.mobAi = [] {
        g_topicRuns += 100;
        return 8;
    };
    struct Case {
        std::vector<std::string> args;
        int runs; // 0: no mode, the game starts; 100 for the mob AI runner
    };
    const Case cases[] = {
        {{"tevak2", "--selftest-tnt", "--selftest-mobai"}, 1},
        {{"tevak2", "--selftest-TNT"}, 0},
        {{"tevak2", "--selftest-tnt2"}, 0},
        {{"tevak2", "--Selftest-music"}, 0},
        {{"tevak2", "--render-distance", "4", "--selftest-saving"}, 1},
        {{"tevak2", "--selftest-mobai", "--selftest-tnt"}, 100},
    };
    for (const Case& c : cases) {
        g_topicRuns = 0;
        ArgvWords a(c.args);
        const std::optional<int> status = runModeOption(static_cast<int>(c.args.size()), a.ptrs.data(), runners);
        EXPECT_EQ(status.has_value(), c.runs != 0) << c.args[1];
        EXPECT_EQ(g_topicRuns, c.runs) << c.args[1];
    }
}

// Any radius is drawn as long as the map stays inside the world's edge, around
// whatever centre; only none at all, or one reaching past the edge, is refused.
TEST(ToolModes, AMapRadiusIsBoundOnlyByTheWorldsEdge)
{
    struct Case {
        int x, z, radius;
        bool allowed;
    };
    // The limit applies to centre plus radius on either axis and either side: kMapEdge - 20 with
    // radius 20 lands exactly on the edge and passes, and 21 is one too far. INT_MIN is included
    // because its magnitude does not fit in an int.
    const Case cases[] = {
        {0, 0, 16385, true},
        {0, 0, 1000000, true},
        {0, 0, kMapEdge, true},
        {kMapEdge - 20, 0, 20, true},
        {0, 0, kMapEdge + 1, false},
        {0, kMapEdge - 20, 21, false},
        {-(kMapEdge - 20), 0, 21, false},
        {INT_MIN, 0, 64, false},
        {0, 0, INT_MAX, false},
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(mapRadiusAllowed("world map", c.x, c.z, c.radius), c.allowed) << c.x << "," << c.z << " " << c.radius;
        const std::string err = testing::internal::GetCapturedStderr();
        // A refusal must say something and an accepted radius must print nothing, so an empty
        // stderr has to agree with the result.
        EXPECT_EQ(err.empty(), c.allowed) << err;
    }
}
