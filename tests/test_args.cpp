// The option rules of an ordinary game run.

#include "main/Args.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Builds a command line as main would receive it. The words are taken by value, so the c_str
// pointers stay valid until parseArgs returns.
Args parse(std::vector<std::string> words)
{
    // The program name fills argv[0], so a row's first word lands at argv[1] and a row without
    // words still gives argc 1.
    std::vector<const char*> argv{"tevak2"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    // No null pointer follows the last word, unlike in a real argv, so parseArgs has to stop at
    // argc.
    return parseArgs(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(Args, OptionRules)
{
    // A predicate instead of a full expected Args lets a row look just at the fields it is about.
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const Args&)> expect;
    };
    // Text that is no number reads as 0 in these rows: x12 gives rd 0, and many ends at the lower
    // player limit, 2. The seed 4294967297 is 2^32 + 1 and wraps to 1. A dedicated run brings rd
    // 20 down to 8 and rd 1 up to 3. A word starting with a dash is not taken as an optional
    // value, so --host --dedicated keeps port 25666 and still sets dedicated.
    const Case cases[] = {
        // Defaults and a value option missing its value.
        {{}, [](const Args& a) { return a.rd == 8 && !a.rdGiven && a.vsync && a.frames == 0 && !a.captureRun(); }},
        {{"--rd"}, [](const Args& a) { return a.rd == 8 && !a.rdGiven; }},
        {{"--rd", "12", "--rd", "5"}, [](const Args& a) { return a.rd == 5 && a.rdGiven; }},
        {{"--rd", "x12"}, [](const Args& a) { return a.rd == 0 && a.rdGiven; }},
        // Clamps.
        {{"--max-players", "1"}, [](const Args& a) { return a.maxPlayers == 2; }},
        {{"--max-players", "99"}, [](const Args& a) { return a.maxPlayers == 32; }},
        {{"--max-players", "many"}, [](const Args& a) { return a.maxPlayers == 2; }},
        {{"--pacing", "500"}, [](const Args& a) { return a.pacing == 120; }},
        {{"--pacing", "-3"}, [](const Args& a) { return a.pacing == 1; }},
        {{"--text-scale", "3"}, [](const Args& a) { return a.textScale == 1.6f; }},
        {{"--mushroom", "7"}, [](const Args& a) { return a.mushroom == 2.99f; }},
        {{"--mushroom", "-3"}, [](const Args& a) { return a.mushroom == 0.0f; }},
        {{"--server-seed", "4294967297"}, [](const Args& a) { return a.serverSeed == 1u; }},
        {{"--dedicated", "--rd", "20", "--backend", "metal"},
         [](const Args& a) { return a.rd == 8 && !a.vsync && a.backend == "gl" && !a.captureRun(); }},
        {{"--dedicated", "--rd", "1"}, [](const Args& a) { return a.rd == 3; }},
        // Optional values.
        {{"--host", "--dedicated"}, [](const Args& a) { return a.host && a.hostPort == 25666 && a.dedicated; }},
        {{"--host", "4000"}, [](const Args& a) { return a.host && a.hostPort == 4000; }},
        {{"--join", "10.0.0.5", "-7"}, [](const Args& a) { return a.joinAddress == "10.0.0.5" && a.joinPort == 25666; }},
        {{"--join", "host.test", "4001"}, [](const Args& a) { return a.joinAddress == "host.test" && a.joinPort == 4001; }},
        {{"--join"}, [](const Args& a) { return a.joinAddress.empty(); }},
        {{"--portal-ocean", "geyser"}, [](const Args& a) { return a.portalOcean && a.portalOceanGeyser; }},
        {{"--portal-ocean", "--mute"}, [](const Args& a) { return a.portalOcean && !a.portalOceanGeyser && a.mute; }},
        {{"--attribute", "a=1", "--attribute", "b=2"},
         [](const Args& a) { return a.attributes == std::vector<std::string>{"a=1", "b=2"}; }},
        {{"--material-contrast", "HIGH"}, [](const Args& a) { return a.materialContrast == 0; }},
        {{"--material-contrast", "high", "--material-light"}, [](const Args& a) { return a.materialContrast == 2 && a.materialDark == 0; }},
        // Captures and benchmarks.
        {{"--screenshot", "shot.png"}, [](const Args& a) { return a.captureRun() && a.frames == 3 && !a.vsync; }},
        {{"--screenshot", "shot.png", "--frames", "120"}, [](const Args& a) { return a.frames == 120; }},
        {{"--bench", "600"},
         [](const Args& a) { return a.screenshot == "__bench__" && a.benchFrames == 600 && a.frames == 600 && !a.vsync; }},
        {{"--portal-current", "9"},
         [](const Args& a) {
             // The value 9 is limited to 5. The option also switches on the portal gun and its
             // scene and, with no capture named, falls back to the __bench__ capture of 600
             // frames. In the stress rows below, --frames 50 replaces both counts, while a named
             // screenshot brings frames down to 3.
             return a.portalCurrent == 5 && a.portalGun && a.portalCurrentScene && a.screenshot == "__bench__" &&
                    a.frames == 600 && a.benchFrames == 600;
         }},
        {{"--fluidstress", "--frames", "50"}, [](const Args& a) { return a.frames == 50 && a.benchFrames == 50; }},
        {{"--fluidstress", "--screenshot", "f.png"}, [](const Args& a) { return a.screenshot == "f.png" && a.frames == 3; }},
        // Linked options.
        {{"--jadetut", "0"}, [](const Args& a) { return a.dim == "jade" && a.structure == "oil_field"; }},
        {{"--jadetut", "0", "--dim", "inferno"}, [](const Args& a) { return a.dim == "inferno" && a.structure == "oil_field"; }},
        {{"--refinery"}, [](const Args& a) { return a.dim == "jade" && a.inv; }},
        {{"--struct", "moon_asteroid"}, [](const Args& a) { return a.dim == "jade"; }},
        {{"--struct", "inferno_forge"}, [](const Args& a) { return a.dim == "inferno"; }},
        {{"--furnace"}, [](const Args& a) { return a.furnace && a.inv; }},
        {{"--solpose", "punch"}, [](const Args& a) { return a.sol && a.solPose == "punch"; }},
        // Links.
        {{"https://play.example.test/j/ABC%20DEF+GH"}, [](const Args& a) { return a.invite == "https://play.example.test/j/ABC DEF GH"; }},
        {{"tevak2://join/ABCDEFGHJKLM"}, [](const Args& a) { return a.invite == "tevak2://join/ABCDEFGHJKLM"; }},
        {{"TEVAK2://join/ABCDEFGHJKLM"}, [](const Args& a) { return a.invite.empty(); }},
        {{"https://example.test/about"}, [](const Args& a) { return a.invite.empty(); }},
        {{"tevak2://join/%zz%4"}, [](const Args& a) { return a.invite == "tevak2://join/%zz%4"; }},
        {{"--invite"}, [](const Args& a) { return a.invite.empty(); }},
        {{"--unknown", "--story"}, [](const Args& a) { return a.story; }},
    };
    for (const Case& c : cases) {
        // The joined words name the failing row in the message; the row without words prints an
        // empty line.
        std::string line;
        for (const std::string& w : c.args)
            line += w + " ";
        EXPECT_TRUE(c.expect(parse(c.args))) << line;
    }
}

TEST(Args, DecodeUriComponent)
{
    // Both %2F and %2f give a slash, so the case of hex digits doesn't matter. A plus turns into a
    // space, and the last percent sign, with no digits after it, is kept.
    EXPECT_EQ(decodeUriComponent("a%2Fb%2fc+d%"), "a/b/c d%");
    EXPECT_EQ(decodeUriComponent("%4"), "%4");
    // G is no hex digit, so %G1 is copied unchanged; decoding goes on behind it, and %41 becomes
    // character 0x41, A.
    EXPECT_EQ(decodeUriComponent("%G1%41"), "%G1A");
}
