// What each command-line option does, held whole: the run record and the
// checked reader for every option, the tool requests, the staged names, and
// what each staging switch builds in a started game.

#include "entity/EntityManager.h"
#include "server/Args.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "softbody/SoftbodyLattice.h"
#include "staging/CaptureStaging.h"
#include "staging/DemoStage.h"
#include "staging/DemoStageSets.h"
#include "staging/OriginSets.h"
#include "staging/StagingNames.h"
#include "staging/StartScreen.h"
#include "staging/StartupDemos.h"
#include "staging/ToolModes.h"
#include "staging/WaterTest.h"
#include "world/DimId.h"
#include "world/gen/JorvGenome.h"

#include "support/LiveSession.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

// clang-format off
#define ARGS_FIELDS(F) \
    F(backend) F(raytrace) F(realistic) F(preset) F(rd) F(rdGiven) F(vsync) F(textScale) F(ui640) F(uiPortrait) \
    F(screenshot) F(frames) F(benchFrames) F(benchHud) F(pacing) F(profile) F(fps) F(noOcclusion) F(mute) \
    F(cleanCapture) F(faceSun) F(time) F(timeSpeed) F(timeSpeedPlayer) F(skygrid) F(tutorial) F(story) F(noStory) \
    F(hp) F(attributes) F(rain) F(tornado) F(dim) F(structure) F(jorvAddr) F(jorvBias) F(jorvLegacy) F(host) \
    F(hostPort) F(joinAddress) F(joinPort) F(invite) F(hostRelay) F(forgetHostPin) F(dedicated) F(serverName) \
    F(serverPassword) F(serverWorld) F(serverSeed) F(maxPlayers) F(isPublic) F(newHostIdentity) F(menu) F(boot) \
    F(materialDark) F(materialContrast) F(reduceMenuMotion) F(menuEnter) F(inv) F(craftMenu) F(consoleCraft) \
    F(chest) F(creativeInv) F(quickSearch) F(padActions) F(pad) F(invLayout) F(settingsPart) F(classicHudPreview) \
    F(fuelTooltip) F(cageTooltip) F(animalFeedTooltip) F(stats) F(craftingViewer) F(toolViewer) F(craftingSearch) \
    F(forge) F(foundry) F(furnace) F(distiller) F(refinery) F(hubui) F(jadetech) F(techReadout) F(jadetut) \
    F(achievement) F(achList) F(journal) F(journalPage) F(journalDimensions) F(trailIntro) F(compassBar) \
    F(debugSuite) F(debugPalette) F(debugMob) F(thirdPerson) F(playerAnim) F(gaitTest) F(ragdollTest) \
    F(ragdollGetUp) F(softbodyTest) F(fuzzySoftbody) F(tetrominoTest) F(wobbleToy) F(fist) F(weaponPose) \
    F(weaponT) F(vmPose) F(heldPreview) F(mobCardPreview) F(itemRender) F(heldLight) F(liquidGun) F(liquidGel) \
    F(portalGun) F(shotgun) F(attackBar) F(sol) F(solPose) F(solCarry) F(solQuorrin) F(solHand) F(ultra) \
    F(ultraRank) F(terra) F(modeGuide) F(modeActionBar) F(noGuide) F(modeWheel) F(jorvWheel) F(stormWarn) \
    F(toskoRide) F(bus) F(busFly) F(car) F(carCam) F(pcp) F(mushroom) F(mushroomDown) F(mushroomSeed) \
    F(travelPreview) F(biomeBlendPreview) F(wildlife) F(mobs) F(mobGallery) F(family) F(neighbor) F(villagerLife) \
    F(foxfire) F(tntDemo) F(chiselDemo) F(chatDemo) F(theftWarn) F(lube) F(liveSim) F(boss) F(wildfire) \
    F(noahsArk) F(zorvekCut) F(dodivuv) F(dodivuvVista) F(dodivuvHud) F(tevak4) F(tevak4Title) F(tevak4Socks) \
    F(trip) F(fractalLost) F(tripTime) F(tripPage) F(tripInventory) F(tripInteractive) F(streamTest) \
    F(readbackCheck) F(resourceLifetimeCheck) F(shotgunAimCheck) F(portalNetCheck) F(fluidNetCheck) \
    F(portalTravelCheck) F(portalCrossDim) F(portalCurrentScene) F(portalCurrent) F(portalWater) F(portalOcean) \
    F(portalOceanGeyser) F(fluidStress) F(jorvPortal) F(portalPeek) F(portalStraddle) F(portalOrientation) \
    F(windowWidth) F(windowHeight)
// clang-format on

std::string shown(bool v)
{
    return v ? "true" : "false";
}
// Overload resolution picks the text form from the member's type, so a new Args member of another
// type needs an overload here. A const char* would not do as a text: it converts to bool before it
// converts to std::string, and would be shown as "true".
std::string shown(int32_t v)
{
    return std::to_string(v);
}
std::string shown(uint32_t v)
{
    return std::to_string(v);
}
std::string shown(float v)
{
    // Three decimals keep small rounding differences out of the records: 1.6f reads "1.600". A
    // change below that precision therefore doesn't show either. snprintf never writes past the 32
    // bytes and always ends the text.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
    return text;
}
std::string shown(const std::string& v)
{
    // The quotes make an empty text visible as '' and show leading or trailing spaces.
    return "'" + v + "'";
}
std::string shown(const std::vector<std::string>& v)
{
    // The quotes also separate the items, so "a=1" and "b=2" read ['a=1''b=2'] and an empty list
    // reads [].
    std::string out = "[";
    for (const std::string& s : v)
        out += "'" + s + "'";
    return out + "]";
}

// Turns an Args into name and text pairs in the order of ARGS_FIELDS. Because that order is fixed,
// entry i means the same member in the result of any two calls, which changes() relies on. A
// member missing from the macro list is invisible to the records, so add new ones there.
std::vector<std::pair<const char*, std::string>> fields(const Args& a)
{
    std::vector<std::pair<const char*, std::string>> out;
// #name turns the member into a string literal, which lives as long as the program, so keeping the
// bare pointer in the result is fine. Both macros are undefined once used, so nothing further down
// can depend on them.
#define ARGS_FIELD_TEXT(name) out.emplace_back(#name, shown(a.name));
    ARGS_FIELDS(ARGS_FIELD_TEXT)
#undef ARGS_FIELD_TEXT
    return out;
}
#undef ARGS_FIELDS

