// The diagnostic overlay over a table of states no play draw reaches on its
// own: the Jade pollution line and viewer across each phase's edges, every
// debug view alone on a profiler of fixed frames, and the network line of a
// client still connecting. Drawn on a capture device and held whole.

#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "session/hud/DiagnosticOverlay.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/run/HudWiring.h"
#include "session/state/GameState.h"
#include "util/FrameProfiler.h"
#include "util/KeyCodes.h"
#include "world/machines/TechScan.h"
#include "world/WorldClock.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace overlay_records {

namespace {

// The profiler and the world clock are the process's: each case starts from
// fresh ones and the ones found before are put back after.
struct ProcessGuard {
    WorldClock clock = WorldClock::get();
    FrameProfiler profiler = FrameProfiler::get();
    ProcessGuard()
    {
        WorldClock::get() = WorldClock{};
        FrameProfiler::get() = FrameProfiler{};
    }
    ~ProcessGuard()
    {
        WorldClock::get() = clock;
        FrameProfiler::get() = profiler;
    }
};

// Three closed frames with set zone times and counters, the last the slowest.
void fixedFrames()
{
    FrameProfiler& p = FrameProfiler::get();
    for (int f = 1; f <= 3; ++f) {
        for (int32_t z = 0; z < FrameProfiler::kZoneCount; ++z)
            p.zoneMs[static_cast<size_t>(z)] = 0.25 * (z + 1) * f;
        p.counters[FrameProfiler::ChunkDraws] = 100 * f;
        p.counters[FrameProfiler::FrustumCulled] = 40 * f;
        p.counters[FrameProfiler::OcclusionCulled] = 7 * f;
        p.counters[FrameProfiler::Triangles] = 123456 * f;
        p.beginFrame();
    }
}

std::string drawOn(DimId dim, const std::function<void(Session&)>& set, void (*draw)(HudRefs&))
{
    ProcessGuard guard;
    Session s;
    auto owned = std::make_unique<uitest::CaptureDevice>();
    uitest::CaptureDevice& dev = *owned;
    s.device = std::move(owned);
    EXPECT_NE(getOrCreateDimension(s.world, dim, false), nullptr);
    s.world.activeDim = dim;
    s.world.now = 500.0;
    s.world.player.pos = {10.5f, 70, -20.5f};
    s.world.player.camera.yaw = 30.0f;
    s.world.player.camera.pitch = -12.5f;
    s.frame.gameState = GameState::Playing;
    s.frame.smoothedFps = 59.6;
    s.input.device = nullptr;
    set(s);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.hud.init(dev));
    testing::internal::GetCapturedStderr();
    s.hud.begin(1280, 720, 1280, 720);
    dev.shapes.clear();
    std::vector<HudLine> said;
    s.frame.hudPanels.record = &said;
    HudRefs h = hudRefs(s);
    draw(h);
    std::string out = uitest::shapesSumText(dev.shapes);
    for (const HudLine& l : said) {
        char at[48];
        std::snprintf(at, sizeof at, "say %d %.1f,%.1f ", l.panel, l.x, l.y);
        out += at + l.text + "\n";
    }
    dev.shapes.clear();
    return out;
}

void showOnly(Session& s, DebugView view)
{
    s.debugSuite.overlayVisible = true;
    s.debugSuite.enabled.fill(false);
    s.debugSuite.enabled[static_cast<size_t>(view)] = true;
}

} // namespace

