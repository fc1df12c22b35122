// The option rules of an ordinary game run.

#include "support/ArgvWords.h"
#include "server/Args.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using test::parse;

} // namespace

// Each row is parsed on its own, so no option carries over into the next row, and one predicate
// judges the resulting Args. A rule that depends on two options therefore needs both in the same
// row, as with "--rd 12 --rd 5", where the later value replaces the earlier one. The rows run from
// defaults through clamps, optional values and capture runs to options that set other members, and
// end with links.
TEST(Args, OptionRules)
{
    // The predicate answers with a single bool, so a failing row tells which words were parsed but
    // not which member differed.
    struct Case {
        std::vector<std::string> args;
        // std::function gives the rows one element type, although each lambda has a type of its
        // own. The lambdas capture nothing, so the table has no references to keep alive.
        std::function<bool(const Args&)> expect;
    };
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
        // A benchmark measures the world alone unless it asks for the HUD.
        {{"--bench", "60"}, [](const Args& a) { return a.worldAlone() && !a.benchHud; }},
        {{"--bench", "60", "--bench-hud"}, [](const Args& a) { return !a.worldAlone() && a.benchHud; }},
        {{"--clean-capture", "--screenshot", "s.png"}, [](const Args& a) { return a.worldAlone(); }},
        {{"--screenshot", "s.png"}, [](const Args& a) { return !a.worldAlone(); }},
        {{"--story"}, [](const Args& a) { return !a.worldAlone(); }},
        {{"--portal-current", "9"},
         [](const Args& a) {
             // The 9 comes down to the upper limit 5. The other members are what the option fills
             // in when the line names neither a frame count nor a screenshot: a benchmark run of
             // 600 frames. The two "--fluidstress" rows below show the other side, where a given
             // "--frames 50" or "--screenshot f.png" is kept instead of being replaced.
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
    // Rows don't depend on each other, so a new one can go into any group. Floats are compared
    // exactly in the predicates, which works because a clamped value is the limit itself:
    // "--text-scale 3" must give the very float 1.6f, not a computed neighbour.
    for (const Case& c : cases) {
        std::string line;
        // A space follows each word, so the row without words reports an empty message; a failure
        // that shows no words is the defaults row.
        for (const std::string& w : c.args)
            line += w + " ";
        // EXPECT rather than ASSERT, so one broken rule doesn't hide the rows after it.
        EXPECT_TRUE(c.expect(parse(c.args))) << line;
    }
}

// The capture and QA switches: values, clamps, the members one switch sets for
// another, and the switches that name a dimension as they are read.
TEST(Args, CaptureAndCheckSwitches)
{
    // Local to this test, like the Case of the rules test, so either table can gain a field
    // without touching the other.
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const Args&)> expect;
    };
    // Many rows check a link from one switch to another member, and links need not run both ways:
    // "--portal-travel-check" also sets portalCrossDim, while "--portal-crossdim" must leave
    // portalTravelCheck off. Some links depend on the rest of the line: "--wobbletoy" turns on
    // thirdPerson by itself but not after "--chest". For "--trip-time nan" the comparison with
    // 0.0f also proves that no NaN got through, since NaN compares equal to nothing.
    const Case cases[] = {
        {{}, [](const Args& a) {
             // Several members use -1 for "not asked for", because 0 is a real request:
             // "--mob-gallery -4" is clamped to 0, and "--trip-time -5" to 0.0, and both must
             // differ from a run without the switch. liquidGel has no such mark: its default 0 is
             // also what a bare "--liquidgun" leaves, so liquidGun has to be read along with it.
             return !a.inv && a.settingsPart == 0 && a.weaponT == -1.0f && a.mobGallery == -1 && a.dodivuv == -1 &&
                    a.tripTime == -1.0f && a.tripPage == 0 && a.journalPage == -1 && !a.liquidGun &&
                    a.liquidGel == 0 && a.mushroomSeed == 24301u && !a.streamTest;
         }},
        // Switches that open the inventory with them.
        {{"--craftmenu"}, [](const Args& a) { return a.craftMenu && a.inv; }},
        {{"--consolecraft"}, [](const Args& a) { return a.consoleCraft && a.inv; }},
        {{"--chest"}, [](const Args& a) { return a.chest && a.inv; }},
        {{"--cage-tooltip"}, [](const Args& a) { return a.cageTooltip && a.inv; }},
        {{"--animal-feed-tooltip"}, [](const Args& a) { return a.animalFeedTooltip && a.inv; }},
        {{"--hubui"}, [](const Args& a) { return a.hubui && a.inv && a.dim == "jade"; }},
        {{"--creativeinv"}, [](const Args& a) { return a.creativeInv && !a.inv; }},
        // Other linked members.
        {{"--techreadout"}, [](const Args& a) { return a.techReadout && a.jadetech && a.dim == "jade"; }},
        {{"--journal-page", "4"}, [](const Args& a) { return a.journalPage == 4 && a.journal; }},
        {{"--journal-dimensions"}, [](const Args& a) { return a.journalDimensions && a.journal; }},
        {{"--debugmob"}, [](const Args& a) { return a.debugMob && a.family; }},
        {{"--playeranim", "wave"}, [](const Args& a) { return a.playerAnim == "wave" && a.thirdPerson; }},
        {{"--ragdollgetup"}, [](const Args& a) { return a.ragdollGetUp && a.ragdollTest && a.thirdPerson; }},
        {{"--tetrominotest"}, [](const Args& a) { return a.tetrominoTest && a.softbodyTest && a.thirdPerson; }},
        {{"--wobbletoy"}, [](const Args& a) { return a.wobbleToy && a.thirdPerson; }},
        {{"--chest", "--wobbletoy"}, [](const Args& a) { return a.wobbleToy && !a.thirdPerson; }},
        {{"--held-preview", "pcp"}, [](const Args& a) { return a.heldPreview == "pcp" && a.itemRender; }},
        {{"--mob-card-preview", "cow"}, [](const Args& a) { return a.mobCardPreview == "cow" && a.itemRender; }},
        {{"--solhand", "open"}, [](const Args& a) { return a.solHand == "open" && a.sol; }},
        {{"--solcarry", "--solquorrin"}, [](const Args& a) { return a.solCarry && a.solQuorrin && a.sol; }},
        {{"--ultrarank", "S"}, [](const Args& a) { return a.ultraRank == "S" && a.ultra; }},
        {{"--busfly"}, [](const Args& a) { return a.busFly && a.bus; }},
        {{"--carcam", "hood"}, [](const Args& a) { return a.carCam == "hood" && a.car; }},
        {{"--tevak4socks"}, [](const Args& a) { return a.tevak4Socks && a.tevak4; }},
        {{"--mob-gallery", "-4"}, [](const Args& a) { return a.mobGallery == 0 && a.mobs; }},
        {{"--shotgun-aim-check"}, [](const Args& a) { return a.shotgunAimCheck && a.shotgun; }},
        {{"--portal-travel-check"}, [](const Args& a) { return a.portalTravelCheck && a.portalCrossDim && a.portalGun; }},
        {{"--portal-crossdim"}, [](const Args& a) { return a.portalCrossDim && a.portalGun && !a.portalTravelCheck; }},
        {{"--portalstraddle"}, [](const Args& a) { return a.portalStraddle && a.portalPeek && a.portalGun; }},
        {{"--portal-orientation"}, [](const Args& a) { return a.portalOrientation && a.portalPeek && a.portalGun; }},
        {{"--jorvportal"}, [](const Args& a) { return a.jorvPortal && a.portalGun; }},
        // The liquid gun's optional gel.
        {{"--liquidgun"}, [](const Args& a) { return a.liquidGun && a.liquidGel == 0 && a.liveSim; }},
        {{"--liquidgun", "3"}, [](const Args& a) { return a.liquidGun && a.liquidGel == 3; }},
        {{"--liquidgun", "--tp"}, [](const Args& a) { return a.liquidGun && a.liquidGel == 0 && a.thirdPerson; }},
        // Clamps.
        {{"--settings-part", "-2"}, [](const Args& a) { return a.settingsPart == 0; }},
        {{"--dodivuv", "40"}, [](const Args& a) { return a.dodivuv == 31; }},
        {{"--dodivuv-vista", "9"}, [](const Args& a) { return a.dodivuvVista == 3 && a.dodivuv == 0 && a.dodivuvHud; }},
        {{"--trip-time", "-5"}, [](const Args& a) { return a.tripTime == 0.0f && a.dim == "fractal"; }},
        {{"--trip-time", "nan"}, [](const Args& a) { return a.tripTime == 0.0f; }},
        {{"--weapon-t", "0.25"}, [](const Args& a) { return a.weaponT == 0.25f; }},
        // Dimension names set as the switch is read; a later "--dim" wins.
        {{"--trip-page", "40"}, [](const Args& a) { return a.tripPage == 15 && a.fractalLost && a.dim == "fractal"; }},
        {{"--trip-page", "40", "--dim", "inferno"}, [](const Args& a) { return a.dim == "inferno"; }},
        {{"--dim", "inferno", "--trip"}, [](const Args& a) { return a.trip && a.dim == "fractal"; }},
        {{"--dim", "weed", "--noahsark"}, [](const Args& a) { return a.noahsArk && a.dim == "noahsark"; }},
        {{"--zorvekcut"}, [](const Args& a) { return a.zorvekCut && a.dim == "noahsark"; }},
        {{"--fractallost"}, [](const Args& a) { return a.fractalLost && a.dim == "fractal"; }},
        // Text switches.
        {{"--wildlife", "fish", "--pad", "xbox", "--invlayout", "wide", "--craftingsearch", "iron", "--vmpose", "gun",
          "--weapon-pose", "aim"},
         [](const Args& a) {
             // All these switches stand on one line on purpose. Each must take exactly one word;
             // if one took none or two, the words after it would shift and a later member would
             // hold the wrong text or stay empty.
             return a.wildlife == "fish" && a.pad == "xbox" && a.invLayout == "wide" && a.craftingSearch == "iron" &&
                    a.vmPose == "gun" && a.weaponPose == "aim";
         }},
        {{"--streamtest", "--screenshot", "s.png"}, [](const Args& a) { return a.streamTest && a.captureRun(); }},
    };
    // The same walk as in the rules test: one fresh parse for each row, with the row's words as
    // the failure message.
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& w : c.args)
            line += w + " ";
        // A failure here points to a row, not to a member, so for a row with linked members check
        // each part of its predicate.
        EXPECT_TRUE(c.expect(parse(c.args))) << line;
    }
}