// The members that differ from a run given no options.
std::string changes(const Args& a)
{
    // Built once, on the first call, from a default Args. Every later comparison is made against
    // this same baseline.
    static const std::vector<std::pair<const char*, std::string>> plain = fields(Args{});
    const auto now = fields(a);
    std::string out;
    // Values are compared as text, not as values, so two floats that print alike count as
    // unchanged. Members that kept their default add nothing, which keeps a record line down to
    // what an option really did.
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].second != plain[i].second)
            out += std::string(" ") + now[i].first + "=" + now[i].second;
    return out;
}

std::string readText(const std::vector<std::string>& words)
{
    // The first entry stands for the program name, so the words under test start at index 1. The
    // pointers reach into the caller's strings, which outlive the call.
    std::vector<const char*> argv{"tevak2"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    // This is the checked reader: besides a verdict it reports unknown options and warnings, which
    // the Args returned by parseArgs is not asked for here.
    const CommandLine c = readCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string out;
    // Without a default branch, a compiler that checks enum switches can point out a new verdict
    // that has no text yet.
    switch (c.verdict) {
    case CommandLineVerdict::Run:
        out = "run";
        break;
    case CommandLineVerdict::Help:
        out = "help";
        break;
    }
    for (const std::string& u : c.unknownOptions)
        out += " unknown " + u;
    for (const std::string& w : c.warnings)
        out += " warn '" + w + "'";
    return out;
}

// Gives the same words to both readers, parseArgs for the members it sets and readCommandLine for
// its verdict, and joins the results. A line that changes nothing and draws no complaint reads
// "set; read run".
std::string outcome(const std::vector<std::string>& words)
{
    std::vector<const char*> argv{"tevak2"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    const Args a = parseArgs(static_cast<int>(argv.size()), argv.data());
    return "set" + changes(a) + "; read " + readText(words);
}

// Each word gets its own brackets, so an empty word shows as [] and a value with a space, such as
// "scale 2", can't be mistaken for two words.
void recordLine(const std::vector<std::string>& words, std::string& out)
{
    for (const std::string& w : words)
        out += "[" + w + "] ";
    out += "\n    " + outcome(words) + "\n";
}

// Every occurrence of the value in the text named V, so values one option
// treats alike share one row; a one-letter value is left as it is.
std::string withValueNamed(std::string text, const std::string& value)
{
    // Replacing "7" would also hit digits inside unrelated numbers. The check matters for the
    // empty value too: find would match it at every position and the loop below would keep
    // inserting text without end.
    if (value.size() < 2)
        return text;
    // The replacement is one character long, so continuing at at + 1 resumes right behind it. With
    // the value "1.5", a member printed as 1.500 becomes V00; with "zq", 'zq' becomes 'V'.
    for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 1))
        text.replace(at, value.size(), "V");
    return text;
}

} // namespace

// Tries each option alone and then with every sample value, and groups the values that lead to the
// same result into one row. For an option that ignores its value, the values can share a row,
// while a clamp or a refusal shows up as a row of its own.
TEST(ArgsRecord, EveryOptionWithEachKindOfValue)
{
    std::string out = optionUsageLines();
    // The samples cover a plain number, zero, a negative number, one above 65535, one above 32
    // bits (4294967297 is 2^32 + 1), a word, fractions, an empty word, and a switch. "--mute"
    // shows whether an option takes the next switch as its value or leaves it to be read by
    // itself.
    const char* const values[] = {"7", "0", "-2", "70000", "4294967297", "zq", "1.5", "1.2", "", "--mute"};
    for (const std::string& name : optionNames()) {
        out += name + "\n    alone: " + outcome({name}) + "\n";
        std::vector<std::pair<std::string, std::string>> rows; // outcome, the values giving it
        for (const char* v : values) {
            const std::string o = withValueNamed(outcome({name, v}), v);
            // A linear search keeps the rows in the order in which their results first appeared,
            // so the record doesn't depend on how the result texts would sort. With ten values at
            // most ten rows can arise.
            auto row = std::find_if(rows.begin(), rows.end(), [&o](const auto& r) { return r.first == o; });
            if (row == rows.end())
                rows.emplace_back(o, std::string("[") + v + "]");
            else
                row->second += std::string("[") + v + "]";
        }
        for (const auto& r : rows)
            out += "    " + r.second + ": " + r.first + "\n";
    }
    testsupport::expectMatchesRecord("args_every_option", out);
}

