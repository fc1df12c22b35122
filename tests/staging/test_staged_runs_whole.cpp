// The staged runs' whole outputs, held as records: the terrain tools' lines,
// the reports at a run's end, the start-up checks that walk a play path, the
// start pages and session-start stages, and the chamber captures.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/progression/ArkProgression.h"
#include "server/Args.h"
#include "server/ChamberQa.h"
#include "session/Session.h"
#include "staging/CaptureStaging.h"
#include "staging/DemoStage.h"
#include "staging/RunReports.h"
#include "staging/StartScreen.h"
#include "staging/StartupChecks.h"
#include "staging/ToolModes.h"
#include "support/ArgvWords.h"
#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleSignals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// What a tool run printed, with the one timed figure blanked out.
std::string toolRunText(const std::vector<std::string>& words)
{
    test::ArgvWords a(words);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> status = runTerrainToolMode(a.argc(), a.argv());
    std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    out = std::regex_replace(out, std::regex("[0-9.]+ ms/chunk"), "_ ms/chunk");
    std::string text = "$";
    for (size_t i = 1; i < words.size(); ++i)
        text += " " + words[i];
    text += "\nstatus " + (status ? std::to_string(*status) : std::string("none")) + "\n" + out;
    if (!err.empty())
        text += "stderr: " + err;
    return text + "\n";
}

} // namespace

// A change detector: the record holds the whole output, no rule states each line.
// Every terrain tool through the one dispatch, each with the options that
// shape its result: the columns probed along a line (both ends, a reversed
// line, the step count's bounds, the story terrain), a bench digest, and the
// maps drawn at their smallest sizes.
TEST(ToolRunsWhole, EveryTerrainToolPrintsItsResultRecord)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_tool_runs");
    const std::string world = (dir / "world.png").string();
    const std::string river = (dir / "river.png").string();
    const std::vector<std::vector<std::string>> runs = {
        {"tevak2", "--probe-columns", "-300", "40", "500", "-260", "4", "--seed", "1234"},
        {"tevak2", "--probe-columns", "-300", "40", "500", "-260", "4", "--seed", "1234", "--story"},
        {"tevak2", "--probe-columns", "500", "-260", "-300", "40", "2", "--seed", "77"},
        {"tevak2", "--probe-columns", "10", "10", "13", "10", "0"},
        {"tevak2", "--probe-columns", "-7", "3", "-7", "9", "-4", "--seed", "abc"},
        {"tevak2", "--probe-columns", "1", "2", "3", "4"},
        {"tevak2", "--bench-worldgen", "--span", "1", "--seed", "99"},
        {"tevak2", "--bench-worldgen", "--span", "0", "--seed", "4294967295"},
        {"tevak2", "--world-map", world, "--radius", "64", "--pixels", "64", "--seed", "5"},
        {"tevak2", "--world-map", world, "--radius", "10", "--pixels", "32", "--seed", "5", "--center", "900", "-40",
         "--story"},
        {"tevak2", "--rivergraph-map", river, "--radius", "128", "--pixels", "128", "--seed", "5"},
        {"tevak2", "--rivergraph-map", river, "--radius", "20", "--pixels", "100", "--center", "-3000", "700"},
        {"tevak2", "--world-map"},
        {"tevak2", "--seed", "5"},
    };
    std::string text;
    for (const std::vector<std::string>& words : runs)
        text += toolRunText(words);
    for (const std::string& path : {world, river})
        text += path.substr(dir.string().size()) + (std::filesystem::exists(path) ? " written\n" : " missing\n");
    std::string shown = text;
    for (size_t at; (at = shown.find(dir.string())) != std::string::npos;)
        shown.replace(at, dir.string().size(), "DIR");
    testsupport::expectMatchesRecord("tool_runs_terrain", shown);
    std::filesystem::remove_all(dir);
}