TEST(OverlayRecords, PollutionDebugViewsAndTheNetLineAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        std::string name;
        DimId dim;
        std::function<void(Session&)> set;
    };
    std::vector<Case> cases;
    // Both sides of each phase edge, the bar's empty and full ends and past full.
    for (const int32_t points : {0, 1000, 1001, 2000, 2001, 3000, 4500}) {
        cases.push_back({"jade viewer " + std::to_string(points), DimId::Jade, [points](Session& s) {
                             s.frame.overlayLevel = 1;
                             s.play.pass.pollutionPoints = points;
                             s.world.inventory.slot(s.world.inventory.selected) = ItemStack(items::PollutionViewer, 1);
                         }});
    }
    cases.push_back({"jade line without the viewer", DimId::Jade, [](Session& s) {
                         s.frame.overlayLevel = 1;
                         s.play.pass.pollutionPoints = 1500;
                     }});
    cases.push_back({"jade viewer, overlay closed", DimId::Jade, [](Session& s) {
                         s.play.pass.pollutionPoints = 2500;
                         s.world.inventory.slot(s.world.inventory.selected) = ItemStack(items::PollutionViewer, 1);
                     }});
    cases.push_back({"viewer outside the jade world", DimId::Overworld, [](Session& s) {
                         s.frame.overlayLevel = 1;
                         s.play.pass.pollutionPoints = 2500;
                         s.world.inventory.slot(s.world.inventory.selected) = ItemStack(items::PollutionViewer, 1);
                     }});
    cases.push_back({"profiler level", DimId::Overworld, [](Session& s) {
                         fixedFrames();
                         s.frame.overlayLevel = 2;
                     }});
    const std::pair<const char*, DebugView> views[] = {
        {"overview", DebugView::Overview},         {"profiler table", DebugView::ProfilerTable},
        {"profiler pie", DebugView::ProfilerPie},  {"gpu timing", DebugView::GpuTiming},
        {"renderer", DebugView::Renderer},
    };
    for (const auto& [name, view] : views) {
        const DebugView v = view;
        cases.push_back({std::string("view ") + name, DimId::Overworld, [v](Session& s) {
                             fixedFrames();
                             showOnly(s, v);
                         }});
    }
    cases.push_back({"views hidden by the overlay key", DimId::Overworld, [](Session& s) {
                         fixedFrames();
                         showOnly(s, DebugView::Overview);
                         s.debugSuite.overlayVisible = false;
                     }});
    cases.push_back({"client connecting", DimId::Overworld,
                     [](Session& s) { s.frame.client = std::make_unique<net::Client>(); }});
    // The player list held open by its key: alone, and on a client with no roster yet.
    for (const bool client : {false, true}) {
        cases.push_back({client ? "player list, client connecting" : "player list", DimId::Overworld,
                         [client](Session& s) {
                             if (client)
                                 s.frame.client = std::make_unique<net::Client>();
                             s.settings.playerName = "Ada";
                             s.input.scripted.keys.fill(0);
                             s.input.scripted.keys[kKeyTab] = 1;
                             s.input.beginFrame(s.world.now);
                         }});
    }
    std::string text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text += "== " + c.name + "\n" + drawOn(c.dim, c.set, drawDiagnosticOverlays);
    }
    testsupport::expectMatchesRecord("diagnostic_overlay_views", text);
}