// Covers what single options can't show: words that are no options, links, options that affect
// each other, and values on both sides of a limit.
TEST(ArgsRecord, WordsAndRulesAfterParsing)
{
    // Many rows come in pairs around an edge, such as port 65535 and 65536, 32 and 33 players, or
    // text scale 1.6 and 1.61. 2147483648 and -2147483649 lie just outside a 32-bit int, and
    // 18446744073709551616 is 2^64, one more than 64 bits can hold. "--inv" and "--wobbletoy"
    // appear in both orders, because one may change what the other does.
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"--help"},
        {"--mute", "--help", "--bogus"},
        {"--bogus"},
        {"stray"},
        {"-"},
        {"tevak2://join/ABCD-EFGH"},
        {"tevak2://nope"},
        {"tevak2://join/ABCD-EFGH", "tevak2://join/ABCD-EFGH"},
        {"https://example.invalid/j/ABCD"},
        {"--join", "10.0.0.1", "4000"},
        {"--join", "10.0.0.1", "0"},
        {"--join", "10.0.0.1", "65536"},
        {"--join", "10.0.0.1", "-5"},
        {"--join", "", "4000"},
        {"--host", "65535"},
        {"--host", "65536"},
        {"--host", "-1"},
        {"--portal-ocean", "geyser"},
        {"--portal-ocean", "whirl"},
        {"--portal-ocean", "ocean"},
        {"--dedicated"},
        {"--dedicated", "--host"},
        {"--dedicated", "--host-relay", "relay"},
        {"--dedicated", "--rd", "2", "--novsync", "--backend", "vulkan"},
        {"--dedicated", "--rd", "9"},
        {"--portal-current", "2"},
        {"--portal-current", "2", "--frames", "40"},
        {"--portal-current", "2", "--screenshot", "a.png"},
        {"--portal-water"},
        {"--fluid-stress"},
        {"--screenshot", "a.png", "--frames", "0"},
        {"--screenshot", "a.png", "--frames", "9"},
        {"--screenshot", "/no/such/folder/a.png"},
        {"--screenshot", "."},
        {"--dodivuv", "3"},
        {"--dodivuv", "3", "--no-story"},
        {"--jadetut", "2"},
        {"--jadetut", "2", "--dim", "inferno", "--struct", "tower"},
        {"--jadetech"},
        {"--refinery", "--dim", "bob"},
        {"--hubui"},
        {"--struct", "multiblock_guide"},
        {"--struct", "asteroid_landing"},
        {"--struct", "moon_asteroid"},
        {"--struct", "inferno_forge"},
        {"--struct", "inferno_forge", "--dim", "jade"},
        {"--max-players", "1"},
        {"--max-players", "2"},
        {"--max-players", "32"},
        {"--max-players", "33"},
        {"--text-scale", "0.99"},
        {"--text-scale", "1.0"},
        {"--text-scale", "1.6"},
        {"--text-scale", "1.61"},
        {"--backend", "gl"},
        {"--backend", "vk"},
        {"--backend", "metal"},
        {"--backend", "dx"},
        {"--material-contrast", "medium"},
        {"--material-contrast", "high"},
        {"--material-contrast", "low"},
        {"--preset", "fast"},
        {"--preset", "fancy"},
        {"--preset", "potato"},
        {"--preset", "custom"},
        {"--preset", "ultra"},
        {"--wobbletoy"},
        {"--inv", "--wobbletoy"},
        {"--wobbletoy", "--inv"},
        {"--attribute", "scale 2"},
        {"--attribute", "list"},
        {"--attribute", "rotation 1 2"},
        {"--attribute", "bogus 2"},
        {"--attribute", "  "},
        {"--dim", "cirrus"},
        {"--dim", "Cirrus"},
        {"--dim", "jorv_pocket"},
        {"--timespeed", "-0.5"},
        {"--timespeed", "nan"},
        {"--time", "inf"},
        {"--server-seed", "-1"},
        {"--server-seed", "18446744073709551616"},
        {"--rd", "2147483648"},
        {"--rd", "-2147483649"},
        {"--mushroom", "nan"},
        {"--mushroom", "1.25"},
        {"--settings-part", "-4"},
        {"--pacing", "0"},
        {"--pacing", "1"},
        {"--pacing", "120"},
        {"--pacing", "121"},
    };
    std::string out;
    // The record follows the order of the table, so a new row adds its own lines and leaves the
    // others as they are.
    for (const std::vector<std::string>& words : lines)
        recordLine(words, out);
    testsupport::expectMatchesRecord("args_rules", out);
}

// The terrain tools' own command lines: each request as read, over the edges of its clamps.
TEST(ArgsRecord, TerrainToolRequests)
{
    // The sizes sit on both sides of the clamps, for instance 127 and 128, 2048 and 2049, or 4096
    // and 4097. Other rows leave out a value, give "--center" one number instead of two, or repeat
    // the mode option, to fix what the parsers do with incomplete lines.
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"--rivergraph-map"},
        {"--rivergraph-map", "r.png"},
        {"--rivergraph-map", "r.png", "--seed", "42", "--center", "-100", "250", "--radius", "127", "--pixels", "127"},
        {"--rivergraph-map", "r.png", "--radius", "0", "--pixels", "2049"},
        {"--rivergraph-map", "r.png", "--radius", "128", "--pixels", "128"},
        {"--rivergraph-map", "r.png", "--radius", "-5", "--pixels", "2048"},
        {"--rivergraph-map", "a.png", "--rivergraph-map", "b.png", "--radius"},
        {"--rivergraph-map", "r.png", "--center", "7"},
        {"--world-map", "w.png"},
        {"--world-map", "w.png", "--radius", "63", "--pixels", "63", "--story"},
        {"--world-map", "w.png", "--radius", "64", "--pixels", "4097", "--seed", "x"},
        {"--world-map", "w.png", "--radius", "0", "--pixels", "4096", "--seed", "4294967297"},
        {"--world-map", "w.png", "--center", "99999999999", "-99999999999", "--pixels", "64"},
        {"--probe-columns", "1", "2", "3", "4"},
        {"--probe-columns", "1", "2", "3", "4", "0"},
        {"--probe-columns", "-1", "-2", "30", "40", "4097", "--story", "--seed", "9"},
        {"--probe-columns", "1", "2", "3", "4", "4096"},
        {"--probe-columns", "a", "2b", "3", "4", "1"},
        {"--bench-worldgen"},
        {"--bench-worldgen", "--span", "0"},
        {"--bench-worldgen", "--span", "65", "--seed", "7"},
        {"--bench-worldgen", "--span", "64"},
        {"--bench-worldgen", "--span", "1"},
        {"--bench-worldgen", "--span"},
        {"--story"},
    };
    std::string out;
    for (const std::vector<std::string>& words : lines) {
        // The parsers take char**, so the words are copied into strings that may be written to.
        // The copy has to be complete before the loop below takes pointers, since growing the
        // vector could move the strings and leave the earlier pointers dangling.
        std::vector<std::string> text{"tevak2"};
        text.insert(text.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& w : text) {
            argv.push_back(w.data());
            out += w + " ";
        }
        const int argc = static_cast<int>(argv.size());
        char** v = argv.data();
        out += "\n";
        // All four parsers see every line. One that doesn't find its mode returns an empty
        // optional and writes nothing, so the record also shows that a line meant for one tool
        // isn't picked up by another.
        if (const auto r = parseRiverMapArgs(argc, v))
            out += "  river " + r->path + " seed " + std::to_string(r->seed) + " centre " + std::to_string(r->centerX) +
                   "," + std::to_string(r->centerZ) + " radius " + std::to_string(r->radius) + " pixels " +
                   std::to_string(r->pixels) + " given " + std::to_string(r->givenPixels) + "\n";
        if (const auto r = parseWorldMapArgs(argc, v))
            out += "  map " + r->path + " seed " + std::to_string(r->seed) + " centre " + std::to_string(r->centerX) +
                   "," + std::to_string(r->centerZ) + " radius " + std::to_string(r->radius) + " pixels " +
                   std::to_string(r->pixels) + " given " + std::to_string(r->givenPixels) +
                   (r->story ? " story" : "") + "\n";
        if (const auto r = parseProbeColumnsArgs(argc, v))
            out += "  probe " + std::to_string(r->x0) + "," + std::to_string(r->z0) + " to " + std::to_string(r->x1) +
                   "," + std::to_string(r->z1) + " steps " + std::to_string(r->steps) + " seed " +
                   std::to_string(r->seed) + (r->story ? " story" : "") + "\n";
        if (const auto r = parseWorldgenBenchArgs(argc, v))
            out += "  bench seed " + std::to_string(r->seed) + " span " + std::to_string(r->span) + "\n";
        // Written for every line, even when no tool answered, so the plain lookup helpers are
        // recorded on the same words as the parsers.
        out += "  flags story=" + std::to_string(hasFlag(argc, v, "--story")) +
               " seed-at=" + std::to_string(findOption(argc, v, "--seed", 1)) + "\n";
    }
    // Each text goes through both number readers, to fix how they differ on signs, leading spaces,
    // trailing letters, an empty text and values just outside 32 bits.
    for (const char* t : {"0", "-1", "12abc", "abc", "", "2147483648", "-2147483649", "  8", "+3"})
        out += std::string("int [") + t + "] " + std::to_string(parseIntArg(t)) + " seed " +
               std::to_string(parseSeedArg(t)) + "\n";
    testsupport::expectMatchesRecord("tool_mode_requests", out);
}