namespace {

struct WaterBox {
    glm::ivec3 lo, hi;
};

// The boxes the reports count water in, about their origin: the portal
// chamber (both heights) and its far half, the far world's basin, the ocean's
// basin, and the stress basin with its pit.
const WaterBox kReportBoxes[] = {
    {{-6, 0, -6}, {6, 11, 6}},     {{-6, 0, -6}, {6, 35, 6}},      {{1, 0, -6}, {6, 11, 6}},
    {{1, 0, -6}, {6, 35, 6}},      {{-8, 0, -8}, {8, 11, 8}},      {{-5, 0, -5}, {5, 11, 5}},
    {{-24, 0, -24}, {48, 27, 23}}, {{-24, 0, -24}, {-1, 27, 23}},
};

// Water just inside and just outside every face of every box, each cell with
// its own depth, so a face moved by one shows in the sums.
void pourWater(World& w, const glm::ivec3& origin)
{
    int k = 0;
    for (const WaterBox& box : kReportBoxes)
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                for (int outside = 0; outside < 2; ++outside) {
                    glm::ivec3 p = box.lo + 1;
                    const int face = side == 0 ? box.lo[axis] : box.hi[axis];
                    p[axis] = face + (outside == 0 ? 0 : side == 0 ? -1 : 1);
                    p += origin;
                    const uint8_t state = static_cast<uint8_t>(++k * 7 % 15);
                    w.setBlock(p.x, p.y, p.z, BlockId::Water);
                    w.setBlockState(p.x, p.y, p.z, k % 11 == 0 ? 255 : state);
                }
    // Levels past the deepest count as none.
    for (const auto& [at, state] : {std::pair{glm::ivec3(2, 3, 2), 16}, std::pair{glm::ivec3(3, 4, 3), 20}}) {
        const glm::ivec3 p = origin + at;
        w.setBlock(p.x, p.y, p.z, BlockId::Water);
        w.setBlockState(p.x, p.y, p.z, static_cast<uint8_t>(state));
    }
}

struct EndReportCase {
    const char* name;
    void (*arm)(Session&);
};

} // namespace

// A change detector: the record holds the whole output, no rule states each line.
// The reports a run prints at its end, for each capture that asks for one and
// for none: the water counted in each box, the stream samples, the residency
// lines and the menu walk's verdict.
TEST(EndReportsWhole, EveryCaptureReportsWhatItMeasuredRecord)
{
    BlockRegistry::init();
    const EndReportCase cases[] = {
        {"plain", [](Session& s) { s.world.args.rd = 3; }},
        {"far", [](Session& s) { s.world.args.rd = 90; }},
        {"bench without frames",
         [](Session& s) {
             s.world.args.benchFrames = 5;
             s.world.args.menu = "cubeboot-test";
             s.frame.menuCheckFailures = {3, 4, 5};
         }},
        {"stream test",
         [](Session& s) {
             s.world.args.streamTest = true;
             s.frame.streamTestMs = {4.0, 1.0, 9.0, 2.0, 3.0};
             s.world.args.menu = "orbital-test";
             s.frame.menuCheckFailures = {3, 4, 5};
         }},
        {"stream test without samples",
         [](Session& s) {
             s.world.args.streamTest = true;
             s.world.args.menu = "whitespace-test";
         }},
        {"stream samples without the test",
         [](Session& s) {
             s.frame.streamTestMs = {4.0};
             s.world.args.menu = "extras-test";
         }},
        {"portal water",
         [](Session& s) {
             s.world.args.portalWater = true;
             s.world.args.menu = "extras-test";
             s.frame.extrasCheckFinished = true;
         }},
        {"portal water with a current",
         [](Session& s) {
             s.world.args.portalWater = true;
             s.world.args.portalCurrent = 0;
         }},
        {"portal water across worlds",
         [](Session& s) {
             s.world.args.portalWater = true;
             s.world.args.portalCrossDim = true;
         }},
        {"portal ocean", [](Session& s) { s.world.args.portalOcean = true; }},
        {"fluid stress", [](Session& s) { s.world.args.fluidStress = true; }},
        {"fluid stress over no ground",
         [](Session& s) {
             s.world.args.fluidStress = true;
             s.world.player.pos = {300.5f, 90.0f, 300.5f};
         }},
    };
    std::string text;
    for (const EndReportCase& c : cases) {
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Overworld,
                                                             SuperflatConfig{});
        s->world.dimensions[static_cast<size_t>(DimId::Zodazed)] =
            std::make_unique<Dimension>(DimId::Zodazed, 1234, "", false, GenMode::Overworld, SuperflatConfig{});
        s->world.activeDim = DimId::Overworld;
        s->world.player.pos = {0.5f, 80.0f, 0.5f};
        World& w = s->world.dimensions[0]->world;
        w.setBlock(0, 63, 0, BlockId::Stone);
        s->frame.fluidSite.basin = {0, 64, 0};
        s->frame.fluidSite.destination = {40, 70, -40};
        pourWater(w, {0, 64, 0});
        pourWater(s->world.dimensions[static_cast<size_t>(DimId::Zodazed)]->world, {40, 70, -40});
        pourWater(w, {300, 63, 300});
        s->frame.fluidStats.peakQueue = 17;
        s->frame.fluidStats.slowestMs = 2.5;
        s->frame.fluidStats.transfers = 6;
        s->frame.fluidStats.edits = 8;
        s->frame.frameCounter = 42;
        c.arm(*s);
        testing::internal::CaptureStderr();
        runEndReports(*s);
        text += std::string("== ") + c.name + "\n" + testing::internal::GetCapturedStderr();
        text += "extras failures " + std::to_string(s->frame.menuCheckFailures[2]) + "\n";
    }
    testsupport::expectMatchesRecord("end_reports_captures", text);
}

