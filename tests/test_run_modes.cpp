/*
 * Checks how a deep link rewrites the command line and that ordinary options select no special run
 * mode.
 */
#include "main/RunModes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Owns the characters that ptrs points into. A copy would keep pointers into the original's
// strings, so it is used in place.
struct Args {
    std::vector<std::string> text;
    std::vector<char*> ptrs;
    explicit Args(std::vector<std::string> t) : text(std::move(t))
    {
        for (std::string& s : text)
            ptrs.push_back(s.data());
        // A real argv also ends with a null pointer, which argc does not count.
        ptrs.push_back(nullptr);
    }
};

} // namespace

TEST(DeepLink, OnlyAFullSchemeReplacesALongerCommandLine)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    // The scheme matches in either case and the link is kept as typed. A single slash is not
    // enough, and the first of two links wins.
    const Case cases[] = {
        {{"tevak2", "--host", "TEVAK2://join/ABCDEFGHJKLM"}, {"tevak2", "TEVAK2://join/ABCDEFGHJKLM"}},
        {{"tevak2", "tevak2://join/X"}, {"tevak2", "tevak2://join/X"}},
        {{"tevak2", "--x", "tevak2:/join/X"}, {"tevak2", "--x", "tevak2:/join/X"}},
        {{"tevak2", "a", "b", "tevak2://first", "tevak2://second"}, {"tevak2", "tevak2://first"}},
    };
    for (const Case& c : cases) {
        Args a(c.args);
        int argc = static_cast<int>(c.args.size());
        char** argv = a.ptrs.data();
        applyDeepLink(argc, argv);
        // The loop indexes expected up to argc, so a wrong count has to stop the test here.
        ASSERT_EQ(argc, static_cast<int>(c.expected.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[i], c.expected[static_cast<size_t>(i)]);
    }
}

TEST(RunModes, NoModeOptionStartsTheGame)
{
    Args a({"tevak2", "--render-distance", "12"});
    EXPECT_FALSE(runModeOption(3, a.ptrs.data()).has_value());
}