// The names "--dim", "--struct", "--menu" and the pocket options take, each read whole.
TEST(ArgsRecord, StagedNamesAndPocketOptions)
{
    std::string out;
    // An empty optional becomes "-", so "no dimension" can't be confused with the dimension
    // numbered 0.
    auto dimText = [](std::optional<DimId> d) { return d ? std::to_string(static_cast<int>(*d)) : std::string("-"); };
    // Every name is tried as a dimension, as a structure, and as a structure with "jade" already
    // given, which shows which of the two options has the say. "Inferno" and "jorv_pocketx" check
    // that near matches, by case or by a longer word, are recorded for what they give.
    for (const char* name :
         {"inferno", "end", "second", "the_second", "happy_bob", "revavari", "bob", "jade", "weed", "noahsark", "ark",
          "fractal", "fractal_world", "poop", "poop_dimension", "dungeon", "dungeon_gate", "latte", "liminal_latte",
          "chicken_stars", "cirrus", "crucible", "crucible_labs", "zodazed", "the_zodazed", "jorv", "jorv_pocket",
          "library", "observatory", "second_vault", "second_library", "second_observatory", "second_grand_vault",
          "vault", "second_crater", "starfall_crater", "crater", "hairdryer_fields", "hairdryer", "lavender_cliffs",
          "lavender", "Inferno", "overworld", "", "jorv_pocketx"}) {
        out += std::string("name [") + name + "] as dim " + dimText(stagedDimensionFor(name, "")) + " as struct " +
               dimText(stagedDimensionFor("", name)) + " with jade " + dimText(stagedDimensionFor("jade", name)) +
               " sites " + std::to_string(isSecondSite(name)) + std::to_string(isHairdryerSite(name)) +
               std::to_string(isLavenderSite(name)) + "\n";
    }
    // -1 stands for "no dimension" and is passed as nullopt; casting it to DimId would ask about
    // an id instead.
    for (int d = -1; d <= 15; ++d) {
        const DimensionEntryHeights h =
            dimensionEntryHeights(d < 0 ? std::nullopt : std::optional<DimId>(static_cast<DimId>(d)));
        out += "heights " + std::to_string(d) + ": " + std::to_string(h.spawn) + " " + std::to_string(h.scanFrom) +
               " " + std::to_string(h.fixedFloor) + "\n";
    }
    // "0x10", "010" and "08" show which number bases are read, and the spaces show whether the
    // whole text must be a number. 4294967295 is the largest uint32_t and 4294967296 the first
    // value past it.
    for (const char* t : {"0", "42", "0x10", "0X1f", "010", "08", "4294967295", "4294967296", "-1", " 1", "1 ", "",
                          "0x", "abc", "99999999999999999999"}) {
        const std::optional<uint32_t> a = parseStagedAddress(t);
        out += std::string("address [") + t + "] " + (a ? std::to_string(*a) : std::string("-")) + "\n";
    }
    for (const char* t : {"", ",", "a", "a:3", "a:3,a:0.5", ":4", "zz:9", "a,b,c", "a:x", ",,a:1,,"}) {
        // A fresh JorvBias for each text, because addStagedJorvBias changes the object it is given
        // and weights from the previous text would otherwise remain in the output.
        JorvBias bias;
        addStagedJorvBias(t, bias);
        out += std::string("bias [") + t + "]";
        for (float w : bias.source)
            out += " " + shown(w);
        out += "\n";
    }
    for (int i = 0; i < kJorvSourceCount; ++i) {
        std::string name = jorvSourceName(static_cast<JorvSource>(i));
        // std::tolower needs a value that fits an unsigned char; a negative plain char would be
        // undefined behaviour, hence the parameter type.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        JorvBias bias;
        addStagedJorvBias(name + ":1.5", bias);
        out += "source " + name + " ->";
        // Prints only the slots the name reached, each with its index and weight, so a name that
        // lands in the wrong slot or in none can be seen at once.
        for (int k = 0; k < kJorvSourceCount; ++k)
            if (bias.source[k] != 0.0f)
                out += " " + std::to_string(k) + "=" + shown(bias.source[k]);
        out += "\n";
    }
    for (const char* t : {"chamber", "chamber0", "chamber7_timer", "chamber23", "chamber24", "chamber-3", "chamber99x",
                          "chamber_over", "xchamber5", "", "chamber3_route", "_route", "chamber3_routeB"})
        out += std::string("chamber [") + t + "] " + std::to_string(stagedChamberIndex(t)) + " route " +
               std::to_string(structEndsWith(t, "_route")) + "\n";
    // Crosses each room name with several seeds, since stagedSchoolRoom takes both. The seeds 7
    // and 8 and the largest uint32_t show what happens around a wrap and at the end of the range.
    for (const char* t : {"school_room0", "school_room3", "school_room7", "school_room8", "school_room", ""})
        for (uint32_t seed : {0u, 1u, 5u, 7u, 8u, 4294967295u})
            out += std::string("school [") + t + "] seed " + std::to_string(seed) + " room " +
                   std::to_string(stagedSchoolRoom(t, seed)) + "\n";
    // The list ends with names that test exact reading: an empty one, "Video" with a capital, and
    // "nosuch". Printing the state beside the known flag shows whether an unknown name can be told
    // from a known one.
    for (const char* menu :
         {"warning", "notice", "opening", "opening-write", "opening-spiral", "opening-first-run", "splash1", "splash2",
          "herocard", "herocard-slam", "dcboot", "dcboot-swirl", "rmboot", "rmboot-portal", "rmboot-cut",
          "rmboot-chase", "gcboot", "gcboot-build", "mcboot", "wsboot", "wsboot-voxels", "ribbonboot",
          "ribbonboot-warning", "mdboot", "mdboot-open", "video", "audio", "settings", "controls", "game",
          "game-ingame", "display", "first-run-settings", "ragdoll", "physics", "lighting", "developer",
          "developer-ingame", "pause", "jade-notice", "death", "solgameover", "skin", "gamerules", "gamerules-scroll",
          "create", "create-flat", "create-grid", "superflat", "superflat-blocks", "superflat-biomes", "loading",
          "load", "load-delete", "account", "account-new", "account-full", "friends", "friends-demo",
          "multiplayer-host", "multiplayer-join", "multiplayer-direct", "errors", "antipiracy", "crystalcredits",
          "credits", "tornado", "title", "", "Video", "nosuch"})
        out += std::string("menu [") + menu + "] state " + std::to_string(startScreenState(menu)) + " known " +
               std::to_string(knownStartScreen(menu)) + "\n";
    testsupport::expectMatchesRecord("staged_names", out);
}