namespace {

std::unique_ptr<Session> runsWholeSession(const Args& args)
{
    auto s = std::make_unique<Session>();
    s->world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Overworld,
                                                         SuperflatConfig{});
    s->world.activeDim = DimId::Overworld;
    s->world.args = args;
    return s;
}

std::string runsWholeF3(float v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
    return b;
}

std::string runsWholeV3(const glm::vec3& v)
{
    return runsWholeF3(v.x) + "," + runsWholeF3(v.y) + "," + runsWholeF3(v.z);
}

// Where the player ended, in which world, and what stands around it.
std::string runsWholeOutcome(Session& s, const std::optional<int>& status, const std::string& log)
{
    std::string t = "status " + (status ? std::to_string(*status) : std::string("-")) + " dim " +
                    std::to_string(static_cast<int>(s.world.activeDim)) + "\n";
    const Player& p = s.world.player;
    t += "player " + runsWholeV3(p.pos) + " vel " + runsWholeV3(p.vel) + " look " + runsWholeV3(p.camera.front()) +
         " health " + runsWholeF3(p.health) + (p.flying ? " flying" : "") + "\n";
    for (const Dimension* d : {currentDimension(s.world)})
        if (d != nullptr && d->entities)
            for (const Entity& e : d->entities->entities())
                if (e.alive)
                    t += "mob " + std::to_string(static_cast<int>(e.type)) + " at " + runsWholeV3(e.pos) +
                         (e.leashed ? " leashed" : "") + (e.tamed ? " tamed" : "") + "\n";
    const ArkProgression::State& st = s.world.level.progression;
    t += "encounter " + std::to_string(st.encounter) + " deposited " + std::to_string(st.deposited) + " return " +
         std::to_string(st.arkReturn.valid) + "\n";
    for (const PortalOpening& o : s.world.portalGun.pairs[0].p)
        if (o.open)
            t += "opening " + runsWholeV3(o.center) + " normal " + runsWholeV3(o.normal) + " dim " +
                 std::to_string(o.dim) + "\n";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        t += "log " + line + "\n";
    return t;
}

} // namespace

// A change detector: the record holds the whole output, no rule states each line.
// The two start-up checks that walk a whole play path: the portal pair saved,
// read back and crossed both ways with two companions, and the Ark
// progression's offerings, fight, reload and way home; and the forge capture,
// which travels to the Inferno first.
TEST(StartupChecksWhole, ThePortalTravelCheckAndTheProgressionPlaytestWalkTheirPathsRecord)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_startup_paths");
    struct Case {
        const char* name;
        void (*arm)(Args&);
    };
    const Case cases[] = {
        {"portal travel", [](Args& a) { a.portalGun = a.portalTravelCheck = true; }},
        {"portal travel across worlds", [](Args& a) { a.portalGun = a.portalTravelCheck = a.portalCrossDim = true; }},
        {"playtest", [](Args& a) { a.structure = "progression_playtest", a.screenshot = "capture.png"; }},
        {"playtest without a capture", [](Args& a) { a.structure = "progression_playtest"; }},
        {"forge capture", [](Args& a) { a.structure = "inferno_forge", a.screenshot = "capture.png"; }},
    };
    std::string text;
    for (const Case& c : cases) {
        Args args;
        c.arm(args);
        std::unique_ptr<Session> s = runsWholeSession(args);
        s->world.worldFolder = (dir / std::to_string(&c - cases)).string();
        s->frame.lastFrameTime = 12.5;
        testing::internal::CaptureStderr();
        const std::optional<int> status = runStartupChecks(*s);
        const std::string log = testing::internal::GetCapturedStderr();
        text += std::string("== ") + c.name + "\n" + runsWholeOutcome(*s, status, log);
    }
    std::filesystem::remove_all(dir);
    testsupport::expectMatchesRecord("startup_check_paths", text);
}