// The scanner's state words over the machines in view, and the card naming
// the villager under the cross-hair. Words sit at each machine's projected
// place; a machine behind the eye or past a screen edge gets none, and so do
// the scan's other nodes.
TEST(OverlayRecords, ScanWordsAndTheVillagerCardAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    auto place = [](Session& s) {
        s.world.player.camera.yaw = 0.0f; // along +x
        s.world.player.camera.pitch = 0.0f;
        s.world.player.syncCamera();
    };
    auto at = [](const Session& s, float ahead, float side, float rise) {
        const glm::vec3 eye = s.world.player.eyePos();
        return glm::ivec3(glm::floor(eye + glm::vec3(ahead, rise, side)));
    };
    std::string text = "== scan\n" + drawOn(DimId::Overworld, [&](Session& s) {
        place(s);
        TechScanState& scan = s.world.techScanner.scan;
        scan.active = true;
        for (uint8_t state = 0; state <= 4; ++state)
            scan.nodes.push_back({at(s, 12.0f, -6.0f + 3.0f * state, -1.0f + 0.5f * state), 2, state});
        scan.nodes.push_back({at(s, -8.0f, 0.0f, 0.0f), 2, 4});  // behind the eye
        scan.nodes.push_back({at(s, 4.0f, -40.0f, 0.0f), 2, 3}); // far past the left edge
        scan.nodes.push_back({at(s, 4.0f, 40.0f, 0.0f), 2, 3});  // and the right
        scan.nodes.push_back({at(s, 3.0f, 0.0f, 14.0f), 2, 1});  // above the top
        // Machines across each screen edge, near enough apart to land on both
        // sides of the margin a word may still hang over.
        for (const float ahead : {11.0f, 12.0f, 13.0f}) {
            for (float off = 11.0f; off <= 18.0f; off += 1.0f) {
                scan.nodes.push_back({at(s, ahead, off, 0.0f), 2, 4});
                scan.nodes.push_back({at(s, ahead, -off, 0.0f), 2, 4});
            }
            for (float off = 6.0f; off <= 11.0f; off += 1.0f) {
                scan.nodes.push_back({at(s, ahead, 0.0f, off), 2, 3});
                scan.nodes.push_back({at(s, ahead, 0.0f, -off), 2, 3});
            }
        }
        scan.nodes.push_back({at(s, 10.0f, 0.0f, 0.0f), 0, 0});  // a cable
        scan.nodes.push_back({at(s, 10.0f, 1.0f, 0.0f), 1, 0});  // a source over air
    }, drawGuidancePanels);
    text += "== scan off\n" + drawOn(DimId::Overworld, [&](Session& s) {
        place(s);
        s.world.techScanner.scan.nodes.push_back({at(s, 12.0f, 0.0f, 0.0f), 2, 4});
    }, drawGuidancePanels);
    // The talk card within reach only; the field notes further out, short or
    // in full, with the health bar at the creature's share.
    struct Creature {
        EntityType type;
        float ahead;
        bool details;
        float health; // share of the kind's most
    };
    const Creature creatures[] = {
        {EntityType::Villager, 2.5f, false, 1.0f}, {EntityType::Villager, 9.0f, false, 1.0f},
        {EntityType::Villager, 60.0f, false, 1.0f}, {EntityType::Villager, 2.5f, true, 1.0f},
        {EntityType::Cow, 3.0f, true, 0.5f},         {EntityType::Sipling, 4.0f, false, 0.25f},
    };
    for (const Creature& c : creatures) {
        char name[80];
        std::snprintf(name, sizeof name, "== creature %d at %.1f%s health %.2f\n", static_cast<int>(c.type), c.ahead,
                      c.details ? " details" : "", c.health);
        text += name + drawOn(DimId::Overworld, [&](Session& s) {
                    place(s);
                    if (c.details)
                        s.world.args.vmPose = "details";
                    Dimension* d = currentDimension(s.world);
                    ASSERT_TRUE(d && d->entities);
                    Entity& e = d->entities->spawn(c.type, s.world.player.pos + glm::vec3(c.ahead, 0.0f, 0.0f));
                    e.alive = true; // a villager comes with its village; one spawned alone is born dead
                    e.health *= c.health;
                }, drawGuidancePanels);
    }
    // A locator with a target marks its bearing under its card.
    text += "== scatling sea locator\n" + drawOn(DimId::Poop, [&](Session& s) {
        place(s);
        s.frame.hudPanels.campaignValid = true;
        s.frame.hudPanels.campaignTarget = s.world.player.pos + glm::vec3(30.0f, 0.0f, 40.0f);
    }, drawGuidancePanels);
    testsupport::expectMatchesRecord("guidance_scan_villager", text);
}

// A scanned combustion chamber says whether it burns; other sources say nothing.
TEST(OverlayRecords, ScannedCombustionChambersSayWhetherTheyBurn)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Source {
        BlockId block;
        int32_t burnLeft;
        const char* word; // nullptr: nothing drawn over it
    };
    const Source sources[] = {
        {BlockId::CombustionChamber, 40, "BURNING"},
        {BlockId::CombustionChamber, 0, "NO FUEL"},
        {BlockId::CreativeBatteryBlock, 40, nullptr},
    };
    for (const Source& src : sources) {
        const std::string text = drawOn(DimId::Overworld, [&](Session& s) {
            s.world.player.camera.yaw = 0.0f;
            s.world.player.camera.pitch = 0.0f;
            s.world.player.syncCamera();
            const glm::ivec3 at = glm::ivec3(glm::floor(s.world.player.eyePos() + glm::vec3(10.0f, 0.0f, 0.0f)));
            currentDimension(s.world)->world.setBlock(at.x, at.y, at.z, src.block);
            TechScanState& scan = s.world.techScanner.scan;
            scan.active = true;
            scan.nodes.push_back({at, static_cast<uint8_t>(TechScan::NodeKind::Generator), 0, src.burnLeft > 0, 0,
                                  src.burnLeft, 80});
        }, drawGuidancePanels);
        for (const char* word : {"BURNING", "NO FUEL"}) {
            const bool shown = text.find(std::string(" ") + word + "\n") != std::string::npos;
            EXPECT_EQ(shown, src.word && std::string(src.word) == word)
                << BlockRegistry::get(src.block).name << " burning " << src.burnLeft << "\n" << text;
        }
    }
}