namespace {

// Blocks of the box around a stage column, a hash per layer, and the entities
// from the given index on.
std::string stageText(Session& s, const glm::ivec3& at, size_t firstEntity)
{
    // Describes the world after a staging call as text. Entity, container layer and bus data are
    // tied to the stage where possible, and the caller passes the entity count taken before
    // staging, so that creatures already there are left out.
    std::string out;
    const Player& p = s.world.player;
    out += "  player " + shown(p.pos.x) + " " + shown(p.pos.y) + " " + shown(p.pos.z) + " look " +
           shown(p.camera.yaw) + " " + shown(p.camera.pitch) + (p.flying ? " flying" : "") + " effects " +
           std::to_string(p.effects.size()) + " penalty " + shown(p.maxHealthPenalty) + "\n  slots";
    for (int i = 0; i < Inventory::kSlotCount; ++i) {
        const ItemStack& st = s.world.inventory.slot(i);
        if (!st.empty())
            out += " " + std::to_string(i) + ":" + std::to_string(st.id) + "x" + std::to_string(st.count);
    }
    if (const ItemStack& worn = s.world.inventory.booty(); !worn.empty())
        out += " worn:" + std::to_string(worn.id) + "x" + std::to_string(worn.count);
    out += "\n";
    Dimension& d = *currentDimension(s.world);
    // 35 layers, from 10 below the stage to 24 above, each of 41 by 41 blocks. One line for each
    // layer narrows a difference down to a height without writing out 1681 blocks.
    for (int y = at.y - 10; y <= at.y + 24; ++y) {
        // The hash and the count start again for each layer, so a changed block alters one line of
        // the record. Every step depends on the one before, so two blocks that swap places change
        // the hash while the count stays the same.
        uint64_t h = 1469598103934665603ull;
        int solid = 0;
        for (int z = at.z - 20; z <= at.z + 20; ++z)
            for (int x = at.x - 20; x <= at.x + 20; ++x) {
                const auto b = static_cast<uint64_t>(d.world.getBlock(x, y, z));
                solid += b != 0 ? 1 : 0;
                // The shift binds tighter than |, so the state lands above the low 16 bits that
                // hold the block id. A block that merely changes its state therefore changes the
                // hash, though not the solid count.
                h = (h ^ (b | static_cast<uint64_t>(d.world.getBlockState(x, y, z)) << 16)) * 1099511628211ull;
            }
        char line[64];
        std::snprintf(line, sizeof line, "  y%+d %d %016llx\n", y - at.y, solid, static_cast<unsigned long long>(h));
        out += line;
    }
    const std::vector<Entity>& list = d.entities->entities();
    // Turns a family id into the position of its entity among the newly staged ones, so the record
    // shows who the parents are without depending on the id numbers. It gives -1 for id 0, which
    // means no parent here, and for a parent that was there before firstEntity.
    auto familyIndex = [&](uint32_t id) {
        for (size_t i = firstEntity; i < list.size(); ++i)
            if (id != 0 && list[i].familyId == id)
                return static_cast<int>(i - firstEntity);
        return -1;
    };
    for (size_t i = firstEntity; i < list.size(); ++i) {
        const Entity& e = list[i];
        // Positions are written relative to the stage column. The parents are looked up through
        // familyIndex, so a child whose parent is the first staged entity reads 0.
        out += "  entity " + std::to_string(static_cast<int>(e.type)) + " at " + shown(e.pos.x - at.x) + " " +
               shown(e.pos.y - at.y) + " " + shown(e.pos.z - at.z) + " yaw " + shown(e.yaw) + " variant " +
               std::to_string(e.variant) + " size " + shown(e.size.x) + " " + shown(e.size.y) + " main " +
               std::to_string(e.equipMain) + "/" + std::to_string(e.displayMain) + " armour " +
               std::to_string(e.equipArmor[0]) + "," + std::to_string(e.equipArmor[1]) + "," +
               std::to_string(e.equipArmor[2]) + "," + std::to_string(e.equipArmor[3]) + " carries " +
               std::to_string(e.inventory.size()) + " family " + std::to_string(e.familyGeneration) +
               (e.grandparent ? "g" : "") + " parents " + std::to_string(familyIndex(e.parentFamilyA)) + "," +
               std::to_string(familyIndex(e.parentFamilyB)) + " age " + shown(e.age) + " home " +
               shown(e.homeRadius) + " life " + shown(e.lifetime) + " burn " + shown(e.burnTime) +
               (e.ridden ? " ridden" : "") + "\n";
    }
    std::vector<std::pair<glm::ivec3, std::string>> boxes;
    // The containers are gathered first and sorted by x, y and z below, so the record doesn't
    // depend on the order in which forEach visits them. This covers the whole dimension, so chests
    // from earlier rows are listed again.
    d.containers.forEach([&](const glm::ivec3& c, const ContainerStore::Slots& slots) {
        std::string text;
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].empty())
                text += " " + std::to_string(i) + ":" + std::to_string(slots[i].id) + "x" + std::to_string(slots[i].count);
        boxes.emplace_back(c, text);
    });
    std::sort(boxes.begin(), boxes.end(), [](const auto& l, const auto& r) {
        return std::tie(l.first.x, l.first.y, l.first.z) < std::tie(r.first.x, r.first.y, r.first.z);
    });
    for (const auto& [c, text] : boxes)
        out += "  container " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + text + "\n";
    // The bus and riding lines appear only while their flags are set, which is why the test resets
    // both before the rows that may set them.
    if (s.world.bus.active)
        out += "  bus " + shown(s.world.bus.pos.x - at.x) + " " + shown(s.world.bus.pos.z - at.z) + " yaw " +
               shown(s.world.bus.yaw) + "\n";
    if (p.riding)
        out += "  riding\n";
    return out;
}

} // namespace