// A change detector: the record holds the whole output, no rule states each line.
// Every start page a capture can open by name, and names it does not know:
// the state it opens in and what each page was made to show.
TEST(StartScreenWhole, EveryStartPageOpensWhatItNamesRecord)
{
    const char* const menus[] = {
        "", "main", "nothing-such", "cubeboot-test", "warning", "notice", "opening", "splash2", "herocard",
        "dcboot", "mdboot-open", "video", "audio", "settings", "controls", "game", "game-ingame", "display",
        "first-run-settings", "ragdoll", "physics", "lighting", "developer", "developer-ingame", "pause",
        "jade-notice", "death", "solgameover", "skin", "gamerules", "gamerules-scroll", "create", "create-flat",
        "create-grid", "superflat", "superflat-blocks", "superflat-biomes", "loading", "load", "load-delete",
        "account", "account-new", "account-full", "friends", "multiplayer-host", "multiplayer-join",
        "multiplayer-direct", "errors", "antipiracy", "crystalcredits",
    };
    std::string text;
    for (const char* menu : menus) {
        for (const int part : {0, 2}) {
            if (part != 0 && std::string(menu) != "video" && std::string(menu) != "display")
                continue;
            Args args;
            args.menu = menu;
            args.settingsPart = part;
            std::unique_ptr<Session> s = runsWholeSession(args);
            s->frame.gameState = -7;
            testing::internal::CaptureStderr();
            stageStartScreen(*s);
            const std::string log = testing::internal::GetCapturedStderr();
            const NewWorldForm& form = s->worldPages.form;
            const auto& settings = s->menus.settings;
            char b[512];
            std::snprintf(b, sizeof b,
                          "[%s] part %d: state %d notice %d jade %d online %d rules %d/%d type %d settings %d/%d "
                          "pending %d/%d dev %d shell %d return %d delete %d editors %d%d%d account %d%d mode %d "
                          "lives %d anchor %s bookcase %d\n",
                          menu, part, s->frame.gameState, s->frame.noticeFlag, s->frame.jadeNotice,
                          s->onlinePage.subPage, form.rulesOpen, form.rulesPage.scroll, form.worldType, settings.page,
                          settings.part, settings.pendingPage, settings.pendingPart, s->settings.developerMode,
                          s->settings.bootShell, s->frame.settingsReturnState, s->worldPages.confirmOpen,
                          form.editors.layersOpen, form.editors.blockOpen, form.editors.biomeOpen,
                          s->accountPage.newVariant, s->accountPage.fullVariant,
                          static_cast<int>(s->world.player.mode), s->world.player.solLives,
                          runsWholeV3(s->frame.loadingAnchor).c_str(), s->play.screens.bookcasePage);
            text += b;
            if (!log.empty())
                text += "  log " + log;
        }
    }
    testsupport::expectMatchesRecord("start_screen_pages", text);
}