// Every switch is a whole word: a flag is never taken as the value of another.
TEST(Args, EverySwitchIsRecognised)
{
    // These flags take no value. The list is repeated in the combined parse below, and each flag
    // has a member in the final check, so a new flag has to be added in all three places. Leaving
    // it out of one of them fails nothing; it just goes unchecked there.
    const char* flags[] = {
        "--quicksearch", "--padactions", "--classic-hud-preview", "--fuel-tooltip", "--stats", "--craftingviewer",
        "--toolviewer", "--forge", "--foundry", "--achlist", "--trail-intro", "--compassbar", "--debugsuite",
        "--debugpalette", "--gaittest", "--fuzzy-softbody", "--fist", "--itemrender", "--heldlight", "--atkbar",
        "--terra", "--modeactionbar", "--modewheel", "--jorvwheel", "--stormwarn", "--toskoride", "--travel-preview",
        "--biome-blend-preview", "--neighbor", "--villagerlife", "--foxfire", "--tntdemo", "--chiseldemo",
        "--chatdemo", "--theftwarn", "--lube", "--boss", "--wildfire", "--dodivuv-hud", "--tevak4title",
        "--trip-inventory", "--readback-check", "--resource-lifetime-check", "--portal-net-check",
        "--fluid-net-check",
    };
    // Each flag followed by "--story": the flag must not swallow it.
    for (const char* flag : flags)
        EXPECT_TRUE(parse({flag, "--story"}).story) << flag;
    // The loop above can't tell a known flag from an ignored one, since "--story" would be read
    // after either. This second parse puts all the flags on one line, so that the members can show
    // that each was recognised and that no flag undoes an earlier one.
    const Args a = parse({"--quicksearch", "--padactions", "--classic-hud-preview", "--fuel-tooltip", "--stats",
                          "--craftingviewer", "--toolviewer", "--forge", "--foundry", "--achlist", "--trail-intro",
                          "--compassbar", "--debugsuite", "--debugpalette", "--gaittest", "--fuzzy-softbody", "--fist",
                          "--itemrender", "--heldlight", "--atkbar", "--terra", "--modeactionbar", "--modewheel",
                          "--jorvwheel", "--stormwarn", "--toskoride", "--travel-preview", "--biome-blend-preview",
                          "--neighbor", "--villagerlife", "--foxfire", "--tntdemo", "--chiseldemo", "--chatdemo",
                          "--theftwarn", "--lube", "--boss", "--wildfire", "--dodivuv-hud", "--tevak4title",
                          "--trip-inventory", "--readback-check", "--resource-lifetime-check", "--portal-net-check",
                          "--fluid-net-check"});
    // thirdPerson and tevak4 have no word of their own on that line, so they must be switched on
    // by other flags in it. Because everything is joined with &&, a failure doesn't name the flag;
    // parsing the flags one at a time is the way to find it.
    EXPECT_TRUE(a.quickSearch && a.padActions && a.classicHudPreview && a.fuelTooltip && a.stats && a.craftingViewer &&
                a.toolViewer && a.forge && a.foundry && a.achList && a.trailIntro && a.compassBar && a.debugSuite &&
                a.debugPalette && a.gaitTest && a.thirdPerson && a.fuzzySoftbody && a.fist && a.itemRender &&
                a.heldLight && a.attackBar && a.terra && a.modeActionBar && a.modeWheel && a.jorvWheel &&
                a.stormWarn && a.toskoRide && a.travelPreview && a.biomeBlendPreview && a.neighbor &&
                a.villagerLife && a.foxfire && a.tntDemo && a.chiselDemo && a.chatDemo && a.theftWarn && a.lube &&
                a.boss && a.wildfire && a.dodivuvHud && a.tevak4Title && a.tevak4 && a.tripInventory &&
                a.readbackCheck && a.resourceLifetimeCheck && a.portalNetCheck && a.fluidNetCheck);
}