// What each demo set switch stages over one column of a started game: the
// blocks of its box, the pose, the hotbar and the creatures it places.
TEST(ArgsRecord, DemoSetsEachSwitchStages)
{
    testsupport::LiveSession live("tevak2-demo-sets");
    // Without a session there is nothing to stage, so the test is skipped rather than failed on a
    // machine with no suitable display.
    if (!live.session)
        GTEST_SKIP() << "no display with OpenGL 4.1";
    Session& s = *live.session;
    // A copy of the arguments the session started with. Each row begins from it, so that a switch
    // set by one row is gone in the next.
    const Args kept = s.world.args;
    // floor is needed for negative positions, where a plain cast rounds towards zero: x = -2.5
    // gives -3 + 3 = 0 here, while the cast alone would give 1. The height is fixed at 60 and
    // doesn't follow the player.
    const glm::ivec3 at{static_cast<int>(std::floor(s.world.player.pos.x)) + 3, 60,
                        static_cast<int>(std::floor(s.world.player.pos.z)) + 3};
    struct Case {
        const char* name;
        void (*set)(Args&);
    };
    // The loop resets arguments, inventory and effects between rows, but not blocks or entities.
    // What one row builds can therefore still count in the layer hashes of later rows, which makes
    // the order of the rows part of the record; a new row is best added at the end. "none" comes
    // first and gives the untouched ground.
    const Case cases[] = {
        {"none", [](Args&) {}},
        {"creature lineup", [](Args& a) { a.mobs = true; }},
        {"family", [](Args& a) { a.family = true; }},
        {"neighbour", [](Args& a) { a.neighbor = true; }},
        {"gallery 0", [](Args& a) { a.mobs = true; a.mobGallery = 0; }},
        {"gallery 99", [](Args& a) { a.mobs = true; a.mobGallery = 99; }},
        {"wildlife fish", [](Args& a) { a.wildlife = "fish"; }},
        {"wildlife boymoders", [](Args& a) { a.wildlife = "boymoders"; }},
        {"wildlife gunmodel", [](Args& a) { a.wildlife = "gunmodel"; }},
        {"wildlife pools", [](Args& a) { a.wildlife = "pools"; }},
        {"wildlife other", [](Args& a) { a.wildlife = "deer"; }},
        {"chisel", [](Args& a) { a.chiselDemo = true; }},
        {"jade tech", [](Args& a) { a.jadetech = true; }},
        {"jade tech readout", [](Args& a) { a.jadetech = a.techReadout = true; }},
        {"explosives", [](Args& a) { a.tntDemo = true; }},
    };
    struct Preview {
        const char* name;
        PreviewPhase phase;
        void (*set)(Args&);
    };
    // The phase picks the part of the preview staging that runs, so a switch is recorded in the
    // phase named in its row. "item render off" and the unknown item show what is staged when
    // there is nothing valid to display.
    const Preview previews[] = {
        {"item render off", PreviewPhase::ItemRender, [](Args&) {}},
        {"item render", PreviewPhase::ItemRender, [](Args& a) { a.itemRender = true; }},
        {"held preview", PreviewPhase::ItemRender, [](Args& a) { a.heldPreview = "diamond"; }},
        {"held preview unknown", PreviewPhase::ItemRender, [](Args& a) { a.heldPreview = "no_such_item"; }},
        {"mob card preview", PreviewPhase::ItemRender, [](Args& a) { a.mobCardPreview = "skeleton"; }},
        {"wildfire", PreviewPhase::Scenery, [](Args& a) { a.wildfire = true; }},
        {"bus", PreviewPhase::Scenery, [](Args& a) { a.bus = true; }},
        {"tosko ride", PreviewPhase::Scenery, [](Args& a) { a.toskoRide = true; }},
        {"jorv wheel", PreviewPhase::Screens, [](Args& a) { a.jorvWheel = true; }},
        {"inventory", PreviewPhase::Screens, [](Args& a) { a.inv = true; }},
        {"crafting", PreviewPhase::Screens, [](Args& a) { a.inv = a.craftMenu = true; }},
        {"chest", PreviewPhase::Screens, [](Args& a) { a.inv = a.chest = true; }},
        {"forge", PreviewPhase::Screens, [](Args& a) { a.forge = true; }},
        {"foundry", PreviewPhase::Screens, [](Args& a) { a.foundry = true; }},
        {"furnace", PreviewPhase::Screens, [](Args& a) { a.furnace = true; }},
        {"distiller", PreviewPhase::Screens, [](Args& a) { a.distiller = true; }},
        {"refinery", PreviewPhase::Screens, [](Args& a) { a.refinery = true; }},
        {"hub", PreviewPhase::Screens, [](Args& a) { a.hubui = true; }},
    };
    // The capture pose the start-up staged: the stage site found near the origin.
    std::string out = "start " + shown(s.world.player.pos.x) + " " + shown(s.world.player.pos.y) + " " +
                      shown(s.world.player.pos.z) + "\n";
    for (const Case& c : cases) {
        s.world.args = kept;
        c.set(s.world.args);
        s.world.inventory.clearAll();
        s.world.player.clearEffects();
        s.world.player.maxHealthPenalty = 0.0f;
        // Taken right before staging, because stageText treats every entity from this index on as
        // new.
        const size_t first = currentDimension(s.world)->entities->count();
        const bool staged = stageDemoSet(s, at.x, at.y, at.z);
        out += std::string(c.name) + (staged ? " staged" : " not staged") + "\n" + stageText(s, at, first);
    }
    for (const Preview& c : previews) {
        s.world.args = kept;
        c.set(s.world.args);
        s.world.inventory.clearAll();
        // A previous row may have started a ride or a bus, and stageText would then report it for
        // this row as well.
        s.world.player.riding = false;
        s.world.bus.active = false;
        const size_t first = currentDimension(s.world)->entities->count();
        stagePreviewSwitches(s, at.x, at.y, at.z, c.phase);
        out += std::string(c.name) + "\n" + stageText(s, at, first);
    }
    s.world.player.riding = false;
    s.world.bus.active = false;
    const WorldGen& gen = currentDimension(s.world)->generator();
    // These sets are built at the world origin, so the box is centred on the terrain height there
    // and not on the stage column used above.
    const glm::ivec3 origin{0, gen.terrainHeightAt(0, 0), 0};
    // The empty name and "Oriel" with a capital are tried beside the real names, to record whether
    // the lookup refuses them or stages something.
    for (const char* name : {"", "multiblock_guide", "decor", "decor-back", "hud-air", "workshop", "machines",
                             "shapes", "birds", "climate_birds", "oriel", "newcast", "Oriel"}) {
        s.world.args = kept;
        s.world.args.structure = name;
        s.world.inventory.clearAll();
        const size_t first = currentDimension(s.world)->entities->count();
        const bool staged = stageOriginSet(s, gen);
        out += std::string("origin set [") + name + "]" + (staged ? " staged" : " not staged") + "\n" +
               stageText(s, origin, first);
    }
    s.world.args = kept;
    struct Scene {
        const char* name;
        bool atSessionStart; // else part of the preview chain
        void (*set)(Args&);
    };
    // The flag in each row selects between the two entry points called in the loop:
    // stageSessionStartScenes, or the preview chain without a phase. The hp rows take values from
    // 5 to 500, so the record shows how health and its maximum follow the request.
    const Scene scenes[] = {
        {"boss", false, [](Args& a) { a.boss = true; }},
        {"held light", false, [](Args& a) { a.heldLight = true; }},
        {"lube", false, [](Args& a) { a.lube = true; }},
        {"wobble toy", false, [](Args& a) { a.wobbleToy = true; }},
        {"fist", false, [](Args& a) { a.itemRender = a.fist = true; }},
        {"chat demo", false, [](Args& a) { a.chatDemo = true; }},
        {"sol", true, [](Args& a) { a.sol = true; }},
        {"sol quorrin", true, [](Args& a) { a.sol = a.solQuorrin = true; }},
        {"ultra", true, [](Args& a) { a.ultra = true; }},
        {"terra", true, [](Args& a) { a.terra = true; }},
        {"hp 5", true, [](Args& a) { a.hp = 5; }},
        {"hp 20", true, [](Args& a) { a.hp = 20; }},
        {"hp 199", true, [](Args& a) { a.hp = 199; }},
        {"hp 500", true, [](Args& a) { a.hp = 500; }},
        {"foxfire", true, [](Args& a) { a.foxfire = true; }},
        {"stats", true, [](Args& a) { a.stats = true; }},
        {"stats hp 30", true, [](Args& a) { a.stats = true; a.hp = 30; }},
        {"compass bar", true, [](Args& a) { a.compassBar = true; }},
        {"pad ps", true, [](Args& a) { a.pad = "ps"; }},
        {"pad switch", true, [](Args& a) { a.pad = "switch"; }},
        {"pad other", true, [](Args& a) { a.pad = "xbox"; }},
    };
    for (const Scene& c : scenes) {
        s.world.args = kept;
        c.set(s.world.args);
        s.world.inventory.clearAll();
        Player& p = s.world.player;
        // Order matters here: mode, bonus and stat levels are cleared first, then applyStatBonuses
        // works from them, and only then is health filled from maxHealth. Filling it earlier would
        // use the maximum left by the previous row.
        p.mode = GameMode::Survival;
        p.maxHealthBonus = 0.0f;
        for (int k = 0; k < 5; ++k)
            p.stat(static_cast<StatKind>(k)).level = 0;
        p.applyStatBonuses();
        p.health = p.maxHealth;
        p.camera.pitch = 0.0f;
        s.input.forcePadStyle = false;
        // Chat lines and entities pile up over the rows, so both counts are taken before staging
        // and only what comes after them is written.
        const size_t chatLines = s.chat.lines.size();
        const size_t first = currentDimension(s.world)->entities->count();
        if (c.atSessionStart)
            stageSessionStartScenes(s);
        else
            stagePreviews(s, at.x, at.y, at.z);
        out += std::string(c.name) + "\n" + stageText(s, at, first);
        out += "  mode " + std::to_string(static_cast<int>(p.mode)) + " health " + shown(p.health) + "/" +
               shown(p.maxHealth) + " stats";
        for (int k = 0; k < 5; ++k)
            out += " " + std::to_string(p.stat(static_cast<StatKind>(k)).level);
        // The forced style is read only when forcePadStyle is set; otherwise "-" is written, so a
        // style left over from an earlier row doesn't appear.
        out += " lube " + shown(p.lubricantCoat) + " pad " +
               (s.input.forcePadStyle ? std::to_string(static_cast<int>(s.input.forcedPadStyle)) : std::string("-")) +
               "\n";
        for (size_t i = chatLines; i < s.chat.lines.size(); ++i)
            out += "  chat " + s.chat.lines[i].text + "\n";
        if (s.world.level.lastDeathValid)
            out += "  compass home " + std::to_string(s.world.level.campfireSpawnX - at.x) + " " +
                   std::to_string(s.world.level.campfireSpawnZ - at.z) + " death " +
                   shown(static_cast<float>(s.world.level.lastDeathX) - at.x) + " " +
                   shown(static_cast<float>(s.world.level.lastDeathZ) - at.z) + "\n";
        // Cleared after it is reported, so the compass line shows up only for a scene that marks a
        // death itself.
        s.world.level.lastDeathValid = false;
    }
    s.world.player.mode = GameMode::Survival;
    s.input.forcePadStyle = false;
    const Case demos[] = {
        {"third person", [](Args& a) { a.thirdPerson = true; }},
        {"debug mob", [](Args& a) { a.debugMob = true; }},
        {"ragdoll", [](Args& a) { a.ragdollTest = true; }},
        {"ragdoll get up", [](Args& a) { a.ragdollTest = a.ragdollGetUp = true; }},
        {"soft body", [](Args& a) { a.softbodyTest = true; }},
        {"tetrominoes", [](Args& a) { a.softbodyTest = a.tetrominoTest = true; }},
        {"fuzzy tetrominoes", [](Args& a) { a.softbodyTest = a.tetrominoTest = a.fuzzySoftbody = true; }},
    };
    // The fuzzy setting lives outside the session's arguments, so restoring kept doesn't bring it
    // back. It is saved here and put back after the loop, and the fuzzy row stands last so that it
    // can't affect the others.
    const bool fuzzyKept = softbodyTune().fuzzy;
    for (const Case& c : demos) {
        s.world.args = kept;
        c.set(s.world.args);
        s.worldPassContext.camera.thirdPerson = false;
        s.debugSuite.inspectedEntity = 0;
        // The middle of the stage column, one block up: for a stage height of 60 the player is put
        // at 61. Each row starts from the same place and yaw, and syncCamera follows once both are
        // set.
        s.world.player.pos = glm::vec3(at) + glm::vec3(0.5f, 1.0f, 0.5f);
        s.world.player.camera.yaw = 30.0f;
        s.world.player.syncCamera();
        const size_t first = currentDimension(s.world)->entities->count();
        runStartupDemosBefore(s);
        out += std::string(c.name) + (s.worldPassContext.camera.thirdPerson ? " third person" : "") +
               (s.debugSuite.inspectedEntity != 0 ? " inspecting" : "") + (s.world.player.ragdolled ? " ragdolled" : "") +
               "\n" + stageText(s, at, first);
    }
    softbodyTune().fuzzy = fuzzyKept;
    s.worldPassContext.camera.thirdPerson = false;
    // Both rows go through the capture staging. A status is written as a number and an empty
    // optional as "-", which keeps "no status" apart from status 0.
    for (const Case& c : {Case{"capture stream test", [](Args& a) { a.streamTest = true; }},
                          Case{"capture with a stage to build", [](Args& a) { a.mobs = true; }}}) {
        s.world.args = kept;
        c.set(s.world.args);
        const std::optional<int> status = stageCapture(s);
        out += std::string(c.name) + " status " + (status ? std::to_string(*status) : std::string("-")) + " player " +
               shown(s.world.player.pos.x) + " " + shown(s.world.player.pos.y) + " " + shown(s.world.player.pos.z) +
               (s.world.player.flying ? " flying" : "") + "\n";
    }
    testsupport::expectMatchesRecord("demo_sets", out);
}