// A change detector: the record holds the whole output, no rule states each line.
// The session-start stages that open a screen or set a story beat: the
// screens each opens, the stage it stores, and the pose a story beat frames.
TEST(SessionStartWhole, EachStartStageOpensItsScreenOrFramesItsBeatRecord)
{
    struct Case {
        const char* name;
        void (*arm)(Args&);
        bool away = false; // starts in the Inferno
    };
    const Case cases[] = {
        {"nothing", [](Args&) {}},
        {"crafting viewer", [](Args& a) { a.craftingViewer = true; }},
        {"tool viewer", [](Args& a) { a.toolViewer = true; }},
        {"viewer with a search", [](Args& a) { a.craftingViewer = true, a.craftingSearch = "plank"; }},
        {"achievements", [](Args& a) { a.achList = true; }},
        {"trail intro", [](Args& a) { a.trailIntro = true; }},
        {"quick search", [](Args& a) { a.quickSearch = true, a.screenshot = "capture.png"; }},
        {"quick search without a capture", [](Args& a) { a.quickSearch = true; }},
        {"jade stage", [](Args& a) { a.jadetut = 3; }},
        {"jade stage past the last", [](Args& a) { a.jadetut = 9; }},
        {"story beat 0", [](Args& a) { a.dodivuv = 0; }},
        {"story beat 5", [](Args& a) { a.dodivuv = 5; }},
        {"story beat 28", [](Args& a) { a.dodivuv = 28; }},
        {"story beat with its hud", [](Args& a) { a.dodivuv = 5, a.dodivuvHud = true; }},
        {"story beat away from home", [](Args& a) { a.dodivuv = 5; }, true},
        {"pad actions", [](Args& a) { a.padActions = true; }},
    };
    std::string text;
    for (const Case& c : cases) {
        Args args;
        c.arm(args);
        std::unique_ptr<Session> s = runsWholeSession(args);
        if (c.away) {
            s->world.dimensions[static_cast<size_t>(DimId::Inferno)] =
                std::make_unique<Dimension>(DimId::Inferno, 1234, "", false, GenMode::Inferno, SuperflatConfig{});
            s->world.activeDim = DimId::Inferno;
        }
        s->world.player.pos = {0.5f, 80.0f, 0.5f};
        s->world.player.syncCamera();
        s->world.now = 40.0;
        s->world.inventory.add(static_cast<ItemId>(5), 3);
        testing::internal::CaptureStderr();
        stageSessionStartScenes(*s);
        const std::string log = testing::internal::GetCapturedStderr();
        const CraftingViewerScreen& viewer = s->play.screens.viewer;
        const QuickHotbarSearchState& quick = s->play.screens.quick;
        const LevelData& level = s->world.level;
        char b[512];
        std::snprintf(b, sizeof b,
                      "%s: viewer %d view %d search [%s] shown %zu/%zu achievements %d page %d bits %llx/%llx trail "
                      "%d %.1f quick %d choices %zu jade %d story %d stage %d robbed %d actions %d\n",
                      c.name, viewer.isOpen(), viewer.view(), viewer.search().c_str(), viewer.filteredEntryCount(),
                      viewer.entryCount(), s->play.screens.achievements.isOpen(), s->play.screens.achievements.page,
                      static_cast<unsigned long long>(level.achievements),
                      static_cast<unsigned long long>(level.achievementsHigh), s->frame.hudPanels.trailCardShown,
                      s->frame.hudPanels.trailCardStart, quick.active, quick.choices.size(), level.jadeTechStage,
                      level.dodivuv.enabled, static_cast<int>(level.dodivuv.stage), level.dodivuvConfiscated,
                      s->play.screens.actionMenu.isOpen());
        text += b;
        text += "  dim " + std::to_string(static_cast<int>(s->world.activeDim)) + " player " + runsWholeV3(s->world.player.pos) + " look " + runsWholeV3(s->world.player.camera.front()) +
                "\n";
        if (!log.empty())
            text += "  log " + log;
    }
    testsupport::expectMatchesRecord("session_start_stages", text);
}

// A change detector: the record holds the whole output, no rule states each line.
// The chamber captures whose framing depends on what the chamber holds: for
// each kind, the first and the last chamber that holds it, so the framing
// branch really runs, and a pocket address that is no number.
TEST(CaptureScenesWhole, EachChamberCaptureFramesWhatItsChamberHoldsRecord)
{
    struct Kind {
        const char* suffix;
        bool (*holds)(int);
    };
    const Kind kinds[] = {
        {"_pipe", [](int i) { return !crucible::chamber(i).gelSources.empty(); }},
        {"_timer", [](int i) { return !crucible::timerSigns(i).empty(); }},
        {"_button", [](int i) { return !crucible::chamber(i).buttons.empty(); }},
        {"_turret", [](int i) { return !crucible::chamber(i).turrets.empty(); }},
        {"_shield", [](int i) { return !crucible::chamber(i).turrets.empty(); }},
    };
    std::vector<std::pair<std::string, std::string>> scenes;
    for (const Kind& k : kinds) {
        int first = -1, last = -1;
        for (int i = 0; i < crucible::kChambers; ++i)
            if (k.holds(i)) {
                first = first < 0 ? i : first;
                last = i;
            }
        ASSERT_GE(first, 0) << k.suffix;
        for (const int i : {first, last})
            if (i == first || last != first)
                scenes.emplace_back("crucible_labs", "chamber" + std::to_string(i) + k.suffix);
    }
    scenes.emplace_back("jorv_pocket", "");
    std::string text;
    for (const auto& [dim, structure] : scenes) {
        Args args;
        args.screenshot = "capture.png";
        args.dim = dim;
        args.structure = structure;
        if (dim == "jorv_pocket")
            args.jorvAddr = "pocket";
        std::unique_ptr<Session> s = runsWholeSession(args);
        testing::internal::CaptureStderr();
        const bool staged = stageCaptureScene(*s);
        const std::string log = testing::internal::GetCapturedStderr();
        text += "== " + dim + " " + structure + (staged ? " staged" : " not staged") + " timer " +
                std::to_string(s->world.activeWorld.qa.timerStart) + (s->world.player.onGround ? " grounded" : "") +
                " mode " + std::to_string(static_cast<int>(s->world.player.mode)) + "\n" +
                runsWholeOutcome(*s, std::nullopt, log);
    }
    testsupport::expectMatchesRecord("capture_chamber_framings", text);
}