// The compass lines at the top right for what is held where: the eye of the
// Second in the off hand (the stronghold of the Scatling world, not while the
// dislocator is held), the firehouse compass in the Jade world and outside it,
// and the Ark compass towards a landmark not yet found.
TEST(OverlayRecords, CompassLinesForEachHeldFinderAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        const char* name;
        DimId dim;
        ItemId held, offhand;
    };
    const ItemId none = 0;
    const Case cases[] = {
        {"eye of the second", DimId::Overworld, none, items::EyeOfTheSecond},
        {"eye with the dislocator held", DimId::Overworld, items::CervicalDislocator, items::EyeOfTheSecond},
        {"firehouse compass in the jade world", DimId::Jade, static_cast<ItemId>(583), none},
        {"firehouse compass in the off hand, jade", DimId::Jade, none, static_cast<ItemId>(583)},
        {"ark compass in the jade world", DimId::Jade, static_cast<ItemId>(561), none},
    };
    std::string text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text += std::string("== ") + c.name + "\n" + drawOn(c.dim, [&](Session& s) {
                    s.frame.hudPanels.lastSlot = s.world.inventory.selected; // no slot change to announce
                    if (c.held != none)
                        s.world.inventory.slot(s.world.inventory.selected) = ItemStack(c.held, 1);
                    if (c.offhand != none)
                        s.world.inventory.offhand() = ItemStack(c.offhand, 1);
                }, drawHudPanels);
    }
    testsupport::expectMatchesRecord("hud_compass_lines", text);
}

// The dealership's notice for every target, with the keyboard's choice line or
// the pad's prompt bar under the card (two or three choices).
TEST(OverlayRecords, EveryHeistNoticeWithKeysAndWithAPad)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    for (uint8_t target = 1; target <= 4; ++target)
        for (const bool pad : {false, true}) {
            text += "== target " + std::to_string(target) + (pad ? " pad" : " keys") + "\n" +
                    drawOn(DimId::Overworld, [&](Session& s) {
                        s.play.screens.heist.pending = true;
                        s.play.screens.heist.target = target;
                        s.input.usingPad = pad;
                    }, drawHeistNotice);
        }
    testsupport::expectMatchesRecord("hud_heist_notices", text);
}

// The tutorial's stage card counts the bridge blocks placed, in the bridge
// stage only; every other stage shows its title and instruction alone. A
// mini-game hides the card.
TEST(OverlayRecords, TheTutorialCardCountsBridgeBlocksInTheBridgeStage)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        uint8_t stage;
        uint16_t placed;
        const char* count; // nullptr: no count line
        bool pong = false;
    };
    const Case cases[] = {{4, 0, "0 / 4 BLOCKS"}, {4, 3, "3 / 4 BLOCKS"}, {3, 2, nullptr}, {5, 4, nullptr},
                          {4, 2, nullptr, true}};
    for (const Case& c : cases) {
        const std::string text = drawOn(DimId::Overworld, [&](Session& s) {
            s.world.seed = TutorialWorld::kSeed;
            s.world.level.tutorialStage = c.stage;
            s.world.level.tutorialBridgeBlocks = c.placed;
            s.play.screens.pong.active = c.pong;
        }, drawGuidancePanels);
        const std::string header = tutorialHeader(c.stage, TutorialWorld::stageTitle(c.stage));
        EXPECT_EQ(text.find(header) != std::string::npos, !c.pong) << text;
        if (c.count)
            EXPECT_NE(text.find(c.count), std::string::npos) << int(c.stage) << "\n" << text;
        else
            EXPECT_EQ(text.find("/ 4 BLOCKS"), std::string::npos) << int(c.stage) << "\n" << text;
    }
}

} // namespace overlay_records