namespace {

// Whether a small scene's tick took half its 2 ms budget or more: the clock may
// then have cut it short (the parcels get the first half), moving some of its
// changes to the next tick, so that its counts are no longer the scene's own.
bool waterTicksCutByTheClock(const std::string& log)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Lines without a maxTick, lines from other sources and stress scenarios are passed over;
        // the stress scenes are left out because their counts aren't recorded anyway.
        const size_t at = line.find("maxTick=");
        if (line.find("[watertest]") == std::string::npos || line.find("-stress") != std::string::npos ||
            at == std::string::npos)
            continue;
        // "maxTick=" has 8 characters, so strtod starts at the number and stops at whatever
        // follows it. A value of 1.25 is at or above the 1.0 limit and marks the whole run as cut
        // short; 0.4 doesn't.
        if (std::strtod(line.c_str() + at + 8, nullptr) >= 1.0)
            return true;
    }
    return false;
}

} // namespace

// The "--watertest" run: each scenario's verdict and counts. The tick timings,
// the queue's peak and the stress scenarios' counts depend on the machine and
// the workers and are left out. A run whose small scenes were cut by the clock
// (a loaded machine) is made again, a few times at most.
TEST(ArgsRecord, WaterTestScenariosAsTheRunModeReportsThem)
{
    int failed = 0;
    std::string log;
    // The first pass always runs, since the log is still empty then. Later passes depend on the
    // log just read: a cut first run and a clean second one stop after two. After four runs the
    // last one is used even if it was cut too.
    for (int run = 0; run < 4 && (run == 0 || waterTicksCutByTheClock(log)); ++run) {
        testing::internal::CaptureStderr();
        // Both the failure count and the log are overwritten on each pass, so what is recorded
        // comes from one and the same run.
        failed = runWaterTest();
        log = testing::internal::GetCapturedStderr();
    }
    std::string out = "failed " + std::to_string(failed) + "\n";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[watertest]") == std::string::npos)
            continue;
        const bool stress = line.find("-stress") != std::string::npos;
        // Splitting on whitespace and joining with single spaces drops any column padding, so a
        // change in alignment alone doesn't alter the record.
        std::istringstream words(line);
        std::string kept;
        for (std::string w; words >> w;) {
            const bool settled = w.rfind("finalPending=", 0) == 0 || w.rfind("retainedSlots=", 0) == 0;
            const bool timing = w.rfind("avgTick=", 0) == 0 || w.rfind("maxTick=", 0) == 0 ||
                                w.rfind("pendingPeak=", 0) == 0;
            // Timings go from every line. A small scene keeps all its other words, while a stress
            // line keeps the words without "=" and the two settled counts. So "finalPending=0"
            // stays in both kinds, but a word such as "moved=12" would stay only in a small
            // scene's line.
            if (!timing && (settled || !stress || w.find('=') == std::string::npos))
                kept += (kept.empty() ? "" : " ") + w;
        }
        out += kept + "\n";
    }
    testsupport::expectMatchesRecord("water_test_run", out);
}
